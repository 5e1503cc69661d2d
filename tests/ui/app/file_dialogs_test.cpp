// The file dialogs of the desktop application: every save and export dialog
// gives a name typed without an extension its extension before it asks about
// replacing the file, and asks; the dialogs open in the route file's folder
// (else the last folder used) and propose the route's own name; the recent
// routes tell two files of the same name apart.

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/files.h"
#include "support/fixtures.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/sheet_commands.h"
#include "ui_test_support.h"

using tch::ui::DocumentCommands;
using tch::ui::ResultsWindow;
using tch::ui::RouteDialog;
using tch::ui::test::Child;
using tch::ui::test::Click;
using tch::ui::test::CountStations;
using tch::ui::test::kThreeStations;
using tch::ui::test::MessageRecorder;
using tch::ui::test::Path;
using tch::ui::test::Visible;
using tch::ui::test::When;

using tch::test::ReadBytes;

namespace {

namespace fs = std::filesystem;

// The results window with its commands as start-up installs them.
struct Desk {
  // Members are built in the order of their declaration, so `window` is ready when `startDialog`
  // asks for its sheet. The body has an order too: the sheet commands come before the document
  // commands, which need the SheetSource to wrap CountStations.
  Desk(const fs::path& dataRoot, const QString& settingsFile)
      : startDialog(window.sheet(), dataRoot) {
    window.setShowReaction({});
    tch::ui::InstallProtocolCommands(window);
    tch::ui::SheetSource& sheets =
        tch::ui::InstallSheetCommands(window, {dataRoot, tch::DataRootSource::Option});
    commands = tch::ui::InstallDocumentCommands(
        window, startDialog, {dataRoot, sheets.Recording(&CountStations), settingsFile});
    window.show();
  }
  QAction* Action(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
  // Triggers the action before the lookup, so the window is there to be found; callers need not
  // open it themselves.
  tch::ui::ProtocolWindow* Protocol() {
    Action("ProtocolAction")->trigger();
    return window.findChild<tch::ui::ProtocolWindow*>();
  }

  // Has to stay above `startDialog`, which is constructed from its sheet and must be destroyed
  // before it.
  ResultsWindow window;
  RouteDialog startDialog;
  DocumentCommands* commands = nullptr;
};

// What a save dialog showed, and the question it asked.
struct Seen {
  QString folder;
  QString proposed;
  // Stays empty when the dialog closed without asking, and is overwritten with a note when the
  // wait ran out.
  QString question;
  // Ends the wait in AnswerSaveDialog, so each way of finishing with the dialog has to set it.
  bool dialogClosed = false;
};

// Answers the save dialog that `open` brings up: notes its folder and the
// name it proposes, then closes it when `typed` is null, else types `typed`
// and presses Enter; answers the question
// about replacing the file with "No" (the dialog stays) and then closes the
// dialog.
Seen AnswerSaveDialog(const std::function<void()>& open, const QString& typed) {
  Seen seen;
  // Only armed here: the dialog doesn't exist until `open` runs at the end, and `open` may block
  // in it, so all the steps are queued beforehand as conditions with an action.
  When([] { return Visible<QFileDialog>() != nullptr; },
       [&seen, typed] {
         QFileDialog* dialog = Visible<QFileDialog>();
         seen.folder = dialog->directory().absolutePath();
         auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
         seen.proposed = name->text();
         // Null and empty differ here: QString() means "look and cancel", while an empty but
         // non-null text would be typed in.
         if (typed.isNull()) {  // only looked at
           dialog->reject();
           seen.dialogClosed = true;
           return;
         }
         // Armed before Enter is pressed, because the question opens inside the key press and
         // blocks it until answered.
         When([] { return Visible<QMessageBox>() != nullptr; },
              [&seen] {
                QMessageBox* box = Visible<QMessageBox>();
                seen.question = box->text();
                // A box without a "No" button, such as a plain notice, is dismissed instead, so an
                // unexpected box can't stall the test and its text is still noted.
                box->button(QMessageBox::No) != nullptr ? box->button(QMessageBox::No)->click()
                                                        : box->reject();
                // The file dialog waits beneath the question, so it is closed only after the box
                // has gone. After "No" it is normally still open; if it isn't, there is nothing to
                // reject.
                When([] { return Visible<QMessageBox>() == nullptr; },
                     [&seen] {
                       if (QFileDialog* still = Visible<QFileDialog>()) still->reject();
                       seen.dialogClosed = true;
                     });
              });
         name->setText(typed);
         QTest::keyClick(name, Qt::Key_Return);
         // No question: the dialog took the name and closed.
         When([] { return Visible<QFileDialog>() == nullptr; },
              [&seen] { seen.dialogClosed = true; });
       });
  // Outlives the call: the watchdog may fire after it.
  static bool watchdog = false;
  // A static keeps its value between calls, so a timeout in one dialog would otherwise count
  // against the next.
  watchdog = false;
  // 15 seconds against the 20 of the wait below, so the watchdog's turn comes first.
  tch::ui::test::Watchdog(watchdog, 15000);
  open();
  // Keeps the event loop running in case `open` returns before the queued steps have finished; the
  // locals they refer to must not go out of scope earlier.
  const bool done = QTest::qWaitFor([&] { return seen.dialogClosed || watchdog; }, 20000);
  if (!done || watchdog) seen.question = QStringLiteral("(the dialog hung)");
  return seen;
}

}  // namespace

// Opens the application's real save dialogs on a Desk and looks at what they propose and ask.
// AnswerSaveDialog plays the user and hands back a Seen, which the tests compare with the files in
// a temporary data folder. The settings file is the state shared between Desks: it is new for each
// test, and two Desks in one test that use it stand for two runs of the program.
class FileDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    tch::ui::test::QuietPlatformNotes();
    QStandardPaths::setTestModeEnabled(true);
  }
  // Qt Test calls this before each test function and each data row. The new folder replaces the
  // old one, so the recent files and last folder of one row can't reach the next.
  void init() {
    settings = std::make_unique<QTemporaryDir>();
    QVERIFY(settings->isValid());
  }
  void everySaveDialogAddsTheExtensionThenAsksBeforeReplacing_data();
  void everySaveDialogAddsTheExtensionThenAsksBeforeReplacing();
  void aRouteTypedInOpensTheLastFolderUsed();
  void recentRoutesOfTheSameNameShowTheirFolders();

 private:
  // The same path throughout one test, which is how a second Desk finds what the first one stored.
  QString SettingsFile() const { return settings->filePath(QStringLiteral("settings.ini")); }
  std::unique_ptr<QTemporaryDir> settings;
};

