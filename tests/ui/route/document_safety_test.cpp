// The user's data in the desktop application is never lost or replaced
// without a question: a new route abandoned by Escape keeps the route shown,
// a saved route keeps its file's own comments.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "norms/result_cells.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui_test_support.h"

using tch::ui::DocumentCommands;
using tch::ui::ResultsWindow;
using tch::ui::RouteDialog;
using tch::ui::test::Child;
using tch::ui::test::CountStations;
using tch::ui::test::kThreeStations;
using tch::ui::test::MessageRecorder;
using tch::ui::test::Path;
using tch::ui::test::Text;
using tch::ui::test::Visible;
using tch::ui::test::When;

namespace {

namespace fs = std::filesystem;

// A results window with the document commands over it, as start-up makes
// them, without the dialog at first show.
struct Desk {
  Desk(const fs::path& dataRoot, const QString& settingsFile)
      : startDialog(window.sheet(), dataRoot) {
    // Has to be emptied before show() at the end of this constructor, since the reaction belongs
    // to the showing of the window.
    window.setShowReaction({});
    tch::ui::InstallProtocolCommands(window);
    commands = tch::ui::InstallDocumentCommands(window, startDialog,
                                                {dataRoot, &CountStations, settingsFile});
    window.show();
  }
  // The name must be the object name of an action already installed below the window. For any
  // other name findChild gives null, and callers trigger the result directly.
  QAction* Action(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
  // Triggers the action before looking the window up, so the caller gets the protocol already
  // asked for by command. The result can be null; the test checks it before use.
  tch::ui::ProtocolWindow* Protocol() {
    Action("ProtocolAction")->trigger();
    return tch::ui::FindProtocolWindow(window);
  }

  // Declared before startDialog, whose initialiser calls window.sheet(). Members are built in
  // declaration order, so swapping the two would use a window that does not exist yet.
  ResultsWindow window;
  RouteDialog startDialog;
  // Set in the constructor body, once window and startDialog exist. Desk never deletes it.
  DocumentCommands* commands = nullptr;
};

// The table keeps ownership of the item. Calling setText on it changes the table's data and emits
// its change signals, which lets the tests type a value without opening an editor.
QTableWidgetItem* Measured(tch::ui::ProtocolWindow& protocol, tch::Cell cell) {
  return protocol.table()->item(protocol.RowOf(cell), tch::ui::ProtocolWindow::kMeasured);
}

// Runs `command`, answering the question about the measurements not saved
// with `answer`; whether it was asked.
bool AnswerMeasurementsQuestion(const std::function<void()>& command,
                                QMessageBox::StandardButton answer) {
  bool asked = false;
  // Registered before command() runs: the command waits for the answer to its question, so nothing
  // after the call could press the button.
  When([] { return Visible<QMessageBox>("UnsavedMeasurementsQuestion") != nullptr; },
       [&asked, answer] {
         asked = true;
         Visible<QMessageBox>("UnsavedMeasurementsQuestion")->button(answer)->click();
       });
  // Outlives the call: the watchdog may fire after it.
  static bool watchdog = false;
  // The static keeps its value from the last call, so it is cleared before every use.
  watchdog = false;
  tch::ui::test::Watchdog(watchdog, 10000);
  command();
  // Gives events queued by the command time to run before the outcome is read.
  QTest::qWait(50);
  // A run in which the watchdog fired counts as a failure even if the question was answered.
  return asked && !watchdog;
}

}  // namespace

// Each test builds its own data directory and Desk, so routes and measurements do not pass from
// one to the next. The settings file is the exception: all tests use the same path in one
// temporary directory, which is removed with this object.
class DocumentSafetyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    tch::ui::test::QuietPlatformNotes();
    // Sends the standard locations to Qt's test directories, away from the user's real ones. It
    // must happen before the first Desk is built.
    QStandardPaths::setTestModeEnabled(true);
    // Without the temporary directory SettingsFile() would name no usable place. A failure here
    // makes Qt Test skip the test functions.
    QVERIFY(settings.isValid());
  }
  void escapeAbandonsANewRouteAndKeepsTheRouteShown();
  void savingKeepsTheFileOwnComments();
  void typedMeasurementsAreAskedAboutBeforeTheyAreLost();
  void statusBarShowsTheRoute();

 private:
  QString SettingsFile() const { return settings.filePath(QStringLiteral("settings.ini")); }
  QTemporaryDir settings;
};

