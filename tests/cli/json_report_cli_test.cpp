// tch-norms-cli's JSON report, whose route is written without a tree and
// which goes to standard output as it is written (and the text report,
// which does too): byte for byte what
// nlohmann's dump(2) writes of the report read back, with and without
// measured values and explanations, for a run stopped at an error, to
// standard output and to a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "cli_program.h"
#include "support/fixtures.h"

namespace tch {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kSource = TCH_SOURCE_DIR;

struct Call {
  int status = -1;
  std::string out;
};

Call CallCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Call call;
  call.status = cli::RunCli(args, -1, out, err);
  call.out = out.str();
  return call;
}

// The report as nlohmann indents the tree it reads back.
std::string Redumped(const std::string& report) {
  return Json::parse(report).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The report without its line of the date and time, which two calls a
// minute apart write differently.
std::string WithoutDateTime(std::string report) {
  const std::size_t at = report.find("\"date_time\": ");
  if (at != std::string::npos) report.erase(at, report.find('\n', at) - at);
  return report;
}

TEST(CliJsonReport, IsWhatNlohmannIndentsInEveryKindOfRun) {
  test::TempDataDir broken;  // the clause 2.5 table emptied: the run stops at it
  fs::copy(kSource / "DATA", broken.root() / "DATA", fs::copy_options::recursive);
  broken.Write("DATA/G_V_P/P1T8.TXT", "");
  const std::string examples = (kSource / "examples").string();
  const std::string measured = examples + "/mixed_analog_digital_measured.txt";
  const std::vector<std::vector<std::string>> calls = {
      {examples + "/mixed_analog_digital.csv"},
      {"--measured", measured, examples + "/mixed_analog_digital.csv"},
      {"--explain", examples + "/long_route_group_transits.csv"},
      {"--explain", "--measured", measured, examples + "/radio_relay.csv"},
      {"--data-root", broken.root().string(), examples + "/two_stations_cable.csv"},
      {"--data-root", broken.root().string(), "--explain", examples + "/radio_relay.csv"},
  };
  test::TempDataDir out;
  for (std::vector<std::string> args : calls) {
    args.insert(args.begin(), {"--format", "json"});
    const Call call = CallCli(args);
    ASSERT_FALSE(call.out.empty()) << args.back();
    EXPECT_EQ(call.out, Redumped(call.out)) << args.back();
    const fs::path file = out.root() / "report.json";
    args.insert(args.begin(), {"--output", file.string()});
    const Call toFile = CallCli(args);
    EXPECT_EQ(toFile.status, call.status) << args.back();
    EXPECT_EQ(WithoutDateTime(test::ReadBytes(file)), WithoutDateTime(call.out)) << args.back();
  }
}

// The text report, which also goes to standard output as it is written, is
// the one written to a file.
TEST(CliTextReport, ToStandardOutputIsTheOneWrittenToAFile) {
  const std::string examples = (kSource / "examples").string();
  test::TempDataDir out;
  const fs::path file = out.root() / "report.txt";
  for (const char* route : {"/mixed_analog_digital.csv", "/long_route_group_transits.csv"}) {
    const Call call = CallCli({"--format", "text", "--explain", examples + route});
    const Call toFile =
        CallCli({"--output", file.string(), "--format", "text", "--explain", examples + route});
    EXPECT_EQ(toFile.status, call.status) << route;
    const std::string written = test::ReadBytes(file);
    ASSERT_GT(written.size(), 1000u) << route;
    // Without the line of the date and time, which calls a minute apart differ in.
    const auto dateless = [](std::string text) {
      const std::size_t at = text.find("Дата и время: ");
      if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
      return text;
    };
    EXPECT_EQ(dateless(call.out), dateless(written)) << route;
  }
}

}  // namespace
}  // namespace tch
