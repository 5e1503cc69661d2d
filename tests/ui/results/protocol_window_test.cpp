// The protocol window: opened from "Нормы", the norms of the results window
// beside an editable measured column, verdicts as values are typed and as the
// norms change, loading a measurements file and a refused one.
#include "ui/results/protocol_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "norms/result_sheet.h"
#include "report/run_record.h"
#include "route/route.h"
#include "route/route_file.h"
#include "ui/results/results_window.h"
#include "ui_test_support.h"

using tch::Cell;
using tch::ui::ProtocolWindow;
using tch::ui::ResultsWindow;

namespace {

// Reads what the table shows for a result cell; the row comes from the window, so the tests do not
// fix row numbers.
QString Text(const ProtocolWindow& window, Cell cell, int column) {
  return window.table()->item(window.RowOf(cell), column)->text();
}

// Types `text` into the measured cell as the user does: starts editing,
// types, presses Enter.
void TypeMeasured(ProtocolWindow& window, Cell cell, const QString& text) {
  // A QVERIFY or QCOMPARE that fails in this helper marks the test as failed but returns from the
  // helper alone, so the calling slot carries on.
  QTableWidget* table = window.table();
  QTableWidgetItem* item = table->item(window.RowOf(cell), ProtocolWindow::kMeasured);
  table->setCurrentItem(item);
  // Opens the delegate's line edit as a child of the table's viewport, which is where the loop
  // below looks for it.
  table->editItem(item);
  // The open editor; those of earlier edits wait hidden for their deletion.
  QLineEdit* editor = nullptr;
  for (QLineEdit* e : table->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) editor = e;
  QVERIFY(editor != nullptr);
  // Typing then replaces the earlier value; without it the new digits could be added to the old
  // ones when a cell is edited twice.
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The delegate commits the typed text through a queued call.
  QCoreApplication::processEvents();
  // Shows that the text reached the cell, so that a verdict checked afterwards belongs to this
  // value.
  QCOMPARE(item->text(), text);
}

}  // namespace

