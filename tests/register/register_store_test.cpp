// The register's store on both databases: channels, route versions,
// sessions, listings and the report, each write one transaction.
#include <gtest/gtest.h>

#include "register/register_error.h"
#include "register_fixture.h"

namespace tch::test {
namespace {

using reg::ChannelRegister;
using reg::RegisterError;
using reg::RegisterFailure;
using reg::SessionValue;

// Pasted into a statement unescaped, the quote would end the literal and the rest would drop the
// table; bound as a value it is only an odd name.
constexpr const char* kInjection = "'; DROP TABLE channels; --";

// The order is key, value, norm, margin, verdict: 2300 against a norm of 2605 leaves +305. The
// store is handed these texts as they are, so they need only agree with each other.
const SessionValue kMet{"2.5", "2300", "2 605,00", "+305,00", "met"};
// 22,5 lies 0,50 below its norm of 23,00, so here the value had to be at least the norm.
const SessionValue kFailed{"2.9", "22,5", "23,00", "-0,50", "failed"};
// Without a norm there is nothing to subtract from, so the margin is empty.
const SessionValue kNoNorm{"3.4", "1,0", "-", "", "no_norm"};

// Gives the kind of failure that `body` throws. An exception of another type passes through and
// fails the test; when nothing is thrown the failure is recorded, and kRefused is returned only
// because a value is needed.
RegisterFailure FailureOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RegisterError& error) {
    return error.failure();
  }
  ADD_FAILURE() << "no RegisterError";
  return RegisterFailure::kRefused;
}

TEST_P(RegisterTest, KeepsADesignationThatLooksLikeSqlAsText) {
  const RegisterPlace place(GetParam());
  ChannelRegister made = ChannelRegister::Create(place.location());
  const reg::NewChannel channels[] = {
      ExampleChannel(kInjection),
      ExampleChannel("Москва – Тверь, кан. 12", "mixed_analog_digital.csv")};
  made.AddChannels(channels, "Петров");
  // A second register object reads what the first one wrote, so the rows come from the database
  // and not from the memory of `made`.
  ChannelRegister opened = ChannelRegister::Open(place.location());
  const std::vector<reg::ChannelRow> rows = opened.ListChannels();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].designation, kInjection);
  EXPECT_EQ(rows[0].stations, 2);
  EXPECT_EQ(rows[0].simpleSections, 1);
  EXPECT_EQ(rows[0].lengthKm, 250);
  EXPECT_EQ(rows[1].designation, "Москва – Тверь, кан. 12");
  EXPECT_EQ(rows[1].stations, 5);
  EXPECT_EQ(rows[1].simpleSections, 3);
  EXPECT_EQ(rows[1].lengthKm, 605);
  // The same text now serves as a search key, so the lookup has to treat it as plain data just as
  // the insert did.
  const reg::ChannelCard card = opened.Card(kInjection);
  EXPECT_EQ(card.routes.at(0).route.text, channels[0].route.text);
  EXPECT_EQ(card.routes.at(0).enteredBy, "Петров");
  EXPECT_EQ(card.routes.at(0).route.lineSystems, std::vector<std::string>{"К-60"});
}

TEST_P(RegisterTest, ADesignationAlreadyThereRefusesTheWholeAdd) {
  const RegisterPlace place(GetParam());
  ChannelRegister opened = ChannelRegister::Create(place.location());
  const reg::NewChannel first[] = {ExampleChannel("A"), ExampleChannel("B")};
  opened.AddChannels(first, "");
  // The new "C" stands before the duplicate "A", so it may already be inserted when the add fails;
  // it must be gone again afterwards.
  const reg::NewChannel again[] = {ExampleChannel("C"), ExampleChannel("A")};
  EXPECT_EQ(FailureOf([&] { opened.AddChannels(again, ""); }), RegisterFailure::kDuplicateChannel);
  // Here neither name is in the register; the clash lies within the one batch.
  const reg::NewChannel twice[] = {ExampleChannel("D"), ExampleChannel("D")};
  EXPECT_EQ(FailureOf([&] { opened.AddChannels(twice, ""); }), RegisterFailure::kDuplicateChannel);
  std::vector<std::string> designations;
  for (const reg::ChannelRow& row : opened.ListChannels()) designations.push_back(row.designation);
  // Only the first add has left anything. The extra parentheses keep the macro from splitting the
  // list at its comma.
  EXPECT_EQ(designations, (std::vector<std::string>{"A", "B"}));
}

