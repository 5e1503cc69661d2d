// Routes of 100 000 stations computed by tch-norms-cli: every transit type,
// every line system and the four channel equipments, once with mixed
// equipment and once in the uniform case, over norm tables widened to the
// number of simple sections. The program must finish well within 10 s and
// print what the core computes in-process; the norms that follow from the
// counts and lengths alone are checked against their definitions.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_program.h"
#include "norms/calculators.h"
#include "report/norm_sheet.h"
#include "report/sheet_writers.h"
#include "route/route_file.h"
#include "support/fixtures.h"
#include "tables/data_root.h"
#include "tables/norm_table.h"
#include "tables/number_text.h"
#include "text/lines.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

constexpr int kStations = 100'000;

#if defined(__SANITIZE_ADDRESS__)
constexpr double kTimeLimitSeconds = 180;  // the sanitizers slow everything down
#else
constexpr double kTimeLimitSeconds = 10;
#endif

using test::ReadBytes;
using test::WriteBytes;

struct RouteStation {
  int kind, transit, receive, transmit, line, length;
};

// A route file of the stations, by list indices.
std::string RouteFile(const std::vector<RouteStation>& stations) {
  std::string text = "# number;kind;transit;receive;transmit;line;length\n";
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const RouteStation& s = stations[i];
    text += std::to_string(10000 + i % 90000) + ";" + std::to_string(s.kind) + ";" +
            std::to_string(s.transit) + ";" + std::to_string(s.receive) + ";" +
            std::to_string(s.transmit) + ";" + std::to_string(s.line) + ";" +
            std::to_string(s.length) + "\n";
  }
  return text;
}

// 100 000 stations: transit types -1 and 0..9 and line systems -1 and
// 0..58 in turn, lengths 0..1000; the ТЧ points transmit and receive on
// `equipment(i)`.
template <class Equipment>
std::vector<RouteStation> LongRoute(Equipment equipment) {
  std::vector<RouteStation> stations;
  stations.push_back({1, 0, -1, equipment(0), 40, 1000});
  for (int i = 1; i + 1 < kStations; ++i) {
    const int transit = i % 11 - 1;  // -1, 0 .. 9
    const int line = i % 60 - 1;     // -1, 0 .. 58
    const int length = (i * 37) % 1001;
    if (transit == 0)
      stations.push_back({0, 0, equipment(i), equipment(i), line, length});
    else
      stations.push_back({0, transit, -1, transit == -1 ? equipment(i) : -1, line, length});
  }
  stations.push_back({1, 0, equipment(kStations - 1), -1, -1, 0});
  return stations;
}

std::int64_t SimpleSections(const std::vector<RouteStation>& stations) {
  std::int64_t n = 0;
  for (std::size_t i = 1; i < stations.size(); ++i) n += stations[i].transit == 0;
  return n;
}

// The data root: the shipped tables, and the listed ones widened so that each
// line has field n: "0" up to it, "<n>,<line>" at n, "9" after it.
fs::path WidenedData(const test::TempDataDir& dir, const std::vector<std::string>& widened,
                     std::int64_t n) {
  const fs::path source = fs::path(TCH_SOURCE_DIR) / "DATA";
  fs::copy(source, dir.root() / "DATA", fs::copy_options::recursive);
  for (const std::string& name : widened) {
    const fs::path path = dir.root() / "DATA" / name;
    const std::size_t lines = SplitLines(ReadBytes(path)).size();
    std::string bytes;
    for (std::size_t line = 0; line < lines; ++line) {
      std::string zeros;
      for (std::int64_t k = 1; k < n; ++k) zeros += "0;";
      char field[32];
      std::snprintf(field, sizeof field, "%lld,%02zu;9;\r\n", static_cast<long long>(n), line);
      bytes += zeros + field;
    }
    WriteBytes(path, bytes);
  }
  return dir.root();
}

std::string FieldN(std::int64_t n, int line) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld,%02d", static_cast<long long>(n), line);
  return text;
}

struct CliRun {
  test::ProgramRun program;
  double seconds = 0;
};

