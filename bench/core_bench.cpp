// Timings of the core in process: the calculation run over routes read from
// the example files and generated long routes, the route file reader, and the
// number texts. The norm tables are the shipped ones under DATA (after the
// first iteration they come from the page cache).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_routes.h"
#include "cli/batch.h"
#include "norms/calculators.h"
#include "report/norm_sheet.h"
#include "report/run_record.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tables/number_text.h"
#include "tables/table_store.h"

namespace {

namespace fs = std::filesystem;

using tch::bench::AnalogRouteFile;
using tch::bench::kSourceDir;
using tch::bench::ReadBytes;

// One calculation run as the CLI makes it: a fresh sheet, tables and context;
// with `store`, the tables kept over the runs of a batch.
void RunOnce(const tch::Route& route, tch::TableStore* store = nullptr) {
  tch::ResultSheet sheet;
  const tch::NormTables tables(
      kSourceDir, [](const std::string& message) { throw std::runtime_error(message); });
  tch::CalculationContext context{sheet, tables, store};
  tch::RunNormCalculators(route.head(), context);
  benchmark::DoNotOptimize(sheet.GetText("StaticText60"));
}

void RunRoute(benchmark::State& state, const std::string& bytes) {
  tch::Route route;
  tch::ReadRouteFile(bytes, "bench.csv", route);
  for (auto _ : state) RunOnce(route);
  state.counters["stations"] = static_cast<double>(route.size());
}

void BM_MixedRoute(benchmark::State& state) {
  RunRoute(state, ReadBytes(kSourceDir / "examples/mixed_analog_digital.csv"));
}
BENCHMARK(BM_MixedRoute)->Unit(benchmark::kMicrosecond);

// One mixed route as `tch-norms-cli --format json` computes it in process:
// the run with fresh tables and its norm sheet (the digests of the tables
// read, the illustrative words), without the writing of the report.
void BM_MixedRouteSheet(benchmark::State& state) {
  tch::Route route;
  tch::ReadRouteFile(ReadBytes(kSourceDir / "examples/mixed_analog_digital.csv"), "bench.csv",
                     route);
  const tch::DataRoot root{kSourceDir, tch::DataRootSource::Option};
  for (auto _ : state) {
    tch::ResultSheet sheet;
    const tch::report::RunRecord record = tch::report::RunAndRecord(route.head(), root.path, sheet);
    const tch::report::NormSheet normSheet = tch::report::BuildNormSheet(
        {sheet, record, tch::RouteEntries(route.head()), "bench.csv", root, "", ""});
    benchmark::DoNotOptimize(normSheet.tables.files.data());
  }
}
BENCHMARK(BM_MixedRouteSheet)->Unit(benchmark::kMicrosecond);

// The mixed route again and again in one process, as a batch runs it: the
// tables kept, each checked against its file at every run.
void BM_MixedRouteInBatch(benchmark::State& state) {
  tch::Route route;
  tch::ReadRouteFile(ReadBytes(kSourceDir / "examples/mixed_analog_digital.csv"), "bench.csv",
                     route);
  tch::TableStore store;
  for (auto _ : state) RunOnce(route, &store);
}
BENCHMARK(BM_MixedRouteInBatch)->Unit(benchmark::kMicrosecond);

// Every example route in turn, read from its bytes and computed, as a batch
// does in process: routes a second.
void BM_ExampleRoutesInBatch(benchmark::State& state) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(kSourceDir / "examples"))
    if (entry.path().extension() == ".csv") files.push_back(ReadBytes(entry.path()));
  tch::TableStore store;
  for (auto _ : state) {
    for (const std::string& bytes : files) {
      tch::Route route;
      tch::ReadRouteFile(bytes, "bench.csv", route);
      RunOnce(route, &store);
    }
  }
  state.counters["routes"] = benchmark::Counter(
      static_cast<double>(state.iterations() * files.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExampleRoutesInBatch)->Unit(benchmark::kMicrosecond);

// The example routes through the CLI's batch, in process, as
// `tch-norms-cli --format json ROUTE...` runs them: each route file read,
// computed with the tables kept and written as one JSON line from what the
// run left (table digests and the illustrative words kept too). Routes a
// second.
void BM_ExampleRoutesAsJsonLines(benchmark::State& state) {
  tch::cli::BatchCall call;
  for (int copy = 0; copy < 25; ++copy)
    for (const auto& entry : fs::directory_iterator(kSourceDir / "examples"))
      if (entry.path().extension() == ".csv") call.routeFiles.push_back(entry.path().string());
  call.dataRoot = {kSourceDir, tch::DataRootSource::Option};
  call.format = tch::cli::BatchFormat::kJsonLines;
  std::ostringstream out, err;
  for (auto _ : state) {
    out.str({});
    if (tch::cli::RunBatch(call, out, err) != 0) state.SkipWithError("a route failed");
  }
  state.counters["routes"] =
      benchmark::Counter(static_cast<double>(state.iterations() * call.routeFiles.size()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExampleRoutesAsJsonLines)->Unit(benchmark::kMillisecond);

void BM_UniformRoute(benchmark::State& state) {
  RunRoute(state, ReadBytes(kSourceDir / "examples/two_stations_cable.csv"));
}
BENCHMARK(BM_UniformRoute)->Unit(benchmark::kMicrosecond);

void BM_AnalogRoute100k(benchmark::State& state) { RunRoute(state, AnalogRouteFile(100'000)); }
BENCHMARK(BM_AnalogRoute100k)->Unit(benchmark::kMillisecond);

void BM_ReadRouteFile100k(benchmark::State& state) {
  const std::string bytes = AnalogRouteFile(100'000);
  for (auto _ : state) {
    tch::Route route;
    tch::ReadRouteFile(bytes, "bench.csv", route);
    benchmark::DoNotOptimize(route.head());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadRouteFile100k)->Unit(benchmark::kMillisecond);

// A value to its displayed text and back, and a table field to its value.
void BM_NumberTextRoundTrip(benchmark::State& state) {
  float value = 1234.5678f;
  for (auto _ : state) {
    const std::string shown = tch::FormatDisplay(value);
    const float back = tch::ParseShownNumber(shown);
    const float field = tch::StrToFloat("-12,345e1");
    benchmark::DoNotOptimize(back + field);
    value += 0.25f;
  }
}
BENCHMARK(BM_NumberTextRoundTrip)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
