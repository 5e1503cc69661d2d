// tch-norms-cli register ... end to end, on both databases: the commands,
// their formats and exit statuses, and the registers it must refuse
// without writing anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/cli_program.h"
#include "register/route_record.h"
#include "register_fixture.h"
#include "support/pg_cluster.h"

namespace tch::test {
namespace {

constexpr const char* kInjection = "'; DROP TABLE channels; --";
constexpr const char* kMixed = "Москва – Тверь, кан. 12";

std::filesystem::path Example(const std::string& name) {
  return std::filesystem::path(TCH_SOURCE_DIR) / "examples" / name;
}

ProgramRun Register(const RegisterPlace& place, std::vector<std::string> args,
                    const std::string& prefix = "") {
  args.insert(args.begin(), {"register", place.name()});
  TempDataDir io;
  std::string command = "cd " + Quoted(TCH_SOURCE_DIR) + " && " + prefix + Quoted(TCH_CLI_PATH);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  return RunCaptured(command + " </dev/null", io.root());
}

// A register with the two example channels, the mixed one measured once.
void FillRegister(const RegisterPlace& place) {
  ASSERT_EQ(Register(place, {"init"}).status, 0);
  ASSERT_EQ(Register(place, {"add", Example("two_stations_cable.csv"), "--designation", kInjection})
                .status,
            0);
  ASSERT_EQ(
      Register(place, {"add", Example("mixed_analog_digital.csv"), "--designation", kMixed}).status,
      0);
  const ProgramRun measured =
      Register(place, {"measure", kMixed, Example("mixed_analog_digital_measured.txt"), "--date",
                       "18.12.2026", "--by", "Иванов", "--instrument", "ИПЧ-1"});
  // Some values of the example fail their norms.
  ASSERT_EQ(measured.status, 3) << measured.err;
  EXPECT_NE(measured.out.find("Сеанс записан"), std::string::npos);
}

using RegisterCliTest = RegisterTest;

TEST_P(RegisterCliTest, EveryCommandInEveryFormat) {
  const RegisterPlace place(GetParam());
  FillRegister(place);

  const ProgramRun list = Register(place, {"list", "--format", "json"});
  ASSERT_EQ(list.status, 0) << list.err;
  const nlohmann::json channels = nlohmann::json::parse(list.out);
  ASSERT_TRUE(channels.is_array());
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0]["designation"], kInjection);
  EXPECT_TRUE(channels[0]["last_measured"].is_null());
  EXPECT_EQ(channels[1]["designation"], kMixed);
  EXPECT_EQ(channels[1]["last_measured"], "2026-12-18");
  EXPECT_EQ(channels[1]["verdict"], "норма не выполнена");

  const ProgramRun failing = Register(place, {"list", "--failing"});
  EXPECT_EQ(failing.status, 0);
  EXPECT_NE(failing.out.find(kMixed), std::string::npos);
  EXPECT_EQ(failing.out.find(kInjection), std::string::npos);

  const ProgramRun history = Register(place, {"history", kMixed, "--format", "json"});
  ASSERT_EQ(history.status, 0) << history.err;
  const nlohmann::json sessions = nlohmann::json::parse(history.out);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]["date"], "2026-12-18");
  EXPECT_EQ(sessions[0]["measured_by"], "Иванов");
  const nlohmann::json& verdicts = sessions[0]["verdicts"];
  ASSERT_FALSE(verdicts.empty());
  EXPECT_EQ(verdicts[0]["key"], "2.4;300");
  EXPECT_EQ(verdicts[0]["norm"], "2,81");
  EXPECT_EQ(verdicts[0]["verdict"], "норма выполнена");
  EXPECT_FALSE(sessions[0]["table_set"]["tables"].empty());
  // The shipped tables are the illustrative set.
  EXPECT_EQ(sessions[0]["table_set"]["status"], "иллюстративный");
  EXPECT_FALSE(sessions[0]["table_set"]["name"].get<std::string>().empty());

  const ProgramRun oneKey = Register(place, {"history", kMixed, "2.9", "--format", "csv"});
  EXPECT_EQ(oneKey.status, 0);
  EXPECT_TRUE(oneKey.out.starts_with("\xEF\xBB\xBF"));
  EXPECT_NE(oneKey.out.find("18.12.2026;2.9;22,5;23,00;-0,50;норма не выполнена\r\n"),
            std::string::npos);
  EXPECT_EQ(oneKey.out.find("2.5;"), std::string::npos);

  const ProgramRun show = Register(place, {"show", kMixed, "--format", "json"});
  ASSERT_EQ(show.status, 0) << show.err;
  const nlohmann::json card = nlohmann::json::parse(show.out);
  EXPECT_EQ(card[0]["designation"], kMixed);
  EXPECT_EQ(card[0]["history"].size(), 1u);
  EXPECT_EQ(card[0]["routes"][0]["simple_sections"], 3);

  const ProgramRun report = Register(place, {"report", "--format", "html"});
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("<td>Цыфровые</td>"), std::string::npos);
  const ProgramRun reportJson =
      Register(place, {"report", "--from", "2026-12-01", "--format", "json"});
  const nlohmann::json counts = nlohmann::json::parse(reportJson.out);
  EXPECT_EQ(counts["total"]["in_service"], 2);
  EXPECT_EQ(counts["total"]["failed"], 1);
  EXPECT_EQ(counts["total"]["not_measured"], 1);
  EXPECT_EQ(counts["failing"][0]["designation"], kMixed);

  // The route comes back as the route writer writes it, and reads again.
  TempDataDir out;
  const std::filesystem::path exported = out.root() / "маршрут.csv";
  ASSERT_EQ(Register(place, {"export-route", kInjection, "--output", exported.string()}).status, 0);
  EXPECT_EQ(ReadBytes(exported),
            reg::MakeRouteRecord(ExampleStations("two_stations_cable.csv")).text);
  EXPECT_EQ(RunCliProcess(TCH_SOURCE_DIR, {exported.string()}).status, 0);
}

