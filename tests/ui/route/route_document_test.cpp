// Routes as documents in the desktop application: open, compute, save and
// reopen; a new route in a fresh dialog; an edit in the route table and the
// question before a route not saved is lost; a route file given at start-up.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "norms/result_cells.h"
#include "route/route.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"
#include "ui/app/start_up.h"
#include "ui/results/results_window.h"
#include "ui/route/channel_details_dialog.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/route/route_table_dialog.h"
#include "ui/route/spin_edit.h"
#include "ui_test_support.h"

using tch::ui::DocumentCommands;
using tch::ui::ResultsWindow;
using tch::ui::RouteDialog;
using tch::ui::RouteTableDialog;
using tch::ui::test::Child;
using tch::ui::test::Click;
using tch::ui::test::MessageRecorder;
using tch::ui::test::Path;
using tch::ui::test::Text;
using tch::ui::test::Visible;
using tch::ui::test::When;

namespace {

namespace fs = std::filesystem;

// Every cell of the sheet, by control name.
QStringList Cells(const tch::ResultSheet& sheet) {
  // Each entry reads "control name=text", so two sheets compare as plain lists and a difference
  // carries the name of its control. An empty cell still gives an entry, which keeps the lists of
  // any two sheets equally long.
  QStringList cells;
  for (tch::Cell cell : tch::ResultCells()) {
    const std::string_view name = tch::ControlName(cell);
    // The name is a string_view, which need not end in a null character, so its size is passed on
    // explicitly.
    cells << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + "=" +
                 QString::fromStdString(sheet.GetText(cell));
  }
  return cells;
}

// A calculation that shows what it was given: the number of stations in
// StaticText73, the total length in StaticText71, and StaticText64 only for
// a route of more than two stations.
void Summary(const tch::Station* head, tch::CalculationContext& context) {
  int count = 0;
  int length = 0;
  // The count advances in the loop header and the length in the body. For kThreeStations this
  // gives 3 stations and 100 + 200 + 0 = 300 km. An empty route gives 0 and 0.
  for (const tch::Station* s = head; s != nullptr; s = s->next, ++count) length += s->lengthKm;
  context.sheet.SetText(tch::Cell::kPhaseJitter, std::to_string(count));
  context.sheet.SetText(tch::Cell::kFrequencyShift, std::to_string(length));
  // For two stations or fewer the cell is not written at all, not even with an empty text. A text
  // left from an earlier route would therefore stay on the sheet unless the caller clears it, and
  // the new-route test relies on this.
  if (count > 2) context.sheet.SetText(tch::Cell::kUnweightedNoise, "more");
}

// The sections add up to 300 km; the last station has no line and length 0. The header and field
// layout are the ones the writer produces, so a saved file can be compared with this text as a
// whole.
const char* const kThreeStations =
    "# number;kind;transit;receive;transmit;line;length\n"
    "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n"
    "21154;Транзитная;ПГ;;;К-60;200\n"
    "21155;Оконечная;ТЧ;СИП-60;;;0\n";

// Two stations and 250 km, just under the limit at which Summary writes its third cell. There is
// no header line, so opening this route also shows that a file may begin with a station.
const char* const kTwoStations =
    "21153;Оконечная;ТЧ;;СИП-60;К-60;250\n"
    "21154;Оконечная;ТЧ;СИП-60;;;0\n";

// A results window with the document commands over it, as start-up makes
// them, without the dialog at first show.
struct Desk {
  // The tests call show() themselves, after the constructor has emptied the show reaction and
  // installed the commands. A calculation given as {} is passed on empty.
  explicit Desk(const fs::path& dataRoot, tch::NormCalculation calculation,
                const QString& settingsFile)
      : startDialog(window.sheet(), dataRoot) {
    window.setShowReaction({});
    commands = tch::ui::InstallDocumentCommands(window, startDialog,
                                                {dataRoot, std::move(calculation), settingsFile});
  }
  // Must stay declared before startDialog: members are initialised in the order of declaration,
  // and the dialog's constructor takes this window's sheet. Destruction runs the other way, so the
  // dialog goes first.
  ResultsWindow window;
  RouteDialog startDialog;
  // Set in the constructor's body, after both the window and the dialog exist. Desk does not
  // delete it.
  DocumentCommands* commands = nullptr;
};

}  // namespace

