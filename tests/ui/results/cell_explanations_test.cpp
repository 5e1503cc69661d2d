// The explanations on the result cells: the route dialog's run records into
// the trace the window keeps, every computed cell has a tool tip, and a
// double-click opens the clause's explanation (for 2.5 with the table and the
// bars of the contributions).
#include "ui/results/cell_explanations.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "norms/calculators.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"
#include "ui/results/explanation_window.h"
#include "ui/results/results_window.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/sheet_commands.h"
#include "ui/sheet/sheet_source.h"
#include "ui_test_support.h"

using namespace tch::ui;
using namespace tch::ui::test;

class CellExplanationsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QuietPlatformNotes(); }
  void dialogRunExplainsEveryCell();
  void openedRouteFileExplainsItsCells();
};

namespace {

QLabel* CellLabel(const ResultsWindow& window, tch::Cell cell) {
  return window.CellLabel(QString::fromStdString(std::string(tch::ControlName(cell))));
}

// Saves `widget` as PNG under $TCH_EXPLANATION_SHOTS when it is set, for a
// look at the window.
void MaybeSave(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("TCH_EXPLANATION_SHOTS");
  if (dir.isEmpty()) return;
  QTest::qWait(100);
  widget->grab().save(dir + '/' + name);
}

// A results window with its cells' explanations and its sheet source over
// the route entry dialog, as start-up wires them.
struct ExplainedWindow {
  explicit ExplainedWindow(const std::filesystem::path& dataRoot)
      : dialog(window.sheet(), dataRoot) {
    window.setShowReaction([] {});
    InstallCellExplanations(window);
    source = &InstallSheetCommands(window, {dataRoot, tch::DataRootSource::Option});
    explanations = window.findChild<CellExplanations*>(QStringLiteral("cellExplanations"));
  }
  ResultsWindow window;
  RouteDialog dialog;
  SheetSource* source = nullptr;
  CellExplanations* explanations = nullptr;
};

}  // namespace

void CellExplanationsTest::dialogRunExplainsEveryCell() {
  tch::test::TempDataDir data;
  tch::test::WriteMixedRouteTables(data);
  MessageRecorder messages;
  ExplainedWindow explained(data.root());
  ResultsWindow& window = explained.window;
  RouteDialog& dialog = explained.dialog;
  CellExplanations* explanations = explained.explanations;
  QVERIFY(explanations != nullptr);
  // The dialog's run is the standard sequence over the mixed route, whatever
  // was entered, recorded by the sheet source; each run notes whether it
  // carried a trace.
  std::vector<bool> traced;
  dialog.setCalculation(
      explained.source->Recording([&traced](const tch::Station*, tch::CalculationContext& context) {
        traced.push_back(context.trace != nullptr);
        tch::Route route;
        tch::test::FillRoute(route, tch::test::MixedRoute());
        tch::RunNormCalculators(route.head(), context);
      }));
  window.show();
  dialog.show();
  QPushButton* next = tch::ui::test::RouteDialogControls(&dialog).nextButton();
  next->click();
  dialog.setStationKind(tch::ui::StationKind::kTerminal);
  next->click();
  QCOMPARE(messages.messages, QStringList{});
  QVERIFY(!dialog.isVisible());
  // The run computed the cells without a trace; nothing is explained yet.
  QCOMPARE(traced, std::vector<bool>{false});
  QVERIFY(!explained.source->explained());

  // Every computed cell has its tool tip: the first asked runs the
  // calculators again with the trace, once.
  for (tch::Cell cell : tch::ResultCells()) {
    const QString tip = CellToolTip(explanations->trace(), cell);
    QVERIFY2(tip.endsWith(QStringLiteral("(двойной щелчок — как получено)")),
             tch::ControlName(cell).data());
    QVERIFY2(tip.size() > 40, tch::ControlName(cell).data());
  }
  QCOMPARE(CellToolTip(explanations->trace(), tch::Cell::kCrosstalkProtection),
           QStringLiteral("55 − 10·lg 3 = 50,23\n(двойной щелчок — как получено)"));
  QCOMPARE(traced, (std::vector<bool>{false, true}));
  QLabel* crosstalk = CellLabel(window, tch::Cell::kCrosstalkProtection);
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), crosstalk->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(crosstalk, &help);
  QCOMPARE(QToolTip::text(),
           QStringLiteral("55 − 10·lg 3 = 50,23\n(двойной щелчок — как получено)"));

  // Double-click on the clause 2.5 cell: its explanation with the table of
  // contributions by station and section.
  window.tabs()->setCurrentIndex(1);
  QLabel* noise = CellLabel(window, tch::Cell::kPsophometricNoise);
  QTest::mouseDClick(noise, Qt::LeftButton);
  auto* shown = window.findChild<ExplanationWindow*>(QStringLiteral("explanationWindow"));
  QVERIFY(shown != nullptr);
  QCOMPARE(shown->windowTitle(), QStringLiteral("Как получено — п. 2.5"));
  auto* table = shown->findChild<QTableWidget*>(QStringLiteral("contributionTable"));
  QVERIFY(table != nullptr);
  const auto byPlace = explanations->trace().Find(tch::Clause::k2_5)->ContributionsByPlace();
  QCOMPARE(table->rowCount(), static_cast<int>(byPlace.size()));
  QCOMPARE(table->item(0, 0)->text(), QStringLiteral("участок 1–2"));
  QCOMPARE(table->item(0, 1)->text(), QStringLiteral("200,00"));
  QCOMPARE(table->item(0, 2)->text(), QStringLiteral("5,2"));  // 200 of 3830
  QVERIFY(shown->findChild<ContributionChart*>(QStringLiteral("contributionChart")) != nullptr);
  const QString text =
      shown->findChild<QPlainTextEdit*>(QStringLiteral("explanationText"))->toPlainText();
  QVERIFY(text.contains(QStringLiteral("DATA\\Psof_M_Shum\\P1T15a.TXT, строка 14, поле 1")));
  MaybeSave(shown, QStringLiteral("explanation_2_5.png"));
  shown->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.findChild<ExplanationWindow*>() == nullptr);

  // A clause without contributions: the text alone.
  window.tabs()->setCurrentIndex(0);
  QVERIFY(explanations->OpenExplanation(tch::Cell::kResponseExcess300));
  auto* response = window.findChild<ExplanationWindow*>(QStringLiteral("explanationWindow"));
  QVERIFY(response != nullptr);
  QVERIFY(response->findChild<QTableWidget*>() == nullptr);
  MaybeSave(response, QStringLiteral("explanation_2_4.png"));
}