TEST_P(RegisterCliTest, ARefusedFileStoresNothing) {
  const RegisterPlace place(GetParam());
  FillRegister(place);
  TempDataDir files;
  files.Write("bad.csv", "21153;Оконечная;ТЧ;;СИП-60;К-61;250\n21154;Оконечная;ТЧ;СИП-60;;;0\n");
  files.Write("bad.txt", "2.5;много\n");
  files.Write("good.csv", "#@ канал: Радио, кан. 3\n" + ReadBytes(Example("radio_relay.csv")));
  const ProgramRun add = Register(
      place, {"add", (files.root() / "good.csv").string(), (files.root() / "bad.csv").string()});
  EXPECT_EQ(add.status, 2);
  EXPECT_NE(add.err.find("К-61"), std::string::npos) << add.err;
  const ProgramRun measure =
      Register(place, {"measure", kInjection, (files.root() / "bad.txt").string()});
  EXPECT_EQ(measure.status, 2);
  EXPECT_NE(measure.err.find("bad.txt:1"), std::string::npos);
  const ProgramRun unknown =
      Register(place, {"measure", "нет такого", Example("mixed_analog_digital_measured.txt")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("нет канала «нет такого»"), std::string::npos);
  const nlohmann::json channels =
      nlohmann::json::parse(Register(place, {"list", "--format", "json"}).out);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_TRUE(channels[0]["last_measured"].is_null());
  const ProgramRun badDate = Register(place, {"list", "--not-measured-since", "31.02.2026"});
  EXPECT_EQ(badDate.status, 2);
}

TEST_P(RegisterCliTest, TakesTheChannelFromTheDetailsOfItsRouteFile) {
  const RegisterPlace place(GetParam());
  ASSERT_EQ(Register(place, {"init"}).status, 0);
  TempDataDir files;
  const std::string route = ReadBytes(Example("two_stations_cable.csv"));
  files.Write("a.csv",
              "#@ канал: Тверь – Клин, кан. 5\n#@ пункт А: Тверь\n#@ пункт Б: Клин\n"
              "#@ организация: ЛАЦ-2\n#@ антенна: А-1\n" +
                  route);
  files.Write("b.csv",
              "#@ канал: Клин – Тверь, кан. 6\n#@ дата измерений: 03.04.2026\n"
              "#@ измерил: Сидоров\n" +
                  route);
  files.Write("m.txt", "#@ прибор: ИПЧ-2\n2.5;100\n");
  const ProgramRun add = Register(
      place, {"add", (files.root() / "a.csv").string(), (files.root() / "b.csv").string()});
  ASSERT_EQ(add.status, 0) << add.err;
  const nlohmann::json channels =
      nlohmann::json::parse(Register(place, {"list", "--format", "json"}).out);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0]["designation"], "Клин – Тверь, кан. 6");
  EXPECT_EQ(channels[1]["designation"], "Тверь – Клин, кан. 5");
  EXPECT_EQ(channels[1]["end_a"], "Тверь");
  EXPECT_EQ(channels[1]["end_b"], "Клин");
  EXPECT_EQ(channels[1]["organisation"], "ЛАЦ-2");
  // The route keeps its details, the unknown one too.
  const ProgramRun exported = Register(place, {"export-route", "Тверь – Клин, кан. 5"});
  EXPECT_NE(exported.out.find("#@ канал: Тверь – Клин, кан. 5\n"), std::string::npos);
  EXPECT_NE(exported.out.find("#@ антенна: А-1\n"), std::string::npos);
  // The session's fields: the route's date and measurer, the instrument of
  // the measurements file; an option wins over both.
  ASSERT_EQ(Register(place, {"measure", "Клин – Тверь, кан. 6", (files.root() / "m.txt").string(),
                             "--purpose", "периодические"})
                .status,
            0);
  const nlohmann::json sessions = nlohmann::json::parse(
      Register(place, {"history", "Клин – Тверь, кан. 6", "--format", "json"}).out);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]["date"], "2026-04-03");
  EXPECT_EQ(sessions[0]["measured_by"], "Сидоров");
  EXPECT_EQ(sessions[0]["instrument"], "ИПЧ-2");
  EXPECT_EQ(sessions[0]["purpose"], "периодические");
  // The same designation again is refused, nothing added.
  const ProgramRun again = Register(place, {"add", (files.root() / "a.csv").string()});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("канал «Тверь – Клин, кан. 5» уже есть"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, RegisterCliTest,
                         ::testing::Values(TestBackend::kSqlite, TestBackend::kPostgresql),
                         BackendTestName);

}  // namespace
}  // namespace tch::test