// QTest runs the private slots in the order of their declaration, initTestCase first. Each test
// makes its own data folder, but all share one settings file. The first test compares the whole
// list of recent routes; the later ones look only at its head or for one path, so entries of
// earlier tests do not disturb them.
class RouteDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    tch::ui::test::QuietPlatformNotes();
    // Test mode turns the standard locations to separate test folders, so that a run leaves the
    // user's own settings and data alone.
    QStandardPaths::setTestModeEnabled(true);
    // A failure in initTestCase keeps QTest from running the tests, so none of them works with a
    // settings path in a folder that could not be made.
    QVERIFY(settings.isValid());
  }
  void openComputeSaveReopenGivesIdenticalCells();
  void aNewRouteStartsFreshAndNeverShowsTheCellsBefore();
  void quitAfterAnEditAsksAboutTheRoute();
  void aRecentRouteIsDroppedFromTheListOnlyWhenItIsGone();
  void routeFileAtStartUpShowsItsResultsWithoutTheDialog();
  void refusedRouteFileAtStartUpNamesThePlaceThenTheDialog();
  void missingTableSaysWhereTheTablesWereLookedFor();
  void channelDetailsAreSavedUnchangedAndEditedInTheirForm();

 private:
  QString SettingsFile() const { return settings.filePath(QStringLiteral("settings.ini")); }
  // Made with the test object and removed with it, so the settings file outlasts the single tests
  // but not the run.
  QTemporaryDir settings;
};

// The round trip uses an empty calculation and the mixed route's tables instead of Summary. The
// cells are first checked against known texts, then kept as the measure for the saved file and for
// the first file opened again.
void RouteDocumentTest::openComputeSaveReopenGivesIdenticalCells() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  tch::test::WriteMixedRouteTables(data);
  data.Write("mixed.csv", tch::test::MixedRouteFile());
  Desk desk(data.root(), {}, SettingsFile());
  desk.window.show();

  QVERIFY(desk.commands->OpenFile(Path(data.root() / "mixed.csv")));
  for (const auto& [cell, text] : tch::test::MixedRouteCells())
    QCOMPARE(desk.window.CellLabel(cell)->text(), QString::fromStdString(text));
  // windowTitle() returns the text with Qt's placeholder [*] still in it, whether the window is
  // modified or not. The title alone says nothing about unsaved changes, so isWindowModified() is
  // checked separately.
  QCOMPARE(desk.window.windowTitle(), QStringLiteral("Расчётные нормы — mixed.csv[*]"));
  QVERIFY(!desk.window.isWindowModified());
  const QStringList computed = Cells(desk.window.sheet());

  const fs::path saved = data.root() / "saved.csv";
  QVERIFY(desk.commands->SaveTo(Path(saved)));
  QCOMPARE(desk.window.windowTitle(), QStringLiteral("Расчётные нормы — saved.csv[*]"));
  // The items by their texts, under the header line.
  QVERIFY(
      Text(saved).startsWith(QStringLiteral("# number;kind;transit;receive;transmit;line;length\n"
                                            "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n")));

  // Spoilt cells, then the saved file opened again: the same cells.
  for (tch::Cell cell : tch::ResultCells()) desk.window.sheet().SetText(cell, "x");
  // Every cell holds "x" at this point. If opening failed to compute again or left out a cell,
  // that "x" would show up in the comparison with the cells kept before saving.
  QVERIFY(desk.commands->OpenFile(Path(saved)));
  QCOMPARE(Cells(desk.window.sheet()), computed);
  QVERIFY(messages.messages.isEmpty());
  // The saved file was both written and opened, yet it stands in the list once, ahead of the file
  // opened first.
  QCOMPARE(desk.commands->RecentFiles(),
           QStringList({Path(saved), Path(data.root() / "mixed.csv")}));
  // The recent routes show in "Файл", newest first.
  auto* recent = desk.window.findChild<QMenu*>(QStringLiteral("RecentMenu"));
  QVERIFY(recent != nullptr && recent->isEnabled());
  // The ampersand makes the digit the entry's access key. The menu shows the bare file name, while
  // RecentFiles() holds whole paths.
  QCOMPARE(recent->actions().value(0)->text(), QStringLiteral("&1 saved.csv"));
  // The second recent route opens from the menu and moves to the top.
  recent->actions().value(1)->trigger();
  QCOMPARE(desk.window.windowTitle(), QStringLiteral("Расчётные нормы — mixed.csv[*]"));
  QCOMPARE(desk.commands->RecentFiles().value(0), Path(data.root() / "mixed.csv"));
  QCOMPARE(Cells(desk.window.sheet()), computed);
}

