// The channel register at the size of a network: importing 100 000 route
// files (the example routes under different designations) through
// `tch-norms-cli register R add`, recording 10 000 measurement sessions,
// and the register report over 100 000 channels; on an SQLite file and on a
// PostgreSQL server (TCH_BENCH_PG_URI names a database to use, else the
// benchmark starts a server of its own as the tests do). Measures only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_routes.h"
#include "cli/cli_main.h"
#include "protocol/measurements_file.h"
#include "protocol/verdict.h"
#include "register/channel_register.h"
#include "register/session_record.h"
#include "cli/register_command.h"
#include "report/run_record.h"
#include "route/route.h"
#include "route/route_file.h"
#include "support/pg_cluster.h"

namespace {

namespace fs = std::filesystem;
using tch::bench::kSourceDir;
using tch::bench::ReadBytes;

// Also the modulus BM_RecordSessions uses to pick a channel, so every designation it makes is one
// the import registered.
constexpr int kChannels = 100000;
constexpr int kSessions = 10000;

struct Place {
  std::string name;  // the REGISTER argument
};

// The folder is made on the first call and shared by all later ones. mkdtemp overwrites the XXXXXX
// in place, hence the writable string and not a literal.
fs::path Scratch() {
  static const fs::path folder = [] {
    std::string templ = (fs::temp_directory_path() / "tch-register-bench-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    return fs::path(templ);
  }();
  return folder;
}

// 100 000 route files: the examples in turn, each with its own designation.
const std::vector<std::string>& RouteFiles() {
  // Written once per process, on the first call, so both backends import the same files.
  static const std::vector<std::string> files = [] {
    std::vector<std::string> texts;
    for (const char* name : {"two_stations_cable.csv", "mixed_analog_digital.csv",
                             "radio_relay.csv", "long_route_group_transits.csv"})
      texts.push_back(ReadBytes(kSourceDir / "examples" / name));
    std::vector<std::string> paths;
    fs::create_directories(Scratch() / "routes");
    // File i takes text i % 4: file 5 gets text 1, mixed_analog_digital.csv, under the designation
    // "Канал 5".
    for (int i = 0; i < kChannels; ++i) {
      const fs::path path = Scratch() / "routes" / (std::to_string(i) + ".csv");
      // The stream is a temporary, closed at the end of this statement, so the file is complete
      // before its path is listed.
      std::ofstream(path, std::ios::binary) << "#@ канал: Канал " << i << "\n"
                                            << texts[static_cast<std::size_t>(i) % texts.size()];
      paths.push_back(path.string());
    }
    return paths;
  }();
  return files;
}

// With the variable set, every call returns that same database. Otherwise one server is started on
// the first call and each call creates a database on it.
std::string PostgresqlRegister() {
  if (const char* uri = std::getenv("TCH_BENCH_PG_URI"); uri != nullptr && *uri) return uri;
  static const fs::path cluster = tch::test::StartPgCluster();
  // Declared after cluster, so destroyed before it at exit: the destructor still reads the path.
  static const struct Stop {
    ~Stop() { tch::test::StopPgCluster(cluster); }
  } stop;
  return tch::test::PgUri(cluster, tch::test::CreateTestDatabase(cluster));
}

std::string RegisterOf(int backend) {
  if (backend == 0)
    return (Scratch() / ("сеть-" + std::to_string(std::rand()) + ".tchreg")).string();
  return PostgresqlRegister();
}

// Runs the command in this process, so no process start is timed. Standard output is collected and
// dropped; the error text is shown only on a nonzero status.
int Cli(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = tch::cli::RunCli(args, -1, out, err, tch::cli::RunRegisterCommand);
  if (status != 0) std::fprintf(stderr, "%s", err.str().c_str());
  return status;
}

// The register that the import made, kept for the later benchmarks.
std::string imported[2];

void BM_ImportRouteFiles(benchmark::State& state) {
  const int backend = static_cast<int>(state.range(0));
  // Fetched before the loop, so writing the files stays out of the measured time.
  const std::vector<std::string>& files = RouteFiles();
  for (auto _ : state) {
    const std::string name = RegisterOf(backend);
    if (Cli({"register", name, "init"}) != 0) state.SkipWithError("init failed");
    std::vector<std::string> args = {"register", name, "add"};
    args.insert(args.end(), files.begin(), files.end());
    // The clock starts after init and after the argument list is built: only the add is timed.
    const auto start = std::chrono::steady_clock::now();
    if (Cli(args) != 0) state.SkipWithError("add failed");
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // The later benchmarks find their register here, so the import for the same backend must have
    // run earlier in the process.
    imported[backend] = name;
  }
  state.counters["channels"] = kChannels;
  // The count is multiplied by the iterations and divided by the measured time: one import of 50 s
  // shows 2000 a second.
  state.counters["channels_per_s"] =
      benchmark::Counter(kChannels, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RecordSessions(benchmark::State& state) {
  const int backend = static_cast<int>(state.range(0));
  // The session of the example measurements on the mixed route, judged once.
  tch::Route route;
  tch::LoadRouteFile(kSourceDir / "examples" / "mixed_analog_digital.csv", route);
  tch::ResultSheet sheet;
  // Run for the sheet it fills, against which BuildProtocol judges the measurements.
  tch::report::RunAndRecord(route.head(), kSourceDir, sheet);
  const tch::protocol::Protocol judged = tch::protocol::BuildProtocol(
      sheet, tch::protocol::LoadMeasurementsFile(
                 kSourceDir / "examples" / "mixed_analog_digital_measured.txt", "m"));
  for (auto _ : state) {
    // Opened outside the timed part; the figure covers building and recording the sessions.
    tch::reg::ChannelRegister opened =
        tch::reg::ChannelRegister::Open(tch::reg::LocateRegister(imported[backend]));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSessions; ++i) {
      tch::reg::SessionDetails details;
      // Both dates lie within the period BM_ReportOver100000Channels asks for.
      details.measuredOn = i % 2 == 0 ? "2026-03-01" : "2026-09-01";
      // Session 3 goes to "Канал 21". The largest product is 9999 * 7 = 69993, below kChannels, so
      // no channel gets two sessions in one pass.
      opened.RecordSession(tch::reg::SessionFromProtocol(
          "Канал " + std::to_string(i * 7 % kChannels), details, judged, {}, "bench"));
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["sessions_per_s"] =
      benchmark::Counter(kSessions, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["values_each"] = static_cast<double>(judged.lines.size());
}

void BM_ReportOver100000Channels(benchmark::State& state) {
  const int backend = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The report text goes to a string stream in Cli, so the time includes making it but no
    // terminal or file output.
    if (Cli({"register", imported[backend], "report", "--from", "2026-01-01", "--to",
             "2026-12-31"}) != 0)
      state.SkipWithError("report failed");
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

}  // namespace

// SQLite (0) first, then PostgreSQL (1); each step builds on the one before.
BENCHMARK(BM_ImportRouteFiles)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
// One iteration, since each pass records another 10 000 sessions, which would change what the
// report runs over.
BENCHMARK(BM_RecordSessions)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ReportOver100000Channels)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