CliRun RunCliProcess(const fs::path& dataRoot, const fs::path& routeFile) {
  const auto start = std::chrono::steady_clock::now();
  CliRun run;
  run.program = test::RunCliProcess(
      routeFile.parent_path(),
      {"--format", "json", "--data-root", dataRoot.string(), routeFile.string()});
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// Runs the route through the program and in-process; returns the sheet.
void ComputeBothWays(const std::string& routeText, const fs::path& dataRoot, ResultSheet& sheet) {
  test::TempDataDir files;
  const fs::path routeFile = files.root() / "long.csv";
  WriteBytes(routeFile, routeText);

  const CliRun run = RunCliProcess(dataRoot, routeFile);
  EXPECT_EQ(run.program.status, 0) << run.program.err;
  EXPECT_LT(run.seconds, kTimeLimitSeconds);
  std::cout << "[ timing   ] " << kStations << " stations through tch-norms-cli: " << run.seconds
            << " s\n";

  Route route;
  ReadRouteFile(routeText, "long.csv", route);
  ASSERT_EQ(route.size(), static_cast<std::size_t>(kStations));
  report::RunRecord record;
  const NormTables tables(dataRoot, [&](const std::string& m) { record.messages.push_back(m); });
  CalculationContext context{sheet, tables};
  RunNormCalculators(route.head(), context);
  EXPECT_TRUE(record.messages.empty());
  // The program names the folder it was given.
  const report::NormSheet inProcess = report::BuildNormSheet(
      {sheet,
       record,
       {},
       std::nullopt,
       DataRoot{fs::absolute(dataRoot).lexically_normal(), DataRootSource::Option},
       "",
       ""});
  // The run's own members as the in-process report has them.
  const auto printed = nlohmann::ordered_json::parse(run.program.out);
  const auto expected = report::JsonReportObject(inProcess);
  for (const char* key : {"cells", "messages", "error", "error_detail", "data_root"})
    EXPECT_TRUE(printed.at(key) == expected.at(key)) << "the program printed another " << key;
}

// The norms that follow from counts and lengths alone.
void ExpectCountedNorms(const std::vector<RouteStation>& stations, const ResultSheet& sheet) {
  std::int64_t notDigital = 0, lengthKm = 0;
  bool radioRelay = false;
  for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
    notDigital += stations[i].line != 58;
    lengthKm += stations[i].length;
    radioRelay = radioRelay || (stations[i].line >= 32 && stations[i].line <= 57);
  }
  // 3.7: the root of the sections that are not digital.
  EXPECT_EQ(sheet.GetText(Cell::kFrequencyShift),
            FormatDisplay(static_cast<float>(std::sqrt(static_cast<double>(notDigital)))));
  // 3.10: 15 percent per 12 500 km in whole percent.
  EXPECT_EQ(sheet.GetText(Cell::kTelegraphDistortionShare),
            FormatDisplay(static_cast<float>(15 * lengthKm / 12500)));
  // 2.6, 3.3 and 3.14.
  EXPECT_EQ(sheet.GetText(Cell::kPsophometricExceedance), radioRelay ? "3 раза" : "ни разу");
  EXPECT_EQ(sheet.GetText(Cell::kUnweightedExceedance),
            sheet.GetText(Cell::kPsophometricExceedance));
  EXPECT_EQ(sheet.GetText(Cell::kPhaseJitter), "15,00");
}

TEST(LongRoute, MixedEquipmentOverEveryLineSystem) {
  const std::vector<RouteStation> stations = LongRoute([](int i) { return (i / 7) % 4; });
  const std::int64_t n = SimpleSections(stations);
  test::TempDataDir dir;
  // The decrease of clause 2.4 in the mixed case reads field n of line 9.
  const fs::path root = WidenedData(dir, {"A_CH_H/P1T2.TXT", "A_CH_H/P1T3.TXT"}, n);
  ResultSheet sheet;
  ComputeBothWays(RouteFile(stations), root, sheet);
  EXPECT_EQ(sheet.GetText(Cell::kResponseDecrease), FieldN(n, 9));
  ExpectCountedNorms(stations, sheet);
  for (Cell cell : ResultCells()) EXPECT_FALSE(sheet.GetText(cell).empty()) << ControlName(cell);
}

TEST(LongRoute, UniformEquipmentReadsFieldNOfWideTables) {
  const std::vector<RouteStation> stations = LongRoute([](int) { return 1; });
  const std::int64_t n = SimpleSections(stations);
  ASSERT_GT(n, 9000);
  test::TempDataDir dir;
  const fs::path root = WidenedData(dir, {"A_CH_H/P1T3.TXT", "G_V_P/P1T9.TXT"}, n);
  ResultSheet sheet;
  ComputeBothWays(RouteFile(stations), root, sheet);
  const Cell frequencyResponse[] = {Cell::kResponseExcess300,  Cell::kResponseExcess400,
                                    Cell::kResponseExcess600,  Cell::kResponseExcess1200,
                                    Cell::kResponseExcess1600, Cell::kResponseExcess2000,
                                    Cell::kResponseExcess2600, Cell::kResponseExcess3000,
                                    Cell::kResponseExcess3400, Cell::kResponseDecrease};
  for (int line = 0; line < 10; ++line)
    EXPECT_EQ(sheet.GetText(frequencyResponse[line]), FieldN(n, line)) << line;
  EXPECT_EQ(sheet.GetText(Cell::kDelayExcess300), FieldN(n, 0));
  EXPECT_EQ(sheet.GetText(Cell::kDelayExcess3400), FieldN(n, 14));
  EXPECT_EQ(sheet.GetText(Cell::kDelayDecrease3400), FieldN(n, 15));
  ExpectCountedNorms(stations, sheet);
}

}  // namespace
}  // namespace tch