void RouteDocumentTest::aNewRouteStartsFreshAndNeverShowsTheCellsBefore() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  data.Write("three.csv", kThreeStations);
  data.Write("two.csv", kTwoStations);
  // Summary leaves its third cell unwritten for short routes, which makes cells left over from the
  // route before visible to this test.
  Desk desk(data.root(), &Summary, SettingsFile());
  desk.window.show();
  QVERIFY(desk.commands->OpenFile(Path(data.root() / "three.csv")));
  QCOMPARE(desk.window.CellLabel(tch::Cell::kUnweightedNoise)->text(), QStringLiteral("more"));
  QVERIFY(desk.commands->OpenFile(Path(data.root() / "two.csv")));
  QCOMPARE(desk.window.CellLabel(tch::Cell::kPhaseJitter)->text(), QStringLiteral("2"));
  QCOMPARE(desk.window.CellLabel(tch::Cell::kUnweightedNoise)->text(),
           QString());  // not the route before's

  // The longer route is opened again to put "more" back on the sheet. After two.csv the cell is
  // already empty, and the check after the new route would then prove nothing.
  QVERIFY(desk.commands->OpenFile(Path(data.root() / "three.csv")));
  bool dialogChecked = false;
  // Registered before the action is triggered, because the dialog has to be answered while
  // trigger() is still running: the checks below it expect the dialog to be finished and gone.
  When([] { return Visible<RouteDialog>() != nullptr; },
       [&] {
         RouteDialog* dialog = Visible<RouteDialog>();
         // The new route must get a dialog of its own; the start dialog could still hold what was
         // entered in it earlier.
         QVERIFY(dialog != &desk.startDialog);
         const tch::ui::test::RouteDialogControls controls(dialog);
         // Set for the first station, as at start-up.
         QVERIFY(!controls.stationKindGroup()->isEnabled());
         QVERIFY(controls.terminalItem()->isChecked());
         QCOMPARE(controls.transitList()->currentIndex(), 0);
         QVERIFY(!controls.receiveList()->isEnabled());
         QCOMPARE(controls.length()->value(), 200);
         QVERIFY(dialog->route().empty());
         // A failed QVERIFY or QCOMPARE returns only from this lambda, not from the test. The flag
         // is set after the checks, so it is true only if all of them passed.
         dialogChecked = true;
         // The first step enters the first station as preset, 200 km long. The second station is
         // made terminal, and the next step ends the route and closes the dialog. Summary then
         // gets 2 stations and 200 + 0 km.
         controls.Next();
         Click(controls.terminalItem());
         controls.Next();
       });
  desk.window.findChild<QAction*>(QStringLiteral("NewRouteAction"))->trigger();
  QVERIFY(dialogChecked);
  QVERIFY(Visible<RouteDialog>() == nullptr);
  QCOMPARE(desk.window.CellLabel(tch::Cell::kPhaseJitter)->text(), QStringLiteral("2"));
  QCOMPARE(desk.window.CellLabel(tch::Cell::kFrequencyShift)->text(), QStringLiteral("200"));
  QCOMPARE(desk.window.CellLabel(tch::Cell::kUnweightedNoise)->text(), QString());
  QCOMPARE(desk.window.windowTitle(), QStringLiteral("Расчётные нормы — Новая трасса[*]"));
  QVERIFY(desk.window.isWindowModified());
  // QCOMPARE wants both operands of one type, hence the explicit std::size_t.
  QCOMPARE(desk.commands->document().stations().size(), std::size_t{2});
  QCOMPARE(desk.commands->document().stations()[0].lengthKm, 200);

  // "Сохранить" on a route not saved yet asks for a file name first.
  const fs::path saved = data.root() / "entered.csv";
  int asked = 0;
  desk.commands->setFileChooser([&](bool forSaving) {
    // One sum tells number and kind of the requests apart: a single request for saving gives 1,
    // two give 2, and a request for opening adds 100. The expected 1 thus means one question, for
    // saving.
    asked += forSaving ? 1 : 100;
    return Path(saved);
  });
  desk.window.findChild<QAction*>(QStringLiteral("SaveAction"))->trigger();
  QCOMPARE(asked, 1);
  QCOMPARE(desk.window.windowTitle(), QStringLiteral("Расчётные нормы — entered.csv[*]"));
  QVERIFY(!desk.window.isWindowModified());
  // The test typed no number and chose no equipment, so both lines carry the same number and empty
  // equipment fields. The terminal station at the end is written with length 0.
  QCOMPARE(Text(saved), QStringLiteral("# number;kind;transit;receive;transmit;line;length\n"
                                       "21153;Оконечная;ТЧ;;;;200\n"
                                       "21153;Оконечная;ТЧ;;;;0\n"));
  QVERIFY(messages.messages.isEmpty());
}

