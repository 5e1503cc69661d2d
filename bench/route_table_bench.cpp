// "Изменить трассу" opened on long routes: the table made, shown and painted
// once, on the offscreen platform (set here unless QT_QPA_PLATFORM is). The
// route is bench_routes.h's analog route; the figure is the time from making
// the dialog to its first paint, and the process's peak memory after all runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench_routes.h"
#include "route/route.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "ui/route/route_table_dialog.h"

namespace {

std::vector<tch::StationEntry> AnalogEntries(int count) {
  tch::Route route;
  tch::ReadRouteFile(tch::bench::AnalogRouteFile(count), "bench.csv", route);
  return tch::RouteEntries(route.head());
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenRouteTable(benchmark::State& state) {
  const std::vector<tch::StationEntry> stations = AnalogEntries(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tch::ui::RouteTableDialog dialog(stations);
    dialog.show();
    QCoreApplication::processEvents();  // laid out and painted
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["stations"] = static_cast<double>(stations.size());
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_OpenRouteTable)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
