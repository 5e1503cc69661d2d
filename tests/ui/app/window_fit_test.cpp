// Every window opens within the screen's available area, on small screens
// at a scale too (1366×768 at 1.25, 1600×1000 at 2, the offscreen
// platform's screens of tests/ui/screens), and every control of the route
// entry dialog can be reached; at scale 1 the dialog keeps its size.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "norms/explanation.h"
#include "norms/result_cells.h"
#include "support/fixtures.h"
#include "ui/app/help_viewer.h"
#include "ui/app/screen_fit.h"
#include "ui/results/explanation_window.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/results/table_check_window.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/sheet_commands.h"
#include "ui_test_support.h"

using tch::ui::ResultsWindow;
using tch::ui::RouteDialog;
using tch::ui::test::Child;
using tch::ui::test::MessageRecorder;

namespace {

// Logical pixels of the screen the window is on now, less what the system reserves there, such as
// a panel.
QRect Available(const QWidget& window) { return window.screen()->availableGeometry(); }

// Whether the window, frame included, lies within its screen's available
// area; says where when it does not.
bool OnScreen(const QWidget& window, QByteArray& where) {
  const QRect frame = window.frameGeometry();
  const QRect available = Available(window);
  where = window.objectName().toUtf8() + " at " + QByteArray::number(frame.x()) + "," +
          QByteArray::number(frame.y()) + " " + QByteArray::number(frame.width()) + "x" +
          QByteArray::number(frame.height()) + " on " + QByteArray::number(available.width()) +
          "x" + QByteArray::number(available.height());
  // Edges may touch: a frame exactly as large as the available area still counts as inside.
  return available.contains(frame);
}

// A macro rather than a function, because QVERIFY2 leaves the function it stands in: expanded
// here, a failure ends the test itself. The braces give each use its own message variable, so one
// test can use it repeatedly.
#define QVERIFY_ON_SCREEN(window)                           \
  do {                                                      \
    QByteArray where;                                       \
    QVERIFY2(OnScreen((window), where), where.constData()); \
  } while (false)

// The first station entered, so that every control is enabled.
void ChooseItemAndGoOn(tch::ui::test::ShownRouteDialog& d) {
  tch::ui::test::ChooseItem(d.transmitList(), 1);
  d.Next();
}

// Separates the two expectations for the route dialog: full size at ratio 1, shrunk with a scroll
// bar above it.
bool Scaled() { return QGuiApplication::primaryScreen()->devicePixelRatio() > 1.0; }

}  // namespace

class WindowFitTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the tests. KeepWindowsOnScreen has to be in force before the first window is
  // shown, and the test mode turns standard paths away from the user's own settings and data.
  void initTestCase() {
    tch::ui::test::QuietPlatformNotes();
    QStandardPaths::setTestModeEnabled(true);
    tch::ui::KeepWindowsOnScreen();
  }
  void fitWithinCutsAndMoves();
  void routeDialogFitsAndEveryControlCanBeReached();
  void everyWindowOpensWithinTheScreen();
};

void WindowFitTest::fitWithinCutsAndMoves() {
  // The room spans x from 0 to 800 and y from 24 to 500; its top is not 0, so a result placed from
  // the screen's origin would fail.
  const QRect room(0, 24, 800, 476);
  QCOMPARE(tch::ui::FitWithin(QRect(10, 30, 400, 300), room), QRect(10, 30, 400, 300));
  QCOMPARE(tch::ui::FitWithin(QRect(-50, 0, 400, 300), room), QRect(0, 24, 400, 300));
  // Too far right and down, yet small enough: 800 - 400 gives x 400, 500 - 300 gives y 200, and
  // the size stays.
  QCOMPARE(tch::ui::FitWithin(QRect(600, 400, 400, 300), room), QRect(400, 200, 400, 300));
  // Larger than the room both ways: cut to 800 by 476, which leaves only the room's own corner as
  // its place.
  QCOMPARE(tch::ui::FitWithin(QRect(100, 100, 900, 860), room), QRect(0, 24, 800, 476));
}