void RouteDocumentTest::quitAfterAnEditAsksAboutTheRoute() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  const fs::path file = data.root() / "three.csv";
  data.Write("three.csv", kThreeStations);
  Desk desk(data.root(), &Summary, SettingsFile());
  desk.window.show();
  QVERIFY(desk.commands->OpenFile(Path(file)));
  QCOMPARE(desk.window.CellLabel(tch::Cell::kFrequencyShift)->text(), QStringLiteral("300"));

  // Opened and not changed: the route table applied as it is keeps it so.
  When([] { return Visible<RouteTableDialog>() != nullptr; },
       [] { Click(Child<QPushButton>(Visible<RouteTableDialog>(), "ApplyButton")); });
  desk.window.findChild<QAction*>(QStringLiteral("EditRouteAction"))->trigger();
  // Applying goes through the same path as an edit, so the modified mark has to depend on whether
  // the stations differ, not on the button having been pressed.
  QVERIFY(!desk.window.isWindowModified());

  // An edit: the second section 555 km long; applying recomputes.
  When([] { return Visible<RouteTableDialog>() != nullptr; },
       [] {
         RouteTableDialog* table = Visible<RouteTableDialog>();
         // Row 1 is the second station, whose section was 200 km. The new total is 100 + 555 + 0 =
         // 655, which the cell shows only if applying has computed the route again.
         table->model()->setData(table->model()->index(1, RouteTableDialog::kLength), 555);
         Click(Child<QPushButton>(table, "ApplyButton"));
       });
  desk.window.findChild<QAction*>(QStringLiteral("EditRouteAction"))->trigger();
  QCOMPARE(desk.window.CellLabel(tch::Cell::kFrequencyShift)->text(), QStringLiteral("655"));
  QVERIFY(desk.window.isWindowModified());
  QCOMPARE(desk.window.windowTitle(), QStringLiteral("Расчётные нормы — three.csv[*]"));
  // Applied once more as it now is: still an edit not saved.
  When([] { return Visible<RouteTableDialog>() != nullptr; },
       [] { Click(Child<QPushButton>(Visible<RouteTableDialog>(), "ApplyButton")); });
  desk.window.findChild<QAction*>(QStringLiteral("EditRouteAction"))->trigger();
  // Here the table had no changes of its own, but the route still differs from its file. Applying
  // must not clear the mark, or the question on leaving would be skipped and the edit lost.
  QVERIFY(desk.window.isWindowModified());

  // "Выход": the question; "Отмена" keeps the window.
  QStringList buttons;
  QString question;
  When([] { return Visible<QMessageBox>("UnsavedRouteQuestion") != nullptr; },
       [&] {
         QMessageBox* box = Visible<QMessageBox>("UnsavedRouteQuestion");
         question = box->text();
         for (QAbstractButton* button : box->buttons()) buttons << button->text();
         Click(box->button(QMessageBox::Cancel));
       });
  Click(tch::ui::test::ResultsExitButton(&desk.window));
  // QTRY_VERIFY keeps the event loop running until the text has been recorded, so the question may
  // also appear after the click has returned.
  QTRY_VERIFY(!question.isEmpty());
  QCOMPARE(question, QStringLiteral("Трасса «three.csv» изменена. Сохранить изменения?"));
  // A message box orders its buttons by the conventions of the platform, so the texts are sorted
  // before the comparison.
  buttons.sort();
  QCOMPARE(buttons, QStringList({"Не сохранять", "Отмена", "Сохранить"}));
  QVERIFY(desk.window.isVisible());
  QCOMPARE(Text(file), QString::fromUtf8(kThreeStations));  // not saved yet

  // Ctrl+Q: "Сохранить" saves the file and the window closes.
  bool asked = false;
  // The question is answered inside trigger(): the flag, the closed window and the file are all
  // checked directly after it, without waiting.
  When([] { return Visible<QMessageBox>("UnsavedRouteQuestion") != nullptr; },
       [&] {
         asked = true;
         Click(Visible<QMessageBox>("UnsavedRouteQuestion")->button(QMessageBox::Save));
       });
  desk.window.quitAction()->trigger();
  QVERIFY(asked);
  QVERIFY(!desk.window.isVisible());
  // The line breaks on both sides make this match a whole line: only the length has changed, from
  // 200 to 555, and the other fields are as they were.
  QVERIFY(Text(file).contains(QStringLiteral("\n21154;Транзитная;ПГ;;;К-60;555\n")));
  QVERIFY(messages.messages.isEmpty());
}

