// The channel register in the desktop program: the "Реестр" menu, the
// register window with its filters, a channel's route opened in the results
// window, "Записать в реестр…" of the protocol window, a channel's history
// with its plot.

#include "ui/register/register_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "norms/calculators.h"
#include "register/channel_register.h"
#include "register/route_record.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "support/fixtures.h"
#include "ui/app/register_part.h"
#include "ui/register/channel_history_window.h"
#include "ui/register/register_commands.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/sheet_commands.h"
#include "ui/sheet/sheet_source.h"
#include "ui_test_support.h"

using tch::ui::RegisterWindow;
using tch::ui::test::MessageRecorder;

namespace {

namespace fs = std::filesystem;
// The build supplies TCH_SOURCE_DIR as a macro, so the example routes are read in place from the
// source tree, whatever folder the test runs in.
const fs::path kSourceDir = TCH_SOURCE_DIR;

// Loads one file of examples/ into a local route and returns its stations as plain entries, which
// outlive the route they were taken from.
std::vector<tch::StationEntry> Example(const std::string& name) {
  std::vector<tch::StationEntry> stations;
  tch::Route route;
  tch::LoadRouteFile(kSourceDir / "examples" / name, route);
  return tch::RouteEntries(route.head());
}

// Builds a session holding a single value row for clause 2.5, with `value` as the measured figure
// and 2 605,00 as the norm. The verdict is stored as given, on the row and on the session alike,
// so the caller has to pass one that fits the value: 2300 is "met", 2700 is "failed".
tch::reg::NewSession Session(const std::string& designation, const std::string& date,
                             const std::string& value, const std::string& verdict) {
  tch::reg::NewSession session;
  session.designation = designation;
  session.details.measuredOn = date;
  session.values = {{"2.5", value, "2 605,00", "", verdict}};
  session.verdict = verdict;
  return session;
}

// A register of three channels: "cable" met in 2025, "mixed" failed in
// 2026, "radio" never measured.
fs::path MakeRegister(const fs::path& folder) {
  // init() deletes a file of exactly this name before each test, so a change here has to be made
  // there too.
  const fs::path file = folder / "сеть.tchreg";
  // The register object is local and is gone on return, before the caller opens the file by its
  // path.
  tch::reg::ChannelRegister made =
      tch::reg::ChannelRegister::Create(tch::reg::LocateRegister(file.string()));
  std::vector<tch::reg::NewChannel> channels(3);
  const char* names[] = {"cable", "mixed", "radio"};
  const char* routes[] = {"two_stations_cable.csv", "mixed_analog_digital.csv", "radio_relay.csv"};
  // Names and routes are paired by index, so both arrays and the size of `channels` have to grow
  // together.
  for (int i = 0; i < 3; ++i) {
    channels[i].designation = names[i];
    channels[i].route = tch::reg::MakeRouteRecord(Example(routes[i]));
  }
  // Sessions refer to their channels by designation, so the channels go in first.
  made.AddChannels(channels, "");
  made.RecordSession(Session("cable", "2025-03-01", "2300", "met"));
  made.RecordSession(Session("mixed", "2026-02-01", "2700", "failed"));
  return file;
}

// The results window with its commands as start-up installs them.
struct Desk : tch::ui::test::ResultsDesk {
  // Hands the register part a loader that installs the commands and keeps the pointer in
  // `commands`, which the tests work through. The settings path is captured by copy, so the loader
  // does not depend on the constructor's parameter.
  explicit Desk(const QString& settingsFile) : ResultsDesk(settingsFile, kSourceDir) {
    // The register's part as the program loads it, its commands linked in.
    part = tch::ui::InstallRegisterPart(window, [&, settingsFile](QString&) {
      commands = tch::ui::InstallRegisterCommands(window, *documents, *sheets, settingsFile);
      return commands;
    });
    part->Load();
    window.show();
  }
  // Triggers the menu action as a user would and then looks the window up; the caller checks the
  // result for null.
  tch::ui::ProtocolWindow* Protocol() {
    window.findChild<QAction*>(QStringLiteral("ProtocolAction"))->trigger();
    return tch::ui::FindProtocolWindow(window);
  }
  // Finds a channel by the text shown in the table, because its row number changes with the
  // filters. Returns -1 when the channel is filtered out. A register has to be open, since
  // registerWindow() is null before that.
  int RowOf(const QString& designation) {
    QTableWidget* table = commands->registerWindow()->table();
    for (int row = 0; row < table->rowCount(); ++row)
      if (table->item(row, RegisterWindow::kDesignation)->text() == designation) return row;
    return -1;
  }