void DocumentSafetyTest::escapeAbandonsANewRouteAndKeepsTheRouteShown() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  data.Write("three.csv", kThreeStations);
  Desk desk(data.root(), SettingsFile());
  QVERIFY(desk.commands->OpenFile(Path(data.root() / "three.csv")));
  bool escaped = false;
  // The handler is set up first because triggering the action does not return until the dialog is
  // closed. A failed QVERIFY inside the lambda leaves only the lambda, so `escaped` stays false
  // and the check after the trigger stops the test itself.
  When([] { return Visible<RouteDialog>() != nullptr; },
       [&] {
         RouteDialog* dialog = Visible<RouteDialog>();
         QVERIFY(dialog->isCancellable());
         // The key goes to the number field, not to the dialog, so Escape has to work while the
         // user is typing there.
         QTest::keyClick(tch::ui::test::RouteDialogControls(dialog).number(), Qt::Key_Escape);
         escaped = true;
       });
  bool watchdog = false;
  tch::ui::test::Watchdog(watchdog, 10000);
  desk.window.findChild<QAction*>(QStringLiteral("NewRouteAction"))->trigger();
  QVERIFY(escaped);
  QVERIFY(!watchdog);
  QVERIFY(desk.window.isVisible());
  QVERIFY(Visible<RouteDialog>() == nullptr);
  // The route opened before is still the window's, unchanged.
  QCOMPARE(desk.window.windowTitle(), QStringLiteral("Расчётные нормы — three.csv[*]"));
  // windowTitle() returns the [*] placeholder as it is, whether or not there are changes, so the
  // modified state needs its own check.
  QVERIFY(!desk.window.isWindowModified());
  QCOMPARE(desk.commands->document().stations().size(), std::size_t{3});
  QCOMPARE(desk.window.CellLabel(tch::Cell::kPhaseJitter)->text(), QStringLiteral("3"));
  // The start-up dialog takes no Escape.
  QVERIFY(!desk.startDialog.isCancellable());
  QVERIFY(messages.messages.isEmpty());
}

void DocumentSafetyTest::savingKeepsTheFileOwnComments() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  // The second line has two spaces after its #, so the exact comparisons below also notice a
  // comment that was reformatted.
  const QString comments = QStringLiteral("# 3 станции, 2 простых участка\n#  сверено 12.03\n");
  data.Write("three.csv", (comments + QString::fromUtf8(kThreeStations)).toStdString());
  Desk desk(data.root(), SettingsFile());
  const fs::path file = data.root() / "three.csv";
  QVERIFY(desk.commands->OpenFile(Path(file)));
  desk.window.findChild<QAction*>(QStringLiteral("SaveAction"))->trigger();
  QCOMPARE(Text(file), comments + QString::fromUtf8(kThreeStations));
  // Saved as another file, the comments go with the route; opened again it
  // is the same route.
  const fs::path copy = data.root() / "copy.csv";
  QVERIFY(desk.commands->SaveTo(Path(copy)));
  QCOMPARE(Text(copy), comments + QString::fromUtf8(kThreeStations));
  // A copy, not a reference: opening the next file replaces the document's stations, and the old
  // ones are needed for the comparison and for Replace below.
  const std::vector<tch::StationEntry> before = desk.commands->document().stations();
  QVERIFY(desk.commands->OpenFile(Path(copy)));
  QVERIFY(tch::ui::SameStations(desk.commands->document().stations(), before));
  // A route typed in has none: the header line.
  desk.commands->document().Replace(before, {}, true);
  const fs::path typed = data.root() / "typed.csv";
  QVERIFY(desk.commands->SaveTo(Path(typed)));
  // The header must be followed at once by the first station, so comments left from the file
  // opened before would fail here.
  QVERIFY(Text(typed).startsWith(
      QStringLiteral("# number;kind;transit;receive;transmit;line;length\n21153;")));
  QVERIFY(messages.messages.isEmpty());
}