// `proposed` is the name the dialog should offer for the opened трасса10.csv, with a suffix for
// measurements and protocol. `existing` is the file already in the folder, whose name is then
// typed without its extension.
void FileDialogsTest::everySaveDialogAddsTheExtensionThenAsksBeforeReplacing_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("proposed");
  QTest::addColumn<QString>("existing");
  QTest::newRow("export") << "ExportAction"
                          << "трасса10.pdf"
                          << "трасса10.pdf";
  QTest::newRow("route") << "SaveAsAction"
                         << "трасса10.csv"
                         << "трасса10.csv";
  QTest::newRow("measurements") << "SaveMeasurementsButton"
                                << "трасса10_измерения.txt"
                                << "замеры.txt";
  QTest::newRow("protocol") << "SaveProtocolButton"
                            << "трасса10_протокол.pdf"
                            << "протокол.pdf";
}

void FileDialogsTest::everySaveDialogAddsTheExtensionThenAsksBeforeReplacing() {
  QFETCH(QString, command);
  QFETCH(QString, proposed);
  QFETCH(QString, existing);
  MessageRecorder messages;
  tch::test::TempDataDir data;
  fs::create_directories(data.root() / "трассы");
  data.Write("трассы/трасса10.csv", kThreeStations);
  const fs::path folder = data.root() / "трассы";
  const fs::path file = folder / existing.toStdString();
  // Saving the route aims at the very file that was opened. Writing the placeholder text there
  // would destroy the route before it could be read.
  const bool isRoute = command == QLatin1String("SaveAsAction");
  if (!isRoute) data.Write("трассы/" + existing.toStdString(), "the user's own file\n");
  Desk desk(data.root(), SettingsFile());
  QVERIFY(desk.commands->OpenFile(Path(folder / "трасса10.csv")));
  // Taken after the route is opened and before the dialog, so a difference later can come only
  // from the save.
  const std::string before = ReadBytes(file);

  // The name typed without its extension.
  const QString typed = QFileInfo(existing).completeBaseName();
  const Seen seen = AnswerSaveDialog(
      [&] {
        // The table mixes two kinds of command: names ending in "Action" are actions of the
        // results window, the others are buttons in the protocol window, which has to be brought
        // up first.
        if (command.endsWith(QLatin1String("Action"))) {
          desk.Action(qPrintable(command))->trigger();
        } else {
          tch::ui::ProtocolWindow* protocol = desk.Protocol();
          Click(Child<QPushButton>(protocol, qPrintable(command)));
        }
      },
      typed);
  // The order of steps shows in this text: "замеры" was typed, and a question naming "замеры.txt"
  // means the extension was added before the check for an existing file.
  QVERIFY2(seen.question.contains(existing), qPrintable(seen.question));
  QCOMPARE(ReadBytes(file), before);  // not replaced
  QCOMPARE(seen.folder, QFileInfo(Path(folder)).absoluteFilePath());
  QCOMPARE(seen.proposed, proposed);
  QVERIFY(messages.messages.isEmpty());
}