  // These initialisers run before the constructor's body, so they do not overwrite what the loader
  // stores.
  tch::ui::RegisterPart* part = nullptr;
  tch::ui::RegisterCommands* commands = nullptr;
};

}  // namespace

// Each slot makes its own Desk and its own files. What the slots share is the temporary folder,
// which init() clears of the register and the settings.
class RegisterWindowTest : public QObject {
  Q_OBJECT

 private:
  // Lives as long as the test object, so the folder is the same for all slots and is deleted with
  // its contents at the end.
  QTemporaryDir dir_;
  QString Settings() const { return dir_.filePath(QStringLiteral("settings.ini")); }
  fs::path Folder() const { return fs::path(dir_.path().toStdString()); }

 private slots:
  // Qt Test calls this before each slot. Removing a file that is not there is no error, so the
  // first slot passes too. Settings left by an earlier slot could spoil the exact checks on the
  // list of recent registers.
  void init() {
    fs::remove(Folder() / "сеть.tchreg");
    fs::remove(Settings().toStdString());
  }

  void listsTheChannelsWithTheirFiltersAndOpensOne() {
    const fs::path file = MakeRegister(Folder());
    Desk desk(Settings());
    QVERIFY(desk.window.findChild<QMenu*>(QStringLiteral("RegisterMenu")) != nullptr);
    QVERIFY(desk.commands->OpenRegister(QString::fromStdString(file.string()), false));
    RegisterWindow* window = desk.commands->registerWindow();
    QVERIFY(window->isVisible());
    QTableWidget* table = window->table();
    QCOMPARE(table->rowCount(), 3);
    // The row is looked up by name, so the test does not depend on the order of the table.
    const int mixed = desk.RowOf(QStringLiteral("mixed"));
    // Stations, simple sections and length are worked out from the stored route of
    // mixed_analog_digital.csv: 5 stations, 3 sections, 605 km.
    QCOMPARE(table->item(mixed, RegisterWindow::kStations)->text(), QStringLiteral("5"));
    QCOMPARE(table->item(mixed, RegisterWindow::kSimpleSections)->text(), QStringLiteral("3"));
    QCOMPARE(table->item(mixed, RegisterWindow::kLength)->text(), QStringLiteral("605"));
    // The date is recorded as 2026-02-01 and shown day first.
    QCOMPARE(table->item(mixed, RegisterWindow::kLastMeasured)->text(),
             QStringLiteral("01.02.2026"));
    QCOMPARE(table->item(mixed, RegisterWindow::kVerdict)->text(),
             QStringLiteral("норма не выполнена"));
    // The cell shows the verdict in words, while its colour is looked up by the stored key
    // "failed".
    QCOMPARE(table->item(mixed, RegisterWindow::kVerdict)->background().color(),
             tch::ui::VerdictColour("failed"));
    QCOMPARE(table->item(desk.RowOf(QStringLiteral("cable")), RegisterWindow::kVerdict)
                 ->background()
                 .color(),
             tch::ui::VerdictColour("met"));
    // A channel without sessions gets its own wording in place of a verdict.
    QCOMPARE(table->item(desk.RowOf(QStringLiteral("radio")), RegisterWindow::kVerdict)->text(),
             QStringLiteral("не измерялся"));

    // Leaves the channels whose last verdict is "failed". Of the three that is "mixed" alone, so
    // row 0 can be addressed directly.
    window->failingFilter()->setChecked(true);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, RegisterWindow::kDesignation)->text(), QStringLiteral("mixed"));
    // Cleared first, so that the date filter is tried by itself.
    window->failingFilter()->setChecked(false);
    window->sinceDate()->setDate(QDate(2026, 1, 1));
    // This filter keeps the channels that have not been measured since the date, not those that
    // have. With 01.01.2026, "mixed" (01.02.2026) drops out, and "radio" stays although it has no
    // date at all.
    window->sinceFilter()->setChecked(true);
    QCOMPARE(table->rowCount(), 2);  // cable (2025) and radio (never)
    QCOMPARE(desk.RowOf(QStringLiteral("mixed")), -1);
    // With the filter still on, RowOf("mixed") would give -1 and there would be no row to select
    // below.
    window->sinceFilter()->setChecked(false);

    // Opening a channel computes its current route in the results window.
    table->selectRow(desk.RowOf(QStringLiteral("mixed")));
    window->OpenSelected();
    QCOMPARE(desk.documents->document().stations().size(), std::size_t{5});
    QVERIFY(!desk.window.sheet().GetText(tch::Cell::kPsophometricNoise).empty());

    // The list and its submenu have to agree: one register was opened, so each holds one entry.
    QCOMPARE(desk.commands->RecentRegisters(), QStringList{QString::fromStdString(file.string())});
    QCOMPARE(desk.window.findChild<QMenu*>(QStringLiteral("RecentRegistersMenu"))->actions().size(),
             1);
  }

  // Follows a measurement from the protocol window into the register file, first for the channel
  // that was opened, then for a channel with another route where the user declines.
  void recordsTheProtocolAsASessionOfTheChannel() {
    const fs::path file = MakeRegister(Folder());
    Desk desk(Settings());
    QVERIFY(desk.commands->OpenRegister(QString::fromStdString(file.string()), false));
    RegisterWindow* window = desk.commands->registerWindow();
    // Opening "mixed" from the register is what makes it the proposed channel when the session is
    // recorded later.
    window->table()->selectRow(desk.RowOf(QStringLiteral("mixed")));
    window->OpenSelected();
    tch::ui::ProtocolWindow* protocol = desk.Protocol();
    QVERIFY(protocol != nullptr);
    // isVisibleTo() asks whether the button itself is hidden within the protocol window, whether
    // or not that window is on screen.
    QVERIFY(protocol->recordButton()->isVisibleTo(protocol));
    // LoadFile() returns the refusal text, so an empty optional means the measurements were taken
    // in.
    QVERIFY(!protocol
                 ->LoadFile(QString::fromStdString(
                     (kSourceDir / "examples" / "mixed_analog_digital_measured.txt").string()))
                 .has_value());
    tch::ui::SessionChoice asked;
    QStringList offered;
    // Stands in for the dialog that asks about the session. It keeps what was proposed for the
    // checks below and answers with a date and a name filled in. The locals it captures by
    // reference have to outlive the click.
    desk.commands->setSessionAsker(
        [&](const tch::ui::SessionChoice& proposed, const QStringList& designations) {
          asked = proposed;
          offered = designations;
          tch::ui::SessionChoice choice = proposed;
          choice.details.measuredOn = "2026-12-18";
          choice.details.measuredBy = "Петров";
          return std::optional(choice);
        });
    int questions = 0;
    // The comma expression counts the question and then answers yes.
    desk.commands->setConfirmer([&](const QString&) { return ++questions, true; });
    QTest::mouseClick(protocol->recordButton(), Qt::LeftButton);
    // The channel opened from the register is proposed; its route is the
    // register's, so nothing is asked.
    QCOMPARE(asked.designation, QStringLiteral("mixed"));
    QVERIFY(offered.contains(QStringLiteral("radio")));
    QCOMPARE(questions, 0);
    // The register is opened a second time from its file, so the history checked here is what was
    // written, not what the window holds in memory.
    tch::reg::ChannelRegister reopened =
        tch::reg::ChannelRegister::Open(tch::reg::LocateRegister(file.string()));
    const std::vector<tch::reg::SessionRecord> history = reopened.History("mixed");
    // One session comes from MakeRegister() and one from the click. The new one is last both by
    // date and by order of recording.
    QCOMPARE(history.size(), std::size_t{2});
    QCOMPARE(history.back().details.measuredOn, std::string("2026-12-18"));
    QCOMPARE(history.back().details.measuredBy, std::string("Петров"));
    QCOMPARE(history.back().verdict, std::string("failed"));
    // The whole protocol is recorded, not a single row as Session() makes.
    QVERIFY(history.back().values.size() > 10);
    QVERIFY(!history.back().tableSet.tables.empty());
    // The open register window has taken up the new date without being reopened.
    QCOMPARE(window->table()
                 ->item(desk.RowOf(QStringLiteral("mixed")), RegisterWindow::kLastMeasured)
                 ->text(),
             QStringLiteral("18.12.2026"));

    // Recorded for another channel whose route differs: asked first, and
    // nothing is written when the answer is no.
    desk.commands->setSessionAsker([](const tch::ui::SessionChoice& proposed, const QStringList&) {
      tch::ui::SessionChoice choice = proposed;
      choice.designation = QStringLiteral("radio");
      return std::optional(choice);
    });
    QString question;
    // Counts again, keeps the text of the question and answers no. The counter was still 0 after
    // the first recording, so 1 below means exactly one question for this one.
    desk.commands->setConfirmer([&](const QString& asked) {
      ++questions;
      question = asked;
      return false;
    });
    // A declined question makes RecordSession() return false.
    QVERIFY(!desk.commands->RecordSession());
    QCOMPARE(questions, 1);
    QVERIFY2(question.contains(QStringLiteral("отличается")), qPrintable(question));
    QVERIFY(reopened.History("radio").empty());
  }

  // Checks that the history is put in order of date, that its figures are read from their written
  // form and that the plot marks a failed point.
  void showsAParameterOverTimeAgainstItsNorm() {
    const fs::path file = MakeRegister(Folder());
    {
      // The inner block closes this register before the desk opens the same file.
      tch::reg::ChannelRegister opened =
          tch::reg::ChannelRegister::Open(tch::reg::LocateRegister(file.string()));
      opened.RecordSession(Session("mixed", "2026-06-01", "2500", "met"));
      // Recorded last but dated first. With the session from MakeRegister() the dates run
      // 2025-01-01, 2026-02-01, 2026-06-01, so the values have to come out as 2100.5, 2700, 2500
      // and not in order of recording.
      opened.RecordSession(Session("mixed", "2025-01-01", "2 100,5", "met"));
    }
    Desk desk(Settings());
    QVERIFY(desk.commands->OpenRegister(QString::fromStdString(file.string()), false));
    RegisterWindow* window = desk.commands->registerWindow();
    window->table()->selectRow(desk.RowOf(QStringLiteral("mixed")));
    tch::ui::ChannelHistoryWindow* history = window->ShowHistory();
    QVERIFY(history != nullptr);
    QCOMPARE(history->table()->rowCount(), 3);
    QCOMPARE(history->table()->item(0, tch::ui::ChannelHistoryWindow::kDate)->text(),
             QStringLiteral("01.01.2025"));
    // Session() writes clause 2.5 alone, so the box has nothing else to start with.
    QCOMPARE(history->parameterBox()->currentText(), QStringLiteral("2.5"));
    const std::vector<tch::ui::HistoryPoint>& points = history->plot()->points();
    // A failed QCOMPARE leaves the slot, so this check also guards the indexing below.
    QCOMPARE(points.size(), std::size_t{3});
    // "2 100,5" has a space between the thousands and a decimal comma; both have to be understood
    // to get 2100.5.
    QCOMPARE(*points[0].value, 2100.5);
    QCOMPARE(*points[1].value, 2700.0);
    QVERIFY(points[1].failed && !points[2].failed);
    QCOMPARE(*points[2].norm, 2605.0);
    // The plot draws its points: a failed one red.
    const QImage image = history->plot()->grab().toImage();
    // Looks for one pixel of exactly this colour and stops at the first. A blended pixel on the
    // edge of a marker does not count, so the colour here has to match the one the plot paints
    // with.
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
      for (int x = 0; x < image.width() && !red; ++x)
        red = image.pixelColor(x, y) == QColor(0xC6, 0x28, 0x28);
    QVERIFY(red);
  }

  void aFileThatIsNoRegisterIsRefusedWithItsMessage() {
    tch::test::TempDataDir data;
    // A route line in a .csv file: readable text, but no register.
    data.Write("трасса.csv", "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n");
    Desk desk(Settings());
    MessageRecorder messages;
    QVERIFY(!desk.commands->OpenRegister(
        QString::fromStdString((data.root() / "трасса.csv").string()), false));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages.front().contains(QStringLiteral("не реестр каналов")),
             qPrintable(messages.messages.front()));
    // The refusal leaves no trace: no register window is created and the file does not enter the
    // recent list.
    QVERIFY(desk.commands->registerWindow() == nullptr);
    QVERIFY(desk.commands->RecentRegisters().isEmpty());
    // Without a register, recording says where to open one.
    QVERIFY(!desk.commands->RecordSession());
    // The recorder already holds the refusal from above, so the newest message is the last one.
    QVERIFY(messages.messages.back().contains(QStringLiteral("Сначала откройте реестр")));
  }
};

// Supplies main(), which creates the application object and runs the slots. The .moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RegisterWindowTest)
#include "register_window_test.moc"