// Tries the ways to lose typed values one after another on a single desk, so the order matters.
// The value 1234 is typed once and must survive four cancelled commands before closing the window
// saves it. The last part starts from loaded values and discards an edit.
void DocumentSafetyTest::typedMeasurementsAreAskedAboutBeforeTheyAreLost() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  data.Write("three.csv", kThreeStations);
  // The same stations as three.csv, so only the file path tells which of the two routes is open.
  data.Write("other.csv", kThreeStations);
  data.Write("loaded.txt", "2.5;2300\n");
  Desk desk(data.root(), SettingsFile());
  QVERIFY(desk.commands->OpenFile(Path(data.root() / "three.csv")));
  tch::ui::ProtocolWindow* protocol = desk.Protocol();
  QVERIFY(protocol != nullptr);
  QVERIFY(!protocol->isWindowModified());
  Measured(*protocol, tch::Cell::kPsophometricNoise)->setText(QStringLiteral("1234"));
  QVERIFY(protocol->isWindowModified());
  QVERIFY(protocol->windowTitle().endsWith(QStringLiteral("[*]")));

  // Ctrl+Q: the question; "Отмена" keeps the program and the value.
  QVERIFY(AnswerMeasurementsQuestion([&] { desk.window.quitAction()->trigger(); },
                                     QMessageBox::Cancel));
  QVERIFY(desk.window.isVisible());
  // "Загрузить измерения…": asked first; "Отмена" opens no file dialog.
  bool fileDialog = false;
  bool loading = true;
  // Clearing `loading` also makes the condition true, which ends the wait when no dialog came.
  // Otherwise this handler would still be waiting when the close box opens its own file dialog,
  // and would reject it.
  When([&loading] { return !loading || Visible<QFileDialog>() != nullptr; },
       [&fileDialog, &loading] {
         if (!loading) return;
         fileDialog = true;
         Visible<QFileDialog>()->reject();
       });
  QVERIFY(AnswerMeasurementsQuestion(
      [&] { Child<QPushButton>(protocol, "LoadMeasurementsButton")->click(); },
      QMessageBox::Cancel));
  loading = false;
  // Time for the waiting handler to see the cleared flag and finish before the next step.
  QTest::qWait(30);
  QVERIFY(!fileDialog);
  // "Открыть…": "Отмена" keeps the route shown.
  desk.commands->setFileChooser([&](bool) { return Path(data.root() / "other.csv"); });
  QVERIFY(AnswerMeasurementsQuestion([&] { desk.Action("OpenAction")->trigger(); },
                                     QMessageBox::Cancel));
  QCOMPARE(desk.commands->document().filePath(), Path(data.root() / "three.csv"));
  QCOMPARE(Measured(*protocol, tch::Cell::kPsophometricNoise)->text(), QStringLiteral("1234"));
  // "Новая трасса": asked too.
  bool newRoute = true;
  bool routeDialog = false;
  When([&newRoute] { return !newRoute || Visible<RouteDialog>() != nullptr; },
       [&newRoute, &routeDialog] {
         // As with `loading` above: the handler was released by the flag, not by a dialog, so
         // there is nothing to reject.
         if (!newRoute) return;
         routeDialog = true;
         Visible<RouteDialog>()->reject();
       });
  QVERIFY(AnswerMeasurementsQuestion([&] { desk.Action("NewRouteAction")->trigger(); },
                                     QMessageBox::Cancel));
  newRoute = false;
  QTest::qWait(30);
  QVERIFY(!routeDialog);
  QCOMPARE(Measured(*protocol, tch::Cell::kPsophometricNoise)->text(), QStringLiteral("1234"));
  // The close box: "Сохранить" asks for the file, saves, and the window
  // closes.
  const fs::path saved = data.root() / "замеры.txt";
  // Answers the second dialog of the close: the question's Save button leads to this one. The
  // field name is that of Qt's own file dialog, so a native dialog would not be found this way.
  When([] { return Visible<QFileDialog>() != nullptr; },
       [&saved] {
         QFileDialog* dialog = Visible<QFileDialog>();
         auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
         name->setText(Path(saved));
         QTest::keyClick(name, Qt::Key_Return);
       });
  QVERIFY(AnswerMeasurementsQuestion([&] { desk.window.close(); }, QMessageBox::Save));
  QVERIFY(!desk.window.isVisible());
  // Closing only hides the window here. It is a member of Desk, so `protocol` can still be used
  // for the rest of the test.
  QVERIFY(!protocol->isWindowModified());
  QVERIFY2(Text(saved).contains(QStringLiteral("1234")), qPrintable(Text(saved)));

  // Loaded values count as saved; another route opened after "Не сохранять"
  // starts an empty protocol.
  QCOMPARE(protocol->LoadFile(Path(data.root() / "loaded.txt")), std::nullopt);
  QVERIFY(!protocol->isWindowModified());
  // One edit after loading makes the protocol modified again; without it the next command would
  // have nothing to ask about.
  Measured(*protocol, tch::Cell::kCrosstalkProtection)->setText(QStringLiteral("50"));
  // The file chooser set earlier is still in place and answers other.csv.
  QVERIFY(AnswerMeasurementsQuestion([&] { desk.Action("OpenAction")->trigger(); },
                                     QMessageBox::Discard));
  QCOMPARE(desk.commands->document().filePath(), Path(data.root() / "other.csv"));
  QCOMPARE(Measured(*protocol, tch::Cell::kCrosstalkProtection)->text(), QString());
  QCOMPARE(Measured(*protocol, tch::Cell::kPsophometricNoise)->text(), QString());
  QVERIFY(!protocol->isWindowModified());
  QVERIFY(messages.messages.isEmpty());
}