// A recent route that is refused stays in the list, so that it can be
// opened once mended; one that is gone is dropped.
void RouteDocumentTest::aRecentRouteIsDroppedFromTheListOnlyWhenItIsGone() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  const fs::path file = data.root() / "three.csv";
  data.Write("three.csv", kThreeStations);
  Desk desk(data.root(), &Summary, SettingsFile());
  desk.window.show();
  const QString path = Path(file);
  QVERIFY(desk.commands->OpenFile(path));
  QCOMPARE(desk.commands->RecentFiles().value(0), path);
  auto* recent = desk.window.findChild<QMenu*>(QStringLiteral("RecentMenu"));
  QVERIFY(recent != nullptr);

  data.Write("three.csv", "21153;Оконечная;ТЧ;;СИП-60;К-61;100\n");
  recent->actions().value(0)->trigger();
  QCOMPARE(messages.messages.size(), 1);
  QVERIFY2(messages.messages[0].startsWith(path + QStringLiteral(":1: поле 6 (линия)")),
           qPrintable(messages.messages[0]));
  QCOMPARE(desk.commands->RecentFiles().value(0), path);

  // With the file gone, the same menu entry leads to the other outcome: the path leaves the list.
  // Whether a message appears is not checked here.
  fs::remove(file);
  recent->actions().value(0)->trigger();
  QVERIFY(!desk.commands->RecentFiles().contains(path));
}

