// "Нормы → Набор таблиц…": a switched set recomputes the route shown and is
// kept for the next start; the grid editor saves a table that reads back
// field for field in Windows-1251 and CR LF; an installed set is copied
// before a table of it is changed.
#include "ui/results/table_set_dialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/files.h"
#include "tables/norm_table.h"
#include "ui/app/start_up.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/results/table_grid_editor.h"
#include "ui_test_support.h"

using tch::test::ReadBytes;
using tch::test::WriteBytes;

namespace {

namespace fs = std::filesystem;

// The source directory comes in as a compile-time definition, so the tests do not depend on the
// directory they are started from.
const fs::path kSource = TCH_SOURCE_DIR;
const fs::path kRoute = kSource / "DATA" / "EXAMPLES" / "uniform_0.csv";

// A copy of the shipped set with its own name and К-60 (line 13 of P1T14)
// at 5,0 pWOp/km instead of 3,0.
fs::path CopyWithOtherNoise(const QTemporaryDir& dir) {
  // Returns the folder that holds DATA, not DATA itself, which is the form a set's folder has
  // throughout these tests.
  const fs::path copy = fs::path(dir.path().toStdString()) / "other";
  fs::create_directories(copy);
  fs::copy(kSource / "DATA", copy / "DATA", fs::copy_options::recursive);
  fs::remove(copy / "DATA" / "ILLUSTRATIVE");
  // The name and status written here come back in the window's label as "Другой шум (перенесён)".
  WriteBytes(copy / "DATA" / "SET.txt", "название: Другой шум\nстатус: перенесён\n");
  std::string table = ReadBytes(copy / "DATA" / "Psof_M_Shum" / "P1T14.TXT");
  std::size_t at = 0;
  for (int line = 0; line < 13; ++line) at = table.find("\r\n", at) + 2;
  // Replaces up to the line end but not the CR LF itself, so the number of lines stays the same.
  table.replace(at, table.find("\r\n", at) - at, "5,0;");
  WriteBytes(copy / "DATA" / "Psof_M_Shum" / "P1T14.TXT", table);
  return copy;
}

// The clause 2.5 cell and the line naming the set, as the window shows them.
struct Shown {
  // Plain copies of the texts, so they can be compared after the window is gone.
  QString noise;
  QString label;
};

// The results window once it shows the computed route.
bool Computed() {
  // The cells start empty, so a filled noise cell is the sign that the route has been computed.
  // The null and visibility checks matter because this is asked before the window exists.
  auto* window = tch::ui::test::TopLevel<tch::ui::ResultsWindow>();
  return window != nullptr && window->isVisible() &&
         !window->CellLabel(tch::Cell::kPsophometricNoise)->text().isEmpty();
}

// Expects the window to have its DataRootLabel, whose text is read without a null check.
Shown ShownBy(tch::ui::ResultsWindow& window) {
  return {window.CellLabel(tch::Cell::kPsophometricNoise)->text(),
          window.findChild<QLabel*>(QStringLiteral("DataRootLabel"))->text()};
}

}  // namespace

class TableSetDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void aSwitchedSetRecomputesAndIsKeptForTheNextStart();
  void theGridEditorSavesInTheTablesOwnForm();
  void anInstalledSetIsCopiedBeforeATableOfItChanges();
  void aSavedProtocolNamesTheSetInUse();
};

