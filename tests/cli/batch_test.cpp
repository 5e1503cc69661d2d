// Many route files in one call of tch-norms-cli (in process, through RunCliProcess):
// the order, each route reported as a call with it alone reports it, a
// refused or failing route in its own place, the exit status the worst of
// the routes', and a norm table edited between two routes of one call.
#include "cli/batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch_workspace.h"
#include "cli/cli_main.h"
#include "cli_program.h"
#include "report/table_digest.h"
#include "support/date_time.h"
#include "support/fixtures.h"

namespace tch {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using test::Call;
using test::CallCli;
using test::Lines;
using Workspace = test::BatchWorkspace;

const std::vector<std::string> kNames = {
    "examples/two_stations_cable.csv",        "refused.csv",
    "examples/mixed_analog_digital.csv",      "examples/radio_relay.csv",
    "examples/long_route_group_transits.csv", "examples/two_stations_cable.csv"};

TEST(CliBatch, JsonLinesInTheOrderGivenEachTheReportOfItsRouteAlone) {
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "a table emptied" : "the shipped tables");
    const Workspace space(broken);
    const Call batch = CallCli(space.Args(kNames, true));
    const std::vector<std::string> lines = Lines(batch.out);
    ASSERT_EQ(lines.size(), kNames.size()) << batch.out;
    int worst = 0;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      SCOPED_TRACE(kNames[i]);
      const Call alone = CallCli(space.Args({kNames[i]}, true));
      worst = std::max(worst, alone.status);
      ordered_json line = ordered_json::parse(lines[i]);
      ASSERT_TRUE(line.is_object());
      EXPECT_EQ(line.begin().key(), "route_file");
      EXPECT_EQ(line["route_file"], space.File(kNames[i]));
      line.erase("route_file");
      if (alone.status == cli::kBadCall) {
        EXPECT_EQ(line, ordered_json({{"refusal", Lines(alone.err).at(0)}}));
        EXPECT_NE(batch.err.find(alone.err), std::string::npos) << "the refusal on stderr too";
      } else {
        // The two runs may fall in different minutes of the sheet's heading.
        ordered_json single = ordered_json::parse(alone.out);
        line["heading"].erase("date_time");
        single["heading"].erase("date_time");
        EXPECT_EQ(line, single) << "the same members, in the same order";
      }
    }
    EXPECT_EQ(batch.status, cli::kBadCall) << "refused.csv";
    EXPECT_EQ(batch.status, worst);
  }
}

// The line with the heading's date and time left out: two calls may fall
// in different minutes.
std::string WithoutDateTime(const std::string& line) {
  static const std::regex kDateTime(R"("date_time":"[^"]*")");
  return std::regex_replace(line, kDateTime, R"("date_time":"")");
}

// The batch's lines byte for byte: each is the report of its route alone
// (written from the sheet's tree) dumped on one line after its "route_file",
// where the batch writes its line without a tree; for the shipped tables and
// with a table emptied (routes stopped at an error), a refused route file,
// and a route file whose name JSON escapes.
TEST(CliBatch, JsonLinesAreTheReportsOfTheRoutesAloneByteForByte) {
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "a table emptied" : "the shipped tables");
    const Workspace space(broken);
    const std::string escaped = "quote \" back\\slash \x01.csv";
    fs::copy_file(space.root() / "examples/radio_relay.csv", space.root() / escaped);
    std::vector<std::string> names = kNames;
    names.push_back(escaped);
    const Call batch = CallCli(space.Args(names, true));
    const std::vector<std::string> lines = Lines(batch.out);
    ASSERT_EQ(lines.size(), names.size()) << batch.out;
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      const Call alone = CallCli(space.Args({names[i]}, true));
      ordered_json expected = {{"route_file", space.File(names[i])}};
      if (alone.status == cli::kBadCall) {
        expected["refusal"] = Lines(alone.err).at(0);
      } else {
        const ordered_json single = ordered_json::parse(alone.out);
        for (const auto& [key, value] : single.items()) expected[key] = value;
      }
      EXPECT_EQ(
          WithoutDateTime(lines[i]),
          WithoutDateTime(expected.dump(-1, ' ', false, ordered_json::error_handler_t::replace)));
    }
  }
}

