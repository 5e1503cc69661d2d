// The desktop program on long routes, offscreen (set here unless
// QT_QPA_PLATFORM is): a route file opened ("Открыть…": read, computed without
// the explanation trace, shown), the first tool tip of a cell afterwards (the
// run made again with the trace), and the route entry dialog's "Дальше ->"
// pressed station after station. The shipped tables; bench_routes.h's analog
// route.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_routes.h"
#include "norms/calculators.h"
#include "ui/results/cell_explanations.h"
#include "ui/results/results_window.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/sheet_commands.h"
#include "ui/sheet/sheet_source.h"

namespace {

using tch::bench::kSourceDir;

// The results window as start-up wires it: the cells' explanations, the
// sheet source recording every run, the document commands.
struct Desktop {
  Desktop() : dialog(window.sheet(), kSourceDir) {
    window.setShowReaction([] {});
    tch::ui::InstallCellExplanations(window);
    source = &tch::ui::InstallSheetCommands(window, {kSourceDir, tch::DataRootSource::Option});
    commands =
        tch::ui::InstallDocumentCommands(window, dialog,
                                         {kSourceDir, source->Recording(&tch::RunNormCalculators),
                                          settings.filePath("s.ini"), false});
    explanations = window.findChild<tch::ui::CellExplanations*>(QStringLiteral("cellExplanations"));
  }
  QTemporaryDir settings;
  tch::ui::ResultsWindow window;
  tch::ui::RouteDialog dialog;
  tch::ui::SheetSource* source = nullptr;
  tch::ui::DocumentCommands* commands = nullptr;
  tch::ui::CellExplanations* explanations = nullptr;
};

// An analog route file of `count` stations in a folder of its own.
class RouteFile {
 public:
  explicit RouteFile(int count) : path_(dir_.filePath(QStringLiteral("route.csv"))) {
    std::ofstream(path_.toStdString(), std::ios::binary) << tch::bench::AnalogRouteFile(count);
  }
  const QString& path() const { return path_; }

 private:
  QTemporaryDir dir_;
  QString path_;
};

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_OpenRouteFile(benchmark::State& state) {
  const RouteFile file(static_cast<int>(state.range(0)));
  Desktop desktop;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!desktop.commands->OpenFile(file.path())) throw std::runtime_error("not opened");
    QCoreApplication::processEvents();
    state.SetIterationTime(Seconds(start));
  }
  if (desktop.source->explained()) throw std::runtime_error("explained before asked");
  state.counters["stations"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenRouteFile)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstToolTipAfterOpening(benchmark::State& state) {
  const RouteFile file(static_cast<int>(state.range(0)));
  Desktop desktop;
  for (auto _ : state) {
    if (!desktop.commands->OpenFile(file.path())) throw std::runtime_error("not opened");
    const auto start = Clock::now();
    const QString tip =
        tch::ui::CellToolTip(desktop.explanations->trace(), tch::Cell::kCrosstalkProtection);
    state.SetIterationTime(Seconds(start));
    if (tip.isEmpty()) throw std::runtime_error("no tool tip");
  }
  state.counters["stations"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FirstToolTipAfterOpening)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Дальше ->" pressed `count` times on a fresh dialog (each press appends the
// station on screen and its row in the list under the buttons); the figure
// a station is the time of all presses over their number: flat over the
// counts when a press costs the same however many stations are entered.
void BM_EntryDialogNext(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  tch::ResultSheet sheet;
  double seconds = 0;
  for (auto _ : state) {
    tch::ui::RouteDialog dialog(sheet, kSourceDir);
    dialog.show();
    auto* next = dialog.findChild<QPushButton*>(QStringLiteral("Button2"));
    const auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("StationList"));
    const auto start = Clock::now();
    next->click();
    QCoreApplication::processEvents();
    // The first row stays the row it was made as: the presses after it add
    // rows, they make no list anew.
    const QTreeWidgetItem* first = list->topLevelItem(0);
    for (int i = 1; i < count; ++i) {
      next->click();
      QCoreApplication::processEvents();
    }
    const double taken = Seconds(start);
    seconds += taken;
    state.SetIterationTime(taken);
    if (list->topLevelItemCount() != count || list->topLevelItem(0) != first)
      throw std::runtime_error("the list was not made one row a press");
  }
  state.counters["stations"] = count;
  state.counters["us_a_station"] =
      1e6 * seconds / static_cast<double>(state.iterations()) / static_cast<double>(count);
}
BENCHMARK(BM_EntryDialogNext)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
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
