// Start-up: the help file, the two windows, the dialog before the results
// window, the results window after it on its third tab, "Выход" ending the
// run with status 0.
#include "ui/app/start_up.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/results/results_window.h"
#include "ui/route/route_dialog.h"
#include "ui_test_support.h"

using tch::ui::test::Child;
using tch::ui::test::Click;
using tch::ui::test::HelpRecorder;
using tch::ui::test::MessageRecorder;
using tch::ui::test::Watchdog;
using tch::ui::test::When;

namespace {

// The two windows of the running application; null outside RunApplication.
tch::ui::ResultsWindow* RunningResultsWindow() {
  return tch::ui::test::TopLevel<tch::ui::ResultsWindow>();
}
tch::ui::RouteDialog* RunningRouteDialog() {
  return tch::ui::test::TopLevel<tch::ui::RouteDialog>();
}

void Fill(const tch::Station*, tch::CalculationContext& context) {
  context.sheet.SetText(tch::Cell::kUnweightedNoise,
                        "21\xC2\xA0"
                        "430,00");
  context.sheet.SetText(tch::Cell::kPhaseJitter, "Ok");
}

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void dialogFirstThenResultsOnTheThirdTab();
  void dialogClosedByTheWindowSystem();
  void helpViewerShowsTheHelpPageAndExitStillEnds();
  void qtOwnTextsInRussian();
};

void StartUpTest::dialogFirstThenResultsOnTheThirdTab() {
  MessageRecorder messages;
  HelpRecorder help;
  bool hung = false;
  Watchdog(hung, 20000);
  bool dialogSeen = false;
  bool windowSeen = false;

  // The dialog comes up alone; the user enters a route of two stations.
  When([] { return RunningRouteDialog() != nullptr && RunningRouteDialog()->isVisible(); },
       [&] {
         dialogSeen = true;
         QVERIFY(RunningResultsWindow() != nullptr);
         QVERIFY(!RunningResultsWindow()->isVisible());
         QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(RunningRouteDialog()));
         QCOMPARE(tch::ui::HelpFile(), QStringLiteral("Помощь.hlp"));
         // Created and set up for the first station before it was shown.
         QVERIFY(!Child<QGroupBox>(RunningRouteDialog(), "RadioGroup1")->isEnabled());
         Click(Child<QPushButton>(RunningRouteDialog(), "Button3"));
         tch::ui::test::RouteDialogControls(RunningRouteDialog()).Next();
         Click(Child<QRadioButton>(RunningRouteDialog(), "RadioGroup1Item1"));
         QVERIFY(!RunningResultsWindow()->isVisible());
         tch::ui::test::RouteDialogControls(RunningRouteDialog()).Next();
       });
  // Then the results window, centred, on its third tab, filled.
  When([] { return RunningResultsWindow() != nullptr && RunningResultsWindow()->isVisible(); },
       [&] {
         windowSeen = true;
         QVERIFY(!RunningRouteDialog()->isVisible());
         QCOMPARE(Child<QTabWidget>(RunningResultsWindow(), "PageControl1")->currentIndex(), 2);
         QCOMPARE(RunningResultsWindow()->CellLabel(tch::Cell::kUnweightedNoise)->text(),
                  QStringLiteral("21\u00A0430,00"));
         QCOMPARE(RunningResultsWindow()->CellLabel(tch::Cell::kPhaseJitter)->text(),
                  QStringLiteral("Ok"));
         const QPoint desktopCentre =
             RunningResultsWindow()->screen()->availableGeometry().center();
         const QPoint windowCentre = RunningResultsWindow()->geometry().center();
         QVERIFY((desktopCentre - windowCentre).manhattanLength() <= 40);
         RunningResultsWindow()->activateWindow();
         QVERIFY(QTest::qWaitForWindowActive(RunningResultsWindow()));
         Click(tch::ui::test::ResultsHelpButton(RunningResultsWindow()));
         QTest::keyClick(RunningResultsWindow(), Qt::Key_F1);
         Click(tch::ui::test::ResultsExitButton(RunningResultsWindow()));  // "Выход"
       });

  tch::ui::StartUpOptions options;
  options.calculation = &Fill;
  // "Выход" ends the run without asking about the route entered.
  options.askAboutUnsavedRoute = false;
  const int status = tch::ui::RunApplication(options);

  QVERIFY(!hung);
  QVERIFY(dialogSeen);
  QVERIFY(windowSeen);
  QCOMPARE(status, 0);
  QVERIFY(RunningResultsWindow() == nullptr && RunningRouteDialog() == nullptr);
  QVERIFY(messages.messages.isEmpty());
  QCOMPARE(help.requests.size(), std::size_t{3});
  for (const auto& [file, context] : help.requests) {
    QCOMPARE(file, QStringLiteral("Помощь.hlp"));
    QCOMPARE(context, 1);
  }
}

void StartUpTest::dialogClosedByTheWindowSystem() {
  MessageRecorder messages;
  bool hung = false;
  Watchdog(hung, 20000);
  int runs = 0;
  bool windowSeen = false;
  When([] { return RunningRouteDialog() != nullptr && RunningRouteDialog()->isVisible(); },
       [&] {
         tch::ui::test::RouteDialogControls(RunningRouteDialog()).Next();
         RunningRouteDialog()->close();  // as the window system may do
       });
  When([] { return RunningResultsWindow() != nullptr && RunningResultsWindow()->isVisible(); },
       [&] {
         windowSeen = true;
         QCOMPARE(RunningResultsWindow()->CellLabel(tch::Cell::kUnweightedNoise)->text(),
                  QString());
         QCOMPARE(RunningResultsWindow()->CellLabel(tch::Cell::kResponseExcess1020)->text(),
                  QStringLiteral("0"));
         QCOMPARE(Child<QTabWidget>(RunningResultsWindow(), "PageControl1")->currentIndex(), 2);
         RunningResultsWindow()->close();  // the close box
       });
  tch::ui::StartUpOptions options;
  options.calculation = [&runs](const tch::Station*, tch::CalculationContext&) { ++runs; };
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(!hung);
  QVERIFY(windowSeen);
  QCOMPARE(runs, 0);
  QVERIFY(messages.messages.isEmpty());
}