TEST_P(RegisterTest, AReRoutedChannelKeepsItsEarlierRouteAndSessions) {
  const RegisterPlace place(GetParam());
  ChannelRegister opened = ChannelRegister::Create(place.location());
  const reg::NewChannel channel[] = {ExampleChannel("К-12")};
  opened.AddChannels(channel, "");
  opened.RecordSession(TestSession("К-12", "2025-03-01", {kMet}));
  // Only the route of this example is used, so its designation may be empty; AddRoute is told the
  // channel separately.
  const reg::RouteRecord rerouted = ExampleChannel("", "radio_relay.csv").route;
  // Returns the number of the new version: the route given with the channel was 1, so this one is
  // 2.
  EXPECT_EQ(opened.AddRoute("К-12", rerouted, "Сидоров"), 2);
  // A session belongs to the route current when it is recorded, so this one goes to version 2
  // while the earlier one stays with version 1.
  opened.RecordSession(TestSession("К-12", "2026-03-01", {kFailed}));
  EXPECT_EQ(opened.CurrentRoute("К-12").route.text, rerouted.text);
  const reg::ChannelCard card = opened.Card("К-12");
  ASSERT_EQ(card.routes.size(), 2u);
  // Versions are listed oldest first, and the first text is unchanged by the re-routing.
  EXPECT_EQ(card.routes[0].route.text, channel[0].route.text);
  EXPECT_EQ(card.routes[1].route.stations, 6);
  ASSERT_EQ(card.sessions.size(), 2u);
  EXPECT_EQ(card.sessions[0].routeVersion, 1);
  EXPECT_EQ(card.sessions[1].routeVersion, 2);
  EXPECT_EQ(card.row.routeVersion, 2);
  EXPECT_EQ(FailureOf([&] { opened.AddRoute("нет такого", rerouted, ""); }),
            RegisterFailure::kNoSuchChannel);
}

TEST_P(RegisterTest, HistoryAndListingsGoByTheDateMeasuredNotTheOrderRecorded) {
  const RegisterPlace place(GetParam());
  ChannelRegister opened = ChannelRegister::Create(place.location());
  const reg::NewChannel channels[] = {ExampleChannel("A"), ExampleChannel("B"),
                                      ExampleChannel("C")};
  opened.AddChannels(channels, "");
  // A is recorded late for an early date: its latest measurement still met.
  opened.RecordSession(TestSession("A", "2026-05-01", {kMet, kNoNorm}));
  // Recorded second but measured more than two years earlier; sorting by the order of recording
  // would put it last and make A a failing channel.
  opened.RecordSession(TestSession("A", "2024-01-10", {kFailed, kMet}));
  // One value met and one failed: a single failure is enough for the session to count as failing.
  opened.RecordSession(TestSession("B", "2025-06-01", {kMet, kFailed}));

  const std::vector<reg::SessionRecord> history = opened.History("A");
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].details.measuredOn, "2024-01-10");
  EXPECT_EQ(history[0].values.at(0).key, "2.9");
  EXPECT_EQ(history[0].values.at(0).margin, "-0,50");
  EXPECT_EQ(history[1].details.measuredOn, "2026-05-01");
  EXPECT_EQ(history[1].values.size(), 2u);
  EXPECT_EQ(history[1].tableSet.tables.at(0).sha256, "0123456789ab");
  // The key narrows the values, not the sessions: both sessions of A hold a "2.5", and their other
  // value is left out.
  const std::vector<reg::SessionRecord> oneKey = opened.History("A", "2.5");
  ASSERT_EQ(oneKey.size(), 2u);
  EXPECT_EQ(oneKey[0].values.size(), 1u);
  EXPECT_EQ(oneKey[1].values.at(0).norm, "2 605,00");

  const auto designations = [&](const reg::ChannelFilter& filter) {
    std::vector<std::string> out;
    for (const reg::ChannelRow& row : opened.ListChannels(filter)) out.push_back(row.designation);
    return out;
  };
  const std::vector<reg::ChannelRow> all = opened.ListChannels();
  EXPECT_EQ(all[0].lastMeasuredOn, "2026-05-01");
  // The verdict is that of the latest date, 2026-05-01, where one value met and one without a norm
  // still make "met".
  EXPECT_EQ(all[0].verdict, reg::kSessionMet);
  // C has no session at all, which shows as an empty date.
  EXPECT_EQ(all[2].lastMeasuredOn, "");
  reg::ChannelFilter failing;
  failing.failingOnly = true;
  EXPECT_EQ(designations(failing), std::vector<std::string>{"B"});
  reg::ChannelFilter since;
  // The comparison is strict: B, measured on 2025-06-01 itself, is not listed for that day but is
  // for the day after. C, never measured, is listed both times.
  since.notMeasuredSince = "2025-06-01";
  EXPECT_EQ(designations(since), std::vector<std::string>{"C"});
  since.notMeasuredSince = "2025-06-02";
  EXPECT_EQ(designations(since), (std::vector<std::string>{"B", "C"}));
}