// Three runs of the application share one settings file: the first switches the set, the second
// must start with the switched one, and the third names a set explicitly and must get that
// instead.
void TableSetDialogTest::aSwitchedSetRecomputesAndIsKeptForTheNextStart() {
  tch::ui::test::MessageRecorder messages;
  QTemporaryDir dir;
  const fs::path other = CopyWithOtherNoise(dir);
  tch::ui::StartUpOptions options;
  options.dataRoot = kSource;
  // The source matters as much as the folder: with WorkingDirectory the kept set may take over at
  // the next start, with Option, set further down, it may not.
  options.dataRootSource = tch::DataRootSource::WorkingDirectory;
  options.routeFile = QString::fromStdString(kRoute.string());
  // Lies in the temporary directory, so the runs see each other's choice but not the user's own
  // settings.
  options.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
  options.askAboutUnsavedRoute = false;
  // Stay empty if the callback never runs or gives up early, which the check after the run turns
  // into a failure.
  std::optional<Shown> before, after;
  // Registered before RunApplication, which does not return until the window closes; the callback
  // works inside that run and has to close the window itself.
  tch::ui::test::When(Computed, [&] {
    auto* window = tch::ui::test::TopLevel<tch::ui::ResultsWindow>();
    before = ShownBy(*window);
    auto* sets = window->findChild<tch::ui::TableSetInUse*>();
    // Closing here lets the run end at once instead of waiting for the watchdog; the empty "after"
    // then fails the test.
    if (sets == nullptr) {
      window->close();
      return;
    }
    tch::ui::TableSetDialog dialog(*sets, window);
    // Stands in for the folder dialog, which would wait for a user.
    dialog.setFolderChooser([&](const QString&) { return QString::fromStdString(other.string()); });
    dialog.AddFolder();
    // Chooses only if the added folder is the one selected. Otherwise nothing is switched, and the
    // comparison of the noise figures below fails.
    if (dialog.Selected() && dialog.Selected()->folder == other) dialog.ChooseSelected();
    // Read straight after the choice, with no wait, so the route must be recomputed before
    // ChooseSelected returns.
    after = ShownBy(*window);
    window->close();
  });
  static bool hung = false;  // the watchdog may fire after this test
  tch::ui::test::Watchdog(hung, 60000);
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(!hung);
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.join('\n')));
  QVERIFY(before && after);
  // 100 km of К-60 at 3,0 and at 5,0 pWOp/km, with the same 600 of allowances.
  QCOMPARE(before->noise, QStringLiteral("900,00"));
  // 100 × 3,0 + 600 gives 900,00 and 100 × 5,0 + 600 gives 1 100,00; the thousands are parted by a
  // no-break space, which replaces the plain one typed here.
  QCOMPARE(after->noise, QStringLiteral("1 100,00").replace(' ', QChar(0x00A0)));
  QVERIFY2(before->label.contains(QStringLiteral("Иллюстративный набор")),
           qPrintable(before->label));
  QVERIFY2(after->label.contains(QStringLiteral("Другой шум (перенесён)")),
           qPrintable(after->label));

  // The next start takes the kept set.
  std::optional<Shown> restarted;
  // The options are the same as in the first run, so the different figure can come only from the
  // settings file.
  tch::ui::test::When(Computed, [&] {
    auto* window = tch::ui::test::TopLevel<tch::ui::ResultsWindow>();
    restarted = ShownBy(*window);
    window->close();
  });
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(restarted);
  QCOMPARE(restarted->noise, after->noise);
  // A set named on the command line wins over the kept one.
  options.dataRootSource = tch::DataRootSource::Option;
  tch::ui::test::When(Computed, [&] {
    auto* window = tch::ui::test::TopLevel<tch::ui::ResultsWindow>();
    restarted = ShownBy(*window);
    window->close();
  });
  QCOMPARE(tch::ui::RunApplication(options), 0);
  // "restarted" still holds the second run's values until the callback overwrites it, so a
  // callback that did not run would fail here too.
  QCOMPARE(restarted->noise, before->noise);
}