TEST(CliBatch, TheExitStatusIsTheWorstOfTheRoutes) {
  const Workspace space(/*broken=*/true);
  const struct {
    std::vector<std::string> names;
    int status;
  } cases[] = {
      {{"examples/mixed_analog_digital.csv", "examples/long_route_group_transits.csv"}, 0},
      {{"examples/mixed_analog_digital.csv", "examples/radio_relay.csv"}, 1},
      {{"examples/radio_relay.csv", "examples/mixed_analog_digital.csv"}, 1},
      {{"refused.csv", "examples/radio_relay.csv", "examples/mixed_analog_digital.csv"}, 2},
      {{"examples/radio_relay.csv", "examples/mixed_analog_digital.csv", "refused.csv"}, 2},
      {{"examples/mixed_analog_digital.csv", "no_such.csv"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.front() + " ... " + c.names.back());
    for (const bool json : {true, false}) {
      const Call call = CallCli(space.Args(c.names, json));
      EXPECT_EQ(call.status, c.status);
      // Every route is reported, whatever came before it.
      for (const std::string& name : c.names)
        EXPECT_NE(call.out.find(space.File(name)), std::string::npos) << name;
    }
  }
  // A failing route names itself on stderr.
  const Call failing =
      CallCli(space.Args({"examples/mixed_analog_digital.csv", "examples/radio_relay.csv"}, true));
  EXPECT_NE(failing.err.find("tch-norms-cli: " + space.File("examples/radio_relay.csv") +
                             ": List index out of bounds (0)\n"),
            std::string::npos)
      << failing.err;
  // And where the error was met, on the line after.
  EXPECT_NE(failing.err.find(": List index out of bounds (0)\ntch-norms-cli: " +
                             space.File("examples/radio_relay.csv") + ": таблица "),
            std::string::npos)
      << failing.err;
}

TEST(CliBatch, TextReportsOneAfterAnotherUnderTheirFileNames) {
  const Workspace space(/*broken=*/true);
  const std::vector<std::string> names = {"examples/mixed_analog_digital.csv", "refused.csv",
                                          "examples/radio_relay.csv"};
  const Call batch = CallCli(space.Args(names, false));
  std::string expected;
  for (const std::string& name : names) {
    const Call alone = CallCli(space.Args({name}, false));
    if (!expected.empty()) expected += "\n";
    expected += "==> " + space.File(name) + " <==\n\n";
    expected += alone.status == cli::kBadCall ? "Трасса не принята: " + alone.err : alone.out;
  }
  // The runs may fall in different minutes of the heading.
  EXPECT_EQ(test::WithoutDateTime(batch.out), test::WithoutDateTime(expected));
  EXPECT_EQ(batch.status, cli::kBadCall);
}

TEST(CliBatch, StandardInputOnceAmongTheFiles) {
  const Workspace space;
  const std::string route = test::ReadBytes(space.root() / "examples/radio_relay.csv");
  const std::string input = (space.root() / "input").string();
  test::WriteBytes(input, route);
  const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::vector<std::string> args = space.Args({"examples/two_stations_cable.csv"}, true);
  args.push_back("-");
  const Call call = CallCli(args, fd);
  ::close(fd);
  const std::vector<std::string> lines = Lines(call.out);
  ASSERT_EQ(lines.size(), 2u);
  ordered_json fromStdin = ordered_json::parse(lines[1]);
  EXPECT_EQ(fromStdin["route_file"], "<stdin>");
  fromStdin.erase("route_file");
  // The same report as the file's own, but for the name of the route file,
  // which standard input has not.
  ordered_json fromFile =
      ordered_json::parse(CallCli(space.Args({"examples/radio_relay.csv"}, true)).out);
  EXPECT_EQ(fromStdin["heading"]["route_file"], nullptr);
  EXPECT_EQ(fromStdin["route"]["file"], nullptr);
  for (ordered_json* report : {&fromStdin, &fromFile}) {
    (*report)["heading"].erase("route_file");
    (*report)["heading"].erase("date_time");
    (*report)["route"].erase("file");
  }
  EXPECT_EQ(fromStdin, fromFile);

  args.push_back("-");
  const Call twice = CallCli(args);
  EXPECT_EQ(twice.status, cli::kBadCall);
  EXPECT_EQ(twice.out, "");
  EXPECT_NE(twice.err.find("стандартный ввод (-) читается только один раз"), std::string::npos);
}

// The progress line (asked for when standard error is a terminal) counts
// the routes in place from kProgressFrom routes on, and is cleared before a
// message; below that, nothing.
TEST(CliBatch, AProgressLineForManyRoutes) {
  const Workspace space(/*broken=*/true);
  for (const std::size_t count : {cli::kProgressFrom, cli::kProgressFrom + 1}) {
    cli::BatchCall call;
    call.routeFiles.assign(count, space.File("examples/mixed_analog_digital.csv"));
    call.routeFiles.back() = space.File("examples/radio_relay.csv");  // fails
    call.dataRoot = {space.root(), DataRootSource::Option};
    call.format = cli::BatchFormat::kJsonLines;
    call.progress = true;
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunBatch(call, out, err), cli::kStoppedAtError);
    EXPECT_EQ(Lines(out.str()).size(), count);
    const std::string progress = "\rtch-norms-cli: готово трасс: 100 из " + std::to_string(count);
    if (count <= cli::kProgressFrom) {
      EXPECT_EQ(err.str().find('\r'), std::string::npos) << err.str();
      continue;
    }
    EXPECT_NE(err.str().find(progress), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("\r\033[Ktch-norms-cli: " + space.File("examples/radio_relay.csv")),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(err.str().ends_with(" из " + std::to_string(count) + "\n")) << err.str();
  }
}

// Two routes in one JSON call, the second through a FIFO so that `edit`
// runs once the first has been computed (the call opens the FIFO for reading
// only after the first route); the call and its two lines. A call that ended
// without opening the FIFO fails the test instead of hanging it.
struct EditedCall {
  Call call;
  std::vector<ordered_json> lines;
};
EditedCall TwoRoutesWithAnEditBetween(const Workspace& space, const std::function<void()>& edit) {
  EditedCall result;
  Call& call = result.call;
  const fs::path fifo = space.root() / "second.csv";
  if (::mkfifo(fifo.c_str(), 0600) != 0) {
    ADD_FAILURE() << "no FIFO";
    return result;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  std::atomic<bool> ended = false;
  std::thread cli([&] {
    call = CallCli({"--data-root", space.root().string(), "--format", "json",
                    space.File("examples/two_stations_cable.csv"), fifo.string()});
    ended = true;
  });
  int writer = -1;
  while (writer < 0 && !ended) {
    writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (writer < 0) {
    cli.join();
    ADD_FAILURE() << "the call ended before reading the second route: " << call.err;
    return result;
  }
  edit();
  const std::string route = test::ReadBytes(space.root() / "examples/two_stations_cable.csv");
  EXPECT_EQ(::write(writer, route.data(), route.size()), static_cast<ssize_t>(route.size()));
  ::close(writer);
  cli.join();
  for (const std::string& line : Lines(call.out)) result.lines.push_back(ordered_json::parse(line));
  return result;
}

// The second route file is a FIFO: the call blocks opening it until the
// first route has been computed, the table is edited then, and only then is
// the second route written. The tables are first left alone long enough for
// the call to keep them (TableStore keeps nothing changed in the last 2 s),
// so the second route sees the edit only because the kept table is checked
// against its file.
TEST(CliBatch, ATableEditedBetweenTwoRoutesOfOneCallTakesEffectOnTheNext) {
  const Workspace space;
  const EditedCall edited = TwoRoutesWithAnEditBetween(space, [&] {
    // Same size, other figures: only the change time tells the edit.
    const fs::path table = space.root() / "DATA/G_V_P/P1T8.TXT";
    std::string bytes = test::ReadBytes(table);
    std::replace(bytes.begin(), bytes.end(), ';', ',');
    test::WriteBytes(table, bytes);
  });
  const std::vector<ordered_json>& lines = edited.lines;
  ASSERT_EQ(lines.size(), 2u) << edited.call.out;
  const ordered_json& first = lines[0];
  const ordered_json& second = lines[1];
  EXPECT_TRUE(first["error"].is_null()) << first["error"];
  EXPECT_FALSE(second["error"].is_null()) << "the edited table was read";
  EXPECT_NE(second["error_detail"].dump().find("P1T8.TXT"), std::string::npos)
      << second["error_detail"];
  EXPECT_EQ(edited.call.status, cli::kStoppedAtError);
}

// The same edit with the table's modification time set back as it was: only
// the change time tells it.
TEST(CliBatch, ATableEditedWithItsModificationTimeSetBackTakesEffectOnTheNext) {
  const Workspace space;
  const fs::path table = space.root() / "DATA/G_V_P/P1T8.TXT";
  const EditedCall edited = TwoRoutesWithAnEditBetween(space, [&] {
    const fs::file_time_type modified = fs::last_write_time(table);
    std::string bytes = test::ReadBytes(table);
    std::replace(bytes.begin(), bytes.end(), ';', ',');
    test::WriteBytes(table, bytes);
    fs::last_write_time(table, modified);
  });
  ASSERT_EQ(edited.lines.size(), 2u) << edited.call.out;
  EXPECT_TRUE(edited.lines[0]["error"].is_null()) << edited.lines[0]["error"];
  EXPECT_FALSE(edited.lines[1]["error"].is_null()) << "the edited table was read";
}

// The digest of `path` (as the sheet names it) in a line's "tables".
std::string DigestIn(const ordered_json& line, const std::string& path) {
  for (const ordered_json& file : line["tables"]["files"])
    if (file["path"] == path) return file["sha256"];
  return "(not listed)";
}

// The digests and the illustrative words are kept over the routes of a
// batch too: an edit between two routes shows in the second one's sheet.
TEST(CliBatch, ATableOrMarkerEditedBetweenTwoRoutesShowsInTheSecondSheet) {
  const Workspace space;
  const fs::path table = space.root() / "DATA/G_V_P/P1T8.TXT";
  const fs::path marker = space.root() / "DATA/ILLUSTRATIVE";
  const std::string shipped = test::ReadBytes(table);
  std::string edited = shipped;
  std::replace(edited.begin(), edited.end(), ';', ',');
  const std::vector<ordered_json> lines =
      TwoRoutesWithAnEditBetween(space, [&] {
        // Same size: only the change time tells the edit.
        test::WriteBytes(table, edited);
        test::WriteBytes(marker, "illustrative\nДругие слова.\n");
      }).lines;
  ASSERT_EQ(lines.size(), 2u);
  const std::string name = "DATA/G_V_P/P1T8.TXT";
  EXPECT_EQ(DigestIn(lines[0], name), report::ShortSha256(shipped));
  EXPECT_EQ(DigestIn(lines[1], name), report::ShortSha256(edited));
  EXPECT_NE(lines[0]["tables"]["illustrative"], "Другие слова.");
  EXPECT_EQ(lines[1]["tables"]["illustrative"], "Другие слова.");
}

}  // namespace
}  // namespace tch
