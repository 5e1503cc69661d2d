// The cost of the explanation trace: the calculation run over the example
// routes and a generated long analog route with no trace attached (what every
// run without --explain does) and with one attached. The figures of the runs
// without a trace compare with BM_MixedRoute and BM_AnalogRoute100k of
// core_bench built from a tree before the trace existed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "bench_routes.h"
#include "norms/calculators.h"
#include "norms/explanation.h"
#include "route/route.h"
#include "route/route_file.h"

namespace {

namespace fs = std::filesystem;

using tch::bench::AnalogRouteFile;
using tch::bench::kSourceDir;
using tch::bench::ReadBytes;

void Run(benchmark::State& state, const std::string& bytes, bool attach) {
  tch::Route route;
  tch::ReadRouteFile(bytes, "bench.csv", route);
  for (auto _ : state) {
    tch::ResultSheet sheet;
    const tch::NormTables tables(
        kSourceDir, [](const std::string& message) { throw std::runtime_error(message); });
    tch::CalculationContext context{sheet, tables};
    tch::ExplanationTrace trace;
    if (attach) context.trace = &trace;
    tch::RunNormCalculators(route.head(), context);
    benchmark::DoNotOptimize(sheet.GetText("StaticText60"));
    benchmark::DoNotOptimize(trace.explanations().size());
  }
  state.counters["stations"] = static_cast<double>(route.size());
}

void BM_MixedRouteNoTrace(benchmark::State& state) {
  Run(state, ReadBytes(kSourceDir / "examples/mixed_analog_digital.csv"), false);
}
BENCHMARK(BM_MixedRouteNoTrace)->Unit(benchmark::kMicrosecond);

void BM_MixedRouteTraced(benchmark::State& state) {
  Run(state, ReadBytes(kSourceDir / "examples/mixed_analog_digital.csv"), true);
}
BENCHMARK(BM_MixedRouteTraced)->Unit(benchmark::kMicrosecond);

void BM_AnalogRoute10kNoTrace(benchmark::State& state) {
  Run(state, AnalogRouteFile(10'000), false);
}
BENCHMARK(BM_AnalogRoute10kNoTrace)->Unit(benchmark::kMillisecond);

void BM_AnalogRoute10kTraced(benchmark::State& state) { Run(state, AnalogRouteFile(10'000), true); }
BENCHMARK(BM_AnalogRoute10kTraced)->Unit(benchmark::kMillisecond);

// What --explain costs on a long route: the traced run, then the lines of
// every explanation as the text report writes them (each place's share of a
// sum among them), each line made and dropped. Linear in the stations: a
// million explain in seconds.
void Explained(benchmark::State& state, int stations) {
  tch::Route route;
  tch::ReadRouteFile(AnalogRouteFile(stations), "bench.csv", route);
  for (auto _ : state) {
    tch::ResultSheet sheet;
    const tch::NormTables tables(
        kSourceDir, [](const std::string& message) { throw std::runtime_error(message); });
    tch::CalculationContext context{sheet, tables};
    tch::ExplanationTrace trace;
    context.trace = &trace;
    tch::RunNormCalculators(route.head(), context);
    std::size_t bytes = 0;
    for (const tch::ClauseExplanation& explanation : trace.explanations())
      tch::ForEachExplanationLine(explanation,
                                  [&](const std::string& line) { bytes += line.size(); });
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["stations"] = static_cast<double>(route.size());
}

void BM_AnalogRoute10kExplained(benchmark::State& state) { Explained(state, 10'000); }
BENCHMARK(BM_AnalogRoute10kExplained)->Unit(benchmark::kMillisecond);

void BM_AnalogRoute100kExplained(benchmark::State& state) { Explained(state, 100'000); }
BENCHMARK(BM_AnalogRoute100kExplained)->Unit(benchmark::kMillisecond);

void BM_AnalogRoute1MExplained(benchmark::State& state) { Explained(state, 1'000'000); }
BENCHMARK(BM_AnalogRoute1MExplained)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