// Works on a small table made here, with known bytes, so that the saved file can be compared byte
// for byte.
void TableSetDialogTest::theGridEditorSavesInTheTablesOwnForm() {
  QTemporaryDir dir;
  const fs::path file = fs::path(dir.path().toStdString()) / "P1T14.TXT";
  std::string bytes;
  for (int line = 0; line < 32; ++line) bytes += "2,0;\r\n";
  // The byte CA is the letter К in Windows-1251. The first line grows from 4 to 11 bytes before
  // its CR LF, and the note has to survive the saving although the grid shows just the field.
  bytes.replace(0, 4, "1,5; \xCA-5400");  // a note after the field, in Windows-1251
  WriteBytes(file, bytes);
  tch::ui::TableGridEditor editor(file, "DATA\\Psof_M_Shum\\P1T14.TXT");
  QTableWidget* grid = editor.grid();
  QCOMPARE(grid->rowCount(), 32);
  QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1,5"));
  QCOMPARE(editor.problemCount(), 0);

  // A point for the decimal comma is found at once and shown.
  grid->item(13, 0)->setText(QStringLiteral("2.9"));
  QCOMPARE(editor.problemCount(), 1);
  // Row 12 is untouched and serves as the plain background to compare with.
  QVERIFY(grid->item(13, 0)->background().color() != grid->item(12, 0)->background().color());
  QVERIFY(grid->item(13, 0)->toolTip().contains(QStringLiteral("десятичный разделитель")));
  grid->item(13, 0)->setText(QStringLiteral("2,9"));
  QCOMPARE(editor.problemCount(), 0);
  // Correcting the value clears the problem but not the change: the field was 2,0 in the file and
  // is now 2,9.
  QVERIFY(editor.isModified());

  // An empty optional means success; a text would be the error message.
  QCOMPARE(editor.Save(), std::optional<QString>());
  QVERIFY(!editor.isModified());
  const std::string saved = ReadBytes(file);
  std::string expected = bytes;
  // Row 0 takes 13 bytes with its CR LF and the others 6, so row 13 starts at 13 + 12 × 6 = 85.
  // The search starts at 13 × 6 + 5 = 83, just past the field of row 12, and finds 85.
  expected.replace(expected.find("2,0;", 13 * 6 + 5), 4, "2,9;");
  QCOMPARE(saved, expected);
  const std::optional<std::vector<std::string>> lines = tch::ReadNormTableLines(file);
  QVERIFY(lines);
  for (int row = 0; row < grid->rowCount(); ++row) {
    const tch::NormTable table{*lines, "P1T14"};
    // The reader counts lines from 0 but fields from 1, so field 1 is column 0 of the grid.
    QCOMPARE(QString::fromStdString(tch::ReadTableField(table, row, 1)),
             grid->item(row, 0)->text());
  }
  // The reader hands out UTF-8, which fromStdString expects: the byte CA of the file has become
  // the letter again, and the note is still there.
  QCOMPARE(QString::fromStdString((*lines)[0]), QStringLiteral("1,5; К-5400"));
}