void DocumentSafetyTest::statusBarShowsTheRoute() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  // ТЧ points at the first, third, sixth, eighth and last station: four
  // simple sections; 2 360 km.
  data.Write("трасса10.csv",
             "21150;Оконечная;ТЧ;;СИП-60;К-60;300\n"
             "21151;Транзитная;ПГ;;;К-60;250\n"
             "21152;Транзитная;ТЧ;СИП-60;СИП-60;К-60;260\n"
             "21153;Транзитная;ВГ;;;К-60;270\n"
             "21154;Транзитная;ПГ;;;К-60;280\n"
             "21155;Транзитная;ТЧ;СИП-60;СИП-60;К-60;240\n"
             "21156;Транзитная;ПГ;;;К-60;260\n"
             "21157;Транзитная;ТЧ;СИП-60;СИП-60;К-60;250\n"
             "21158;Транзитная;ПГ;;;К-60;250\n"
             "21159;Оконечная;ТЧ;СИП-60;;;0\n");
  Desk desk(data.root(), SettingsFile());
  QCOMPARE(desk.window.routeSummary(), QString());
  QVERIFY(desk.commands->OpenFile(Path(data.root() / "трасса10.csv")));
  // The lengths add up to 2360, shown with a no-break space between the thousands and the rest.
  QCOMPARE(desk.window.routeSummary(),
           QStringLiteral("Станций: 10 · простых участков: 4 · 2\u00A0360 км · трасса10.csv"));
  QVERIFY(desk.window.statusBar()->isVisible());
  // Under the client area, which keeps its size and places.
  QCOMPARE(desk.window.clientArea()->size(), QSize(649, 362));
  // QRect::bottom() is the last row inside the rectangle, one less than top plus height, so a bar
  // directly below the area passes.
  QVERIFY(desk.window.statusBar()->geometry().top() >=
          desk.window.clientArea()->geometry().bottom());
  QCOMPARE(Child<QPushButton>(&desk.window, "Button1")->geometry(), QRect(264, 328, 80, 25));
  // A route typed in names no file.
  desk.commands->document().Replace(
      {desk.commands->document().stations().front(), desk.commands->document().stations().back()},
      {}, true);
  // Only the two ends are left: 300 km from the first plus 0 from the last, and two ТЧ points
  // bound one section.
  QCOMPARE(desk.window.routeSummary(), QStringLiteral("Станций: 2 · простых участков: 1 · 300 км"));
  QVERIFY(messages.messages.isEmpty());
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_MAIN(DocumentSafetyTest)
#include "document_safety_test.moc"