TEST_P(RegisterTest, ReportCountsChannelsByLineSystemInThePeriod) {
  const RegisterPlace place(GetParam());
  ChannelRegister opened = ChannelRegister::Create(place.location());
  // К-60 alone; К-60, Цыфровые and К-300; a radio-relay route.
  const reg::NewChannel channels[] = {
      ExampleChannel("cable"), ExampleChannel("mixed", "mixed_analog_digital.csv"),
      ExampleChannel("radio", "radio_relay.csv"), ExampleChannel("idle")};
  opened.AddChannels(channels, "");
  opened.RecordSession(TestSession("cable", "2026-02-01", {kMet}));
  opened.RecordSession(TestSession("mixed", "2026-02-03", {kFailed}));
  opened.RecordSession(TestSession("mixed", "2026-04-01", {kMet}));
  opened.RecordSession(TestSession("radio", "2026-02-05", {kNoNorm}));

  // The first day counts, since "cable" was measured on 2026-02-01. Of the two sessions of "mixed"
  // only the failed one of February falls in the period.
  const reg::RegisterReport february = opened.Report({"2026-02-01", "2026-02-28"});
  EXPECT_EQ(february.total.inService, 4);
  EXPECT_EQ(february.total.measured, 3);
  EXPECT_EQ(february.total.met, 1);
  EXPECT_EQ(february.total.failed, 1);
  EXPECT_EQ(february.total.noNorm, 1);
  // Four in service less three measured; the three split into one met, one failed and one without
  // a norm.
  EXPECT_EQ(february.total.notMeasured(), 1);
  ASSERT_EQ(february.failing.size(), 1u);
  EXPECT_EQ(february.failing[0].designation, "mixed");
  EXPECT_EQ(february.failing[0].failing.at(0).key, "2.9");
  // Rows in the order of the line equipment list: К-300 (10), К-60 (13),
  // Р-600 (32), "ВОСХОД" (36), "КУРС-8" (39), Цыфровые (58).
  std::vector<std::string> lines;
  for (const reg::LineSystemCounts& row : february.lineSystems) lines.push_back(row.lineSystem);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"К-300", "К-60", "Р-600 (АППАРАТУРА НАВЕРХУ)", "\"ВОСХОД\"",
                                      "\"КУРС-8\" (-0,-02, -0У)", "Цыфровые"}));
  // A channel is counted under every line system of its route, so "mixed" is in this row as well
  // as in those of К-300 and Цыфровые, and the rows add up to more than the total.
  const reg::ChannelCounts k60 = february.lineSystems[1].counts;
  EXPECT_EQ(k60.inService, 3);  // cable, mixed and idle
  // "cable" met and "mixed" failed; "idle" has no session.
  EXPECT_EQ(k60.measured, 2);
  EXPECT_EQ(k60.met, 1);
  EXPECT_EQ(k60.failed, 1);

  // Over the whole time the last session of "mixed" met its norms.
  const reg::RegisterReport always = opened.Report({});
  EXPECT_EQ(always.total.failed, 0);
  EXPECT_EQ(always.total.met, 2);
  EXPECT_TRUE(always.failing.empty());
  // A period before every session: all in service, none measured.
  const reg::RegisterReport before = opened.Report({std::nullopt, "2026-01-31"});
  EXPECT_EQ(before.total.inService, 4);
  EXPECT_EQ(before.total.measured, 0);
}

TEST_P(RegisterTest, InitLeavesARegisterThatIsThereAlone) {
  const RegisterPlace place(GetParam());
  ChannelRegister made = ChannelRegister::Create(place.location());
  const reg::NewChannel channel[] = {ExampleChannel("A")};
  made.AddChannels(channel, "");
  // Created a second time in the same place, the register must refuse and keep channel "A", which
  // the reopening below confirms.
  EXPECT_EQ(FailureOf([&] { ChannelRegister::Create(place.location()); }),
            RegisterFailure::kAlreadyExists);
  EXPECT_EQ(ChannelRegister::Open(place.location()).ListChannels().size(), 1u);
}

// Runs every TEST_P of this file on SQLite and on PostgreSQL, so a new test must hold for both.
INSTANTIATE_TEST_SUITE_P(Backends, RegisterTest,
                         ::testing::Values(TestBackend::kSqlite, TestBackend::kPostgresql),
                         BackendTestName);

}  // namespace
}  // namespace tch::test