// Lays out an installation in a temporary directory, then edits a table through the dialog and
// checks that the change lands in the copy.
void TableSetDialogTest::anInstalledSetIsCopiedBeforeATableOfItChanges() {
  tch::ui::test::MessageRecorder messages;
  QTemporaryDir dir;
  const fs::path prefix = fs::path(dir.path().toStdString()) / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "tch-norms");
  fs::copy(kSource / "DATA", prefix / "share" / "tch-norms" / "DATA", fs::copy_options::recursive);
  const fs::path installed = prefix / "share" / "tch-norms";
  tch::DataRootSearch search;
  search.workingDirectory = dir.path().toStdString();
  search.executableDir = prefix / "bin";
  // Relative to the executable's directory: from prefix/bin it leads to prefix/share/tch-norms,
  // the folder called "installed" above.
  search.installedFromExecutable = "../share/tch-norms";
  tch::ui::TableSetInUse sets({installed, tch::DataRootSource::Installation}, search,
                              dir.filePath(QStringLiteral("settings.ini")));
  tch::ui::TableSetDialog dialog(sets);
  // The set in use is selected when the dialog opens, without a click in the list.
  QVERIFY(dialog.Selected());
  QCOMPARE(dialog.Selected()->folder, installed);
  QVERIFY(
      dialog.details()->toPlainText().contains(QStringLiteral("название: Иллюстративный набор")));
  QVERIFY(dialog.details()->toPlainText().contains(
      QStringLiteral("Проверка таблиц: таблиц 15, ошибок 0")));
  QVERIFY(dialog.details()->toPlainText().contains(
      QStringLiteral("Примеры документа: 5, не сошлись: 0")));

  const fs::path own = fs::path(dir.path().toStdString()) / "own";
  // The folder does not exist yet; the copy has to create it.
  dialog.setFolderChooser([&](const QString&) { return QString::fromStdString(own.string()); });
  const std::string before = ReadBytes(installed / "DATA" / "Psof_M_Shum" / "P1T14.TXT");
  const std::optional<fs::path> edited = dialog.EditSelected("DATA\\Psof_M_Shum\\P1T14.TXT", false);
  // The returned folder is the one actually edited, here the new copy and not the installed set
  // that was selected.
  QCOMPARE(edited, std::optional<fs::path>(own));
  // The editor is found after EditSelected has returned, so it is open as a child of the dialog
  // and does not block the test.
  auto* editor = dialog.findChild<tch::ui::TableGridEditor*>();
  QVERIFY(editor != nullptr);
  editor->grid()->item(0, 0)->setText(QStringLiteral("1,6"));
  QCOMPARE(editor->Save(), std::optional<QString>());
  // The whole file is compared with the bytes read before the editing, so a mere rewriting of the
  // installed table in another form would show as well.
  QCOMPARE(ReadBytes(installed / "DATA" / "Psof_M_Shum" / "P1T14.TXT"), before);
  QVERIFY(ReadBytes(own / "DATA" / "Psof_M_Shum" / "P1T14.TXT").starts_with("1,6;\r\n"));
  // The copy is offered from now on.
  QVERIFY(std::ranges::count(sets.AddedFolders(), own) == 1);
  editor->close();
  QVERIFY(messages.messages.isEmpty());
}

// Saves one protocol in two formats without computing a route, as the lines about the set do not
// depend on one.
void TableSetDialogTest::aSavedProtocolNamesTheSetInUse() {
  QTemporaryDir dir;
  tch::ui::ResultsWindow results;
  results.setShowReaction([] {});
  // Owned by the results window, its parent, which deletes it. The window is declared after the
  // temporary directory and so goes first, while the settings file's folder still exists.
  new tch::ui::TableSetInUse({kSource, tch::DataRootSource::Option}, {},
                             dir.filePath(QStringLiteral("settings.ini")), &results);
  tch::ui::InstallProtocolCommands(results);
  results.findChild<QAction*>(QStringLiteral("ProtocolAction"))->trigger();
  auto* protocol = results.findChild<tch::ui::ProtocolWindow*>();
  QVERIFY(protocol != nullptr);
  const QString html = dir.filePath(QStringLiteral("protocol.html"));
  const QString csv = dir.filePath(QStringLiteral("protocol.csv"));
  // The two calls differ in the file's extension alone, which therefore has to select the format.
  // An empty optional means that the file was saved.
  QCOMPARE(protocol->SaveProtocol(html), std::nullopt);
  QCOMPARE(protocol->SaveProtocol(csv), std::nullopt);
  const std::string page = ReadBytes(html.toStdString());
  QVERIFY2(
      page.find("<tr><th>Набор таблиц</th><td>Иллюстративный набор</td></tr>") != std::string::npos,
      page.c_str());
  QVERIFY(page.find("<tr><th>Статус</th><td>иллюстративный</td></tr>") != std::string::npos);
  const std::string sheet = ReadBytes(csv.toStdString());
  // The line ends on both sides make this a match of a whole line, with nothing before the heading
  // or after the name, and confirm CR LF in the CSV file.
  QVERIFY2(sheet.find("\r\nНабор таблиц;Иллюстративный набор\r\n") != std::string::npos,
           sheet.c_str());
}

QTEST_MAIN(TableSetDialogTest)
#include "table_set_dialog_test.moc"