// Each slot gets a new results window with norms in two cells and the protocol window opened from
// its menu. The slots then type or load measured values and read the verdicts back from the table.
class ProtocolWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  // Runs before each slot; if a check here fails, Qt Test does not run the slot.
  void init() {
    results_ = new ResultsWindow;
    // Replaces the reaction to showing with an empty one; this has to come before show().
    results_->setShowReaction([] {});
    // Adds the "ProtocolAction" that is looked up and triggered below.
    tch::ui::InstallProtocolCommands(*results_);
    results_->sheet().SetText(Cell::kCrosstalkProtection, "50,23");
    // A norm of two figures: the verdict has to say which of them decides.
    results_->sheet().SetText(Cell::kParasiticModulationFirst, "51; 51,00");
    results_->show();
    QAction* open = results_->findChild<QAction*>(QStringLiteral("ProtocolAction"));
    QVERIFY(open != nullptr);
    QVERIFY(results_->menu(tch::ui::ResultsMenu::kNorms)->actions().contains(open));
    QCOMPARE(open->text(), QStringLiteral("Протокол измерений"));
    open->trigger();
    // The protocol window is found as a child of the results window, which therefore owns it.
    window_ = results_->findChild<ProtocolWindow*>();
    QVERIFY(window_ != nullptr);
    QVERIFY(window_->isVisible());
  }
  // Deleting the results window deletes the protocol window with it. `window_` is not to be used
  // after this until init() sets it again.
  void cleanup() { delete results_; }

  // The table has a row for each result cell, also for those without a norm yet: init() fills two,
  // and 55 rows are expected.
  void listsEveryResultCellWithItsNorm() {
    QCOMPARE(window_->table()->rowCount(), 55);
    const int row = window_->RowOf(Cell::kCrosstalkProtection);
    QCOMPARE(window_->table()->item(row, ProtocolWindow::kClause)->text(), QStringLiteral("2.7"));
    QCOMPARE(window_->table()->item(row, ProtocolWindow::kNorm)->text(), QStringLiteral("50,23"));
    QCOMPARE(window_->table()->item(row, ProtocolWindow::kUnit)->text(), QStringLiteral("дБ"));
    // A cell that belongs to a series is told apart by its parameter and its frequency, each in a
    // column of its own.
    const int delay = window_->RowOf(Cell::kDelayDecrease300);
    QCOMPARE(window_->table()->item(delay, ProtocolWindow::kParameter)->text(),
             QStringLiteral("снижение"));
    QCOMPARE(window_->table()->item(delay, ProtocolWindow::kFrequency)->text(),
             QStringLiteral("300"));
  }

  void typedValuesTurnTheVerdict() {
    // A protection has to be at least its norm, so the margin is measured minus norm: 52 − 50,23 =
    // +1,77.
    TypeMeasured(*window_, Cell::kCrosstalkProtection, QStringLiteral("52"));
    QCOMPARE(Text(*window_, Cell::kCrosstalkProtection, ProtocolWindow::kVerdict),
             QStringLiteral("норма выполнена, запас +1,77 дБ"));
    // A protection below its norm fails, and the summary says so.
    TypeMeasured(*window_, Cell::kCrosstalkProtection, QStringLiteral("49,5"));
    // 49,5 − 50,23 = −0,73.
    QCOMPARE(Text(*window_, Cell::kCrosstalkProtection, ProtocolWindow::kVerdict),
             QStringLiteral("норма не выполнена, запас -0,73 дБ"));
    QVERIFY(window_->table()
                ->item(window_->RowOf(Cell::kCrosstalkProtection), ProtocolWindow::kVerdict)
                ->font()
                .bold());
    QVERIFY2(window_->summary().contains(QStringLiteral("не выполнена 1")),
             qPrintable(window_->summary()));
    // Text that is no number stays in the cell and is named in the verdict instead of being
    // judged.
    TypeMeasured(*window_, Cell::kCrosstalkProtection, QStringLiteral("5x"));
    QCOMPARE(Text(*window_, Cell::kCrosstalkProtection, ProtocolWindow::kVerdict),
             QStringLiteral("не число: 5x"));
  }

  void aNewNormJudgesTheValueAgain() {
    // Both figures of the norm equal 51, so the margin is 50 − 51 = −1,00, and the first figure is
    // the one named as deciding.
    TypeMeasured(*window_, Cell::kParasiticModulationFirst, QStringLiteral("50"));
    QCOMPARE(Text(*window_, Cell::kParasiticModulationFirst, ProtocolWindow::kVerdict),
             QStringLiteral("норма не выполнена, запас -1,00 дБ (решает 51)"));
    // Writing to the sheet is enough: the open protocol window takes the new norm and judges the
    // typed 50 again. The margins are 50 − 45 = 5 and 50 − 47,99 = 2,01, and the smaller one
    // decides.
    results_->sheet().SetText(Cell::kParasiticModulationFirst, "45; 47,99");
    QCOMPARE(Text(*window_, Cell::kParasiticModulationFirst, ProtocolWindow::kNorm),
             QStringLiteral("45; 47,99"));
    QCOMPARE(Text(*window_, Cell::kParasiticModulationFirst, ProtocolWindow::kVerdict),
             QStringLiteral("норма выполнена, запас +2,01 дБ (решает 47,99)"));
  }

  void loadsAndSavesAMeasurementsFileAndNamesARefusedLine() {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    for (const auto& [path, text] : {std::pair{good, QByteArray("2.7;52\n3.6;48\n")},
                                     std::pair{bad, QByteArray("2.7;52\n2.7;53\n")}}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(text);
    }
    // An empty optional means success here and for the save methods; otherwise it holds the
    // message.
    QCOMPARE(window_->LoadFile(good), std::nullopt);
    QCOMPARE(Text(*window_, Cell::kCrosstalkProtection, ProtocolWindow::kMeasured),
             QStringLiteral("52"));
    // 48 − 51 = −3,00.
    QCOMPARE(Text(*window_, Cell::kParasiticModulationFirst, ProtocolWindow::kVerdict),
             QStringLiteral("норма не выполнена, запас -3,00 дБ (решает 51)"));
    const std::optional<QString> refusal = window_->LoadFile(bad);
    QVERIFY(refusal.has_value());
    // The message begins with the bare file name and the line number, without the folder.
    QVERIFY2(refusal->startsWith(QStringLiteral("bad.txt:2: ")), qPrintable(*refusal));
    QCOMPARE(Text(*window_, Cell::kCrosstalkProtection, ProtocolWindow::kMeasured),
             QStringLiteral("52"));  // the refused file changed nothing

    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    QCOMPARE(window_->SaveFile(saved), std::nullopt);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The leading line break in both patterns requires whole lines, and also that something stands
    // before the first value.
    QVERIFY2(
        text.contains(QStringLiteral("\n2.7;52\n")) && text.contains(QStringLiteral("\n3.6;48\n")),
        qPrintable(text));
  }

  // One failed value is followed through three outputs: the HTML page, the CSV table and the
  // printer.
  void savesAndPrintsTheProtocol() {
    TypeMeasured(*window_, Cell::kCrosstalkProtection, QStringLiteral("49,5"));
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("protocol.html"));
    const QString csv = dir.filePath(QStringLiteral("protocol.csv"));
    // The file's extension picks the format; ".pdf" is used the same way in the next test.
    QCOMPARE(window_->SaveProtocol(html), std::nullopt);
    QCOMPARE(window_->SaveProtocol(csv), std::nullopt);
    QFile htmlFile(html);
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(htmlFile.readAll());
    // Compared as raw markup, so the order of the cells, the class names and even the double space
    // in the clause's title have to match.
    QVERIFY2(page.contains(QStringLiteral(
                 "<td>2.7 Защищенность от внятных переходных влияний между прямым и  обратным "
                 "направлениями передачи, дБ</td><td class=\"number\">49,5</td>"
                 "<td class=\"number\">50,23</td><td class=\"number\">-0,73 дБ</td>"
                 "<td class=\"failed\"><b>норма не выполнена</b></td>")),
             qPrintable(page));
    QFile csvFile(csv);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(csvFile.readAll());
    // Lines end in CR LF. The fields after the clause that do not apply to this cell stay empty,
    // and the margin is a bare number because the unit has its own column.
    QVERIFY2(sheet.contains(QStringLiteral("\r\n2.7;;;50,23;дБ;49,5;-0,73;норма не выполнена\r\n")),
             qPrintable(sheet));

    // Printing goes to a file, so the test needs no real printer.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("protocol.pdf"));
    printer.setOutputFileName(pdf);
    window_->PrintProtocol(printer);
    QFile pdfFile(pdf);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes.
    QVERIFY(pdfFile.read(5) == "%PDF-");
  }

  // Saves a full protocol as PDF and reads it back with outside tools, to check that the document
  // itself carries the channel, the route, the verdicts and the digests of the tables.
  void theProtocolPdfStandsOnItsOwn() {
    // The example route over the shipped tables, with the channel's
    // details, as the results window's sheet source gives it.
    const QString source = QStringLiteral(TCH_SOURCE_DIR);
    tch::Route route;
    tch::ChannelDetails details;
    tch::LoadRouteFile(
        (source + QStringLiteral("/examples/mixed_analog_digital.csv")).toStdString(), route, {},
        &details);
    // Set after loading, so these values replace whatever the route file gave for the two fields.
    details.designation = "Москва – Тверь, кан. 12";
    details.checkedBy = "Петров П. П.";
    const std::filesystem::path root = source.toStdString();
    // The run is given the window's own sheet, and the norm sheet below is built from that same
    // sheet, so the run has to come first.
    const tch::report::RunRecord run =
        tch::report::RunAndRecord(route.head(), root, results_->sheet());
    const tch::report::NormSheet sheet =
        tch::report::BuildNormSheet({results_->sheet(),
                                     run,
                                     tch::RouteEntries(route.head()),
                                     std::string("mixed.csv"),
                                     {root, tch::DataRootSource::Option},
                                     "19.12.2026 10:00",
                                     "test",
                                     details});
    // The builder holds its own copy of the norm sheet, because the window outlives this slot's
    // locals until cleanup(). RefreshNorms() comes after it, so that the window works from the new
    // builder.
    window_->setSheetBuilder([sheet] { return sheet; });
    window_->RefreshNorms();
    TypeMeasured(*window_, Cell::kCrosstalkProtection, QStringLiteral("49,5"));
    // A delay passes when it is below its norm, so the margin is norm minus measured: 9,32 − 6,0 =
    // +3,32. With the failed 49,5 above this gives one met and one failed out of two, and the
    // channel as a whole does not conform.
    TypeMeasured(*window_, Cell::kDelayDecrease300, QStringLiteral("6,0"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("протокол.pdf"));
    QCOMPARE(window_->SaveProtocol(pdf), std::nullopt);
    QProcess text;
    // Needs pdftotext on the search path. "-layout" keeps each table row on one line, and the last
    // "-" sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    // Runs of spaces and line breaks become single spaces, so the expected strings are written
    // with single spaces, whatever the column widths.
    const QString all = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const QString& wanted :
         {QStringLiteral("Протокол измерений"), QStringLiteral("Канал: Москва – Тверь, кан. 12"),
          QStringLiteral("Станций: 5. Простых участков: 3. Общая длина: 605 км."),
          QStringLiteral("3.8 ГВП, снижение, 300 Гц, мс 6,0 9,32 +3,32 мс норма выполнена"),
          QStringLiteral("Проверено 2: норма выполнена 1, не выполнена 1"),
          QStringLiteral("Канал нормам не соответствует"),
          QStringLiteral("3.8 ГВП, мс превышение: 300, 400, 500"),
          QStringLiteral("Проверил ____________________ Петров П. П."),
          QStringLiteral("Страница 1 из")})
      QVERIFY2(all.contains(wanted), qPrintable(wanted + QStringLiteral(" in ") + all));
    // Each table file the run used has to be listed by its path followed by its SHA-256 digest.
    for (const tch::report::TableDigest& file : sheet.tables.files)
      QVERIFY2(all.contains(QString::fromStdString(file.path + " " + file.sha256)),
               file.path.c_str());
    // Checked before it is dereferenced; the note is then simplified like the page text, or its
    // own line breaks would prevent a match.
    QVERIFY(sheet.tables.illustrative.has_value());
    QVERIFY(all.contains(QString::fromStdString(*sheet.tables.illustrative).simplified()));
    // The rows name their cells by label, never by key.
    QVERIFY(!all.contains(QStringLiteral("3.8;300")));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(60000));
    // This output is not simplified, so the padding after "Title:" has to be exactly what pdfinfo
    // prints.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QStringLiteral("Title:           Москва – Тверь, кан. 12")));
  }

 private:
  // `results_` is owned by the test and deleted in cleanup(); `window_` merely points to its
  // child.
  ResultsWindow* results_ = nullptr;
  ProtocolWindow* window_ = nullptr;
};

// Supplies main() with the application object the widgets need; the .moc include below it belongs
// to the Q_OBJECT class defined in this source file.
QTEST_MAIN(ProtocolWindowTest)
#include "protocol_window_test.moc"