void StartUpTest::helpViewerShowsTheHelpPageAndExitStillEnds() {
  MessageRecorder messages;
  bool hung = false;
  Watchdog(hung, 20000);
  QString pageText;
  QString title;
  bool viewerOwnedByDialog = false;
  When([] { return RunningRouteDialog() != nullptr && RunningRouteDialog()->isVisible(); },
       [&] {
         // From the modal dialog the help window opens as the dialog's own,
         // so that it takes input while the dialog waits.
         Click(Child<QPushButton>(RunningRouteDialog(), "Button3"));
         auto* viewer = Child<QTextBrowser>(RunningRouteDialog(), "HelpViewer");
         viewerOwnedByDialog = viewer != nullptr && viewer->isVisible() && viewer->isWindow();
         if (viewer != nullptr) viewer->close();
         tch::ui::test::RouteDialogControls(RunningRouteDialog()).Next();
         Click(Child<QRadioButton>(RunningRouteDialog(), "RadioGroup1Item1"));
         tch::ui::test::RouteDialogControls(RunningRouteDialog()).Next();
       });
  When([] { return RunningResultsWindow() != nullptr && RunningResultsWindow()->isVisible(); },
       [&] {
         Click(tch::ui::test::ResultsHelpButton(RunningResultsWindow()));
         QTextBrowser* viewer = nullptr;
         for (QWidget* window : QApplication::topLevelWidgets()) {
           if (window->objectName() == QLatin1String("HelpViewer") && window->isVisible()) {
             viewer = qobject_cast<QTextBrowser*>(window);
           }
         }
         QVERIFY(viewer != nullptr);
         title = viewer->windowTitle();
         pageText = viewer->toPlainText();
         // "Выход" ends the application with the help window still open.
         Click(tch::ui::test::ResultsExitButton(RunningResultsWindow()));
       });
  tch::ui::StartUpOptions options;
  options.calculation = [](const tch::Station*, tch::CalculationContext&) {};
  // "Выход" ends the run without asking about the route entered.
  options.askAboutUnsavedRoute = false;
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(!hung);
  QVERIFY(viewerOwnedByDialog);
  // The page covers the program, the route entry, the lists, the clauses and
  // the norm tables with the missing-table message.
  const char* topics[] = {"Ввод трассы", "Оконечная", "Транзитная", "Тип транзита",
                          "ПГ",          "Прием",     "Передача",   "Линейное оборудование",
                          "Длина, км",   "2.4",       "3.8",        "2.5",
                          "2.6",         "2.7",       "2.9",        "3.2",
                          "3.3",         "3.4",       "3.5",        "3.6",
                          "3.7",         "3.10",      "3.14",       "DATA",
                          "не найден!"};
  for (const char* topic : topics) {
    QVERIFY2(pageText.contains(QString::fromUtf8(topic)), topic);
  }
  QCOMPARE(title, QStringLiteral("Справка — Расчётные нормы"));
  // The page describes the program as it is: many routes a run, a new
  // route's entry cancelled by Escape, routes from files and the table
  // checked, the refusals and the lines under the table errors in Russian.
  const char* claims[] = {"сколько угодно трасс", "Esc",         "поле 6 (линия)",
                          "TCH_NORMS_DATA",       "--data-root", "таблицы позволяют рассчитать до"};
  for (const char* claim : claims) {
    QVERIFY2(pageText.contains(QString::fromUtf8(claim)), claim);
  }
  const char* outdated[] = {"Одним запуском программы рассчитывается одна трасса", "нельзя закрыть",
                            "не проверяет введённые значения"};
  for (const char* claim : outdated) {
    QVERIFY2(!pageText.contains(QString::fromUtf8(claim)), claim);
  }
  QVERIFY(messages.messages.isEmpty());
}

// The context menu of an edit field, Qt's own, reads Russian whatever the
// desktop's language.
void StartUpTest::qtOwnTextsInRussian() {
  MessageRecorder messages;
  bool hung = false;
  Watchdog(hung, 20000);
  QStringList actions;
  When([] { return RunningRouteDialog() != nullptr && RunningRouteDialog()->isVisible(); },
       [&] {
         const std::unique_ptr<QMenu> menu(
             Child<QLineEdit>(RunningRouteDialog(), "MaskEdit1")->createStandardContextMenu());
         for (const QAction* action : menu->actions()) {
           if (!action->isSeparator()) actions << action->text().section(u'\t', 0, 0);
         }
         RunningRouteDialog()->close();
       });
  When([] { return RunningResultsWindow() != nullptr && RunningResultsWindow()->isVisible(); },
       [] { RunningResultsWindow()->close(); });
  QCOMPARE(tch::ui::RunApplication(), 0);
  QVERIFY(!hung);
  QCOMPARE(actions, (QStringList{QStringLiteral("&Отменить действие"),
                                 QStringLiteral("&Повторить действие"), QStringLiteral("&Вырезать"),
                                 QStringLiteral("&Копировать"), QStringLiteral("В&ставить"),
                                 QStringLiteral("Удалить"), QStringLiteral("Выделить всё")}));
  QVERIFY(tch::ui::InstallRussianQtTexts());  // once: a second call adds nothing
  QVERIFY(messages.messages.isEmpty());
}

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