void RouteDocumentTest::routeFileAtStartUpShowsItsResultsWithoutTheDialog() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  data.Write("three.csv", kThreeStations);
  bool dialogSeen = false;
  QTimer watch;
  // A dialog that must not appear cannot be waited for, so a timer looks for it every 5 ms as long
  // as the event loop runs. It is started before RunApplication(), which returns only after the
  // window has been closed.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (Visible<RouteDialog>() != nullptr) dialogSeen = true;
  });
  watch.start(5);
  bool windowSeen = false;
  When([] { return Visible<ResultsWindow>() != nullptr; },
       [&] {
         windowSeen = true;
         ResultsWindow* window = Visible<ResultsWindow>();
         QCOMPARE(window->CellLabel(tch::Cell::kPhaseJitter)->text(), QStringLiteral("3"));
         QCOMPARE(window->CellLabel(tch::Cell::kFrequencyShift)->text(), QStringLiteral("300"));
         QCOMPARE(window->windowTitle(), QStringLiteral("Расчётные нормы — three.csv[*]"));
         QVERIFY(!window->isWindowModified());
         Click(tch::ui::test::ResultsExitButton(window));  // not changed: no question
       });
  // A way out if the window never appears or is not closed: after 20 seconds all top-level windows
  // are closed, so RunApplication() can return and the flags below report the failure instead of
  // the test hanging.
  QTimer::singleShot(20000, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
  });
  tch::ui::StartUpOptions options;
  options.calculation = &Summary;
  options.routeFile = Path(data.root() / "three.csv");
  options.settingsFile = SettingsFile();
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(windowSeen);
  QVERIFY(!dialogSeen);
  QVERIFY(messages.messages.isEmpty());
}

void RouteDocumentTest::refusedRouteFileAtStartUpNamesThePlaceThenTheDialog() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  data.Write("bad.csv",
             "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n"
             "\n"
             "21154;Транзитная;ПГ;;;К-61;200\n"
             "21155;Оконечная;ТЧ;СИП-60;;;0\n");
  bool dialogSeen = false;
  When([] { return Visible<RouteDialog>() != nullptr; },
       [&] {
         dialogSeen = true;
         Visible<RouteDialog>()->reject();  // as the window system may close it
       });
  When([] { return Visible<ResultsWindow>() != nullptr; },
       [] {
         ResultsWindow* window = Visible<ResultsWindow>();
         // Without a route the title has neither a file name nor the [*] placeholder. The empty
         // cell below shows that the calculation did not run on the stations read before the
         // refusal.
         QCOMPARE(window->windowTitle(), QStringLiteral("Расчётные нормы"));
         QCOMPARE(window->CellLabel(tch::Cell::kPhaseJitter)->text(), QString());
         window->close();
       });
  tch::ui::StartUpOptions options;
  options.calculation = &Summary;
  const QString path = Path(data.root() / "bad.csv");
  options.routeFile = path;
  options.settingsFile = SettingsFile();
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(dialogSeen);
  QCOMPARE(messages.messages.size(), 1);
  QVERIFY2(messages.messages[0].startsWith(
               path +
               QStringLiteral(":3: поле 6 (линия): \"К-61\" нет в списке линейного оборудования")),
           qPrintable(messages.messages[0]));
}

// The notification of a missing table is followed by the folder it was
// looked up in and where that folder came from.
void RouteDocumentTest::missingTableSaysWhereTheTablesWereLookedFor() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  // Two folders keep the causes apart: the route file lies in one and is readable, while the
  // tables are looked for in the other, which has none. Only the table can be missing.
  tch::test::TempDataDir empty;
  data.Write("two.csv", kTwoStations);
  When([] { return Visible<RouteDialog>() != nullptr; }, [] { Visible<RouteDialog>()->reject(); });
  When([] { return Visible<ResultsWindow>() != nullptr; },
       [] { Visible<ResultsWindow>()->close(); });
  QTimer::singleShot(20000, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
  });
  // No calculation is set here, unlike in the other start-up tests. Summary reads no tables and
  // could never bring up the message expected below.
  tch::ui::StartUpOptions options;
  options.dataRoot = empty.root();
  // This value decides the end of the message, which names --data-root as the origin of the
  // folder.
  options.dataRootSource = tch::DataRootSource::Option;
  options.routeFile = Path(data.root() / "two.csv");
  options.settingsFile = SettingsFile();
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(!messages.messages.isEmpty());
  // Only the first message is compared; further ones may follow it.
  QCOMPARE(messages.messages[0],
           QStringLiteral("Файл \"DATA\\A_CH_H\\P1T2.TXT\" не найден!\nТаблица искалась в папке ") +
               Path(empty.root() / "DATA") + QStringLiteral(": её указал параметр --data-root."));
}