void WindowFitTest::routeDialogFitsAndEveryControlCanBeReached() {
  MessageRecorder messages;
  tch::ui::test::ShownRouteDialog d;
  QVERIFY_ON_SCREEN(d.form);
  auto* scroll = Child<QScrollArea>(&d.form, "RouteDialogScroll");
  QVERIFY(scroll != nullptr);
  if (!Scaled()) {
    // Scale 1: the dialog as laid out, nothing to scroll.
    QCOMPARE(d.form.size(), QSize(543, 630));
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    return;
  }
  // Taller than the screen: the page scrolls, and Tab brings each control
  // into view, the buttons at the foot included.
  QVERIFY(d.form.height() < 630);
  QVERIFY(scroll->verticalScrollBar()->isVisible());
  // Disabled controls are skipped by Tab, so the station is entered before the walk starts.
  ChooseItemAndGoOn(d);
  d.number()->setFocus(Qt::TabFocusReason);
  QStringList reached;
  // Each turn records the focused control before Tab moves on, so the starting field counts too.
  for (int i = 0; i < 12; ++i) {
    QWidget* focus = QApplication::focusWidget();
    // Focus may sit on an unnamed inner widget; the nearest named ancestor stands for it in the
    // list.
    QWidget* named = focus;
    while (named != nullptr && named->objectName().isEmpty()) named = named->parentWidget();
    // In the dialog's coordinates, a control still scrolled out of view lies wholly or partly
    // outside the dialog's rectangle and is not recorded.
    const QRect shown(focus->mapTo(&d.form, QPoint(0, 0)), focus->size());
    if (d.form.rect().contains(shown)) reached << named->objectName();
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  for (const char* name : {"MaskEdit1", "ComboBox4", "CSpinEdit1", "Button1", "Button2", "Button3"})
    QVERIFY2(reached.contains(QLatin1String(name)), name);
  QVERIFY(messages.messages.isEmpty());
}

void WindowFitTest::everyWindowOpensWithinTheScreen() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  QTemporaryDir settings;
  ResultsWindow window;
  // Works on the results window's sheet, so it is declared after that window and destroyed before
  // it.
  RouteDialog startDialog(window.sheet(), data.root());
  window.setShowReaction({});
  const tch::DataRoot root{data.root(), tch::DataRootSource::Option};
  tch::ui::InstallTableCheckCommand(window, root);
  tch::ui::InstallProtocolCommands(window);
  // Installed before the document commands, which take their recording from the returned source.
  tch::ui::SheetSource& sheets = tch::ui::InstallSheetCommands(window, root);
  tch::ui::InstallDocumentCommands(
      window, startDialog,
      {data.root(), sheets.Recording({}), settings.filePath(QStringLiteral("settings.ini"))});
  window.show();
  // Frame and position are settled only once the window system has shown the window, so nothing is
  // measured earlier.
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY_ON_SCREEN(window);
  QCOMPARE(window.clientArea()->size(), QSize(649, 362));

  const auto action = [&](const char* name) {
    window.findChild<QAction*>(QLatin1String(name))->trigger();
  };
  action("ProtocolAction");
  QWidget* protocol = tch::ui::FindProtocolWindow(window);
  QVERIFY(protocol != nullptr && protocol->isVisible());
  QVERIFY_ON_SCREEN(*protocol);
  action("PlotsAction");
  auto* plots = window.findChild<QWidget*>(QStringLiteral("PlotsWindow"));
  QVERIFY(plots != nullptr && plots->isVisible());
  QVERIFY_ON_SCREEN(*plots);
  action("CheckTablesAction");
  auto* tables = window.findChild<QWidget*>(QStringLiteral("TableCheckWindow"));
  QVERIFY(tables != nullptr && tables->isVisible());
  QVERIFY_ON_SCREEN(*tables);
  tch::ClauseExplanation explanation;
  // An empty explanation is enough to check placement. Declared after its parent window, it is
  // destroyed first and so is not deleted twice.
  tch::ui::ExplanationWindow explained(explanation, tch::Clause::k2_5, &window);
  explained.show();
  QVERIFY_ON_SCREEN(explained);
  tch::ui::ShowHelpViewer(QStringLiteral("Помощь.hlp"), 1);
  QWidget* help = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("HelpViewer") && w->isVisible()) help = w;
  QVERIFY(help != nullptr);
  QVERIFY_ON_SCREEN(*help);
  help->close();
}

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