// A route opened from a file explains its cells as one typed into the dialog
// does: the tool tips follow the opened route, not the run before it.
void CellExplanationsTest::openedRouteFileExplainsItsCells() {
  tch::test::TempDataDir data;
  tch::test::WriteMixedRouteTables(data);
  data.Write("mixed.csv", tch::test::MixedRouteFile());
  const std::filesystem::path file = data.root() / "mixed.csv";
  MessageRecorder messages;
  ExplainedWindow explained(data.root());
  CellExplanations* explanations = explained.explanations;
  QVERIFY(explanations != nullptr);
  tch::ui::DocumentCommands* commands = tch::ui::InstallDocumentCommands(
      explained.window, explained.dialog,
      {data.root(), explained.source->Recording(&tch::RunNormCalculators),
       QString::fromStdString((data.root() / "s.ini").string())});
  QVERIFY(explanations->trace().Find(tch::Clause::k2_7) == nullptr);
  QVERIFY(commands->OpenFile(QString::fromStdString(file.string())));
  QCOMPARE(messages.messages, QStringList{});
  // The norm table of "К-60" edited after the run: the explanation, recorded
  // now, still tells the figures shown, from the tables as the run read them.
  data.Write("DATA/Psof_M_Shum/P1T14.TXT",
             tch::test::TableLines(13, "1;") + "7;\r\n" + tch::test::TableLines(18, "1;"));
  QCOMPARE(CellToolTip(explanations->trace(), tch::Cell::kCrosstalkProtection),
           QStringLiteral("55 − 10·lg 3 = 50,23\n(двойной щелчок — как получено)"));
  const QString noise = CellToolTip(explanations->trace(), tch::Cell::kPsophometricNoise);
  QVERIFY2(noise.startsWith(QStringLiteral("Σ длина·пВтОп/км + надбавки = 100·2,00 + 200·2,00 + ")),
           qPrintable(noise));
  QVERIFY2(noise.contains(QStringLiteral(" = 3") + QChar(0x00A0) + QStringLiteral("830,00\n")),
           qPrintable(noise));
}

QTEST_MAIN(CellExplanationsTest)
#include "cell_explanations_test.moc"