void RouteDocumentTest::channelDetailsAreSavedUnchangedAndEditedInTheirForm() {
  MessageRecorder messages;
  tch::test::TempDataDir data;
  // Three detail lines stand before the station text: two fields the form can edit and one it does
  // not know. All of them have to survive opening and saving.
  const std::string file = std::string(
                               "#@ канал: Москва – Тверь, кан. 12\n#@ измерил: Иванов И. И.\n"
                               "#@ антенна: А-1\n") +
                           kThreeStations;
  data.Write("details.csv", file);
  Desk desk(data.root(), &Summary, SettingsFile());
  desk.window.show();
  QVERIFY(desk.commands->OpenFile(Path(data.root() / "details.csv")));
  QCOMPARE(desk.commands->document().details().designation, std::string("Москва – Тверь, кан. 12"));
  QVERIFY(!desk.window.isWindowModified());
  // Saved as it is, the file is the same byte for byte, the field the
  // program does not know with it.
  QVERIFY(desk.commands->SaveTo(Path(data.root() / "again.csv")));
  QCOMPARE(Text(data.root() / "again.csv"), QString::fromStdString(file));

  // The form shows the fields; a date that is no date is refused in it; a
  // change makes the route modified and is saved.
  auto* action = desk.window.findChild<QAction*>(QStringLiteral("ChannelDetailsAction"));
  QVERIFY(action != nullptr && action->isEnabled());
  QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
  bool refused = false;
  When([] { return Visible<tch::ui::ChannelDetailsDialog>() != nullptr; },
       [&] {
         auto* dialog = Visible<tch::ui::ChannelDetailsDialog>();
         QCOMPARE(dialog->editor("designation")->text(), QStringLiteral("Москва – Тверь, кан. 12"));
         // February has no 31st day, so the text has the form of a date without being one.
         // accept() must then leave the form open with its problem label visible; both are
         // recorded in one flag and checked after the form has closed.
         dialog->editor("measurement_date")->setText(QStringLiteral("31.02.2026"));
         dialog->accept();
         refused = dialog->isVisible() &&
                   dialog->findChild<QLabel*>(QStringLiteral("DetailsProblem"))->isVisible();
         dialog->editor("measurement_date")->setText(QStringLiteral("18.12.2026"));
         dialog->editor("measured_by")->clear();
         dialog->accept();
       });
  action->trigger();
  QVERIFY(refused);
  QVERIFY(desk.window.isWindowModified());
  // SaveTo() above made again.csv the file of this route, so Save() writes there without asking
  // for a name.
  QVERIFY(desk.commands->Save());
  // The cleared field has lost its line altogether instead of leaving an empty one. The new date
  // stands after the channel and before the unknown field, which is kept, and the stations are
  // unchanged.
  QCOMPARE(Text(data.root() / "again.csv"),
           QStringLiteral("#@ канал: Москва – Тверь, кан. 12\n#@ дата измерений: 18.12.2026\n"
                          "#@ антенна: А-1\n") +
               QString::fromUtf8(kThreeStations));
  QVERIFY(!desk.window.isWindowModified());
  // The form closed unchanged leaves the route as it was.
  When([] { return Visible<tch::ui::ChannelDetailsDialog>() != nullptr; },
       [] { Visible<tch::ui::ChannelDetailsDialog>()->accept(); });
  action->trigger();
  // The mark was cleared by the save just before, so it would be set here only if accepting the
  // form counted as a change in itself.
  QVERIFY(!desk.window.isWindowModified());
  QVERIFY(messages.messages.isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(RouteDocumentTest)
#include "route_document_test.moc"