void FileDialogsTest::aRouteTypedInOpensTheLastFolderUsed() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  fs::create_directories(data.root() / "север");
  data.Write("север/трасса10.csv", kThreeStations);
  {
    // The inner scope ends the first run: this Desk is destroyed before the second is built, so
    // the folder can pass between them only through the settings file.
    Desk desk(data.root(), SettingsFile());
    QVERIFY(desk.commands->OpenFile(Path(data.root() / "север" / "трасса10.csv")));
  }
  // Another run: a route typed in, with no file of its own.
  Desk desk(data.root(), SettingsFile());
  // The stations go straight into the document without a file, so there is neither a folder nor a
  // name to take from it. The folder must then come from the settings, and the names are the
  // general ones.
  desk.commands->document().Replace({tch::StationEntry{100, "21153", -1, -1, 1, true, 0},
                                     tch::StationEntry{0, "21154", -1, 1, -1, true, 0}},
                                    {}, true);
  const Seen seen = AnswerSaveDialog([&] { desk.Action("ExportAction")->trigger(); }, QString());
  QCOMPARE(seen.folder, QFileInfo(Path(data.root() / "север")).absoluteFilePath());
  QCOMPARE(seen.proposed, QStringLiteral("нормы.pdf"));
  // The second dialog comes after the first was cancelled; it must still open in "север", so
  // cancelling may not lose the remembered folder.
  const Seen route = AnswerSaveDialog([&] { desk.Action("SaveAsAction")->trigger(); }, QString());
  QCOMPARE(route.folder, QFileInfo(Path(data.root() / "север")).absoluteFilePath());
  QCOMPARE(route.proposed, QStringLiteral("трасса.csv"));
}

void FileDialogsTest::recentRoutesOfTheSameNameShowTheirFolders() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  fs::create_directories(data.root() / "север");
  fs::create_directories(data.root() / "юг");
  data.Write("север/трасса.csv", kThreeStations);
  data.Write("юг/трасса.csv", kThreeStations);
  data.Write("юг/другая.csv", kThreeStations);
  Desk desk(data.root(), SettingsFile());
  // The order of opening matters: the menu lists the latest first, so "юг/другая.csv" is expected
  // at 1, "юг/трасса.csv" at 2 and "север/трасса.csv" at 3.
  for (const char* file : {"север/трасса.csv", "юг/трасса.csv", "юг/другая.csv"})
    QVERIFY(desk.commands->OpenFile(Path(data.root() / file)));
  auto* recent = desk.window.findChild<QMenu*>(QStringLiteral("RecentMenu"));
  // Qt menus don't show the tool tips of their actions unless told to, so the full paths checked
  // below would otherwise stay unseen.
  QVERIFY(recent->toolTipsVisible());
  const QList<QAction*> actions = recent->actions();
  // This name occurs once in the list and stands alone. The two files called трасса.csv get a dash
  // and a text ending in their folder, without which their entries would differ only in the
  // number.
  QCOMPARE(actions.value(0)->text(), QStringLiteral("&1 другая.csv"));
  QVERIFY2(actions.value(1)->text().startsWith(QStringLiteral("&2 трасса.csv — ")) &&
               actions.value(1)->text().endsWith(QStringLiteral("юг")),
           qPrintable(actions.value(1)->text()));
  QVERIFY2(actions.value(2)->text().startsWith(QStringLiteral("&3 трасса.csv — ")) &&
               actions.value(2)->text().endsWith(QStringLiteral("север")),
           qPrintable(actions.value(2)->text()));
  // The tool tip has to be a path and not just the name, for the entry with the unique name too;
  // the separator is what shows it.
  for (int i = 0; i < 3; ++i)
    QVERIFY(actions.value(i)->toolTip().endsWith(QStringLiteral(".csv")) &&
            actions.value(i)->toolTip().contains(QDir::separator()));
}

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
