// The norm sheet of the results window with what it may carry beyond the
// norms: the measurement protocol once measured values are entered in
// "Протокол измерений", and the appendix of explanations once "Пояснения в
// приложении" is checked. The example mixed route is computed through the
// sheet's recording; the PDF is read back with pdftotext. Without either the
// files are what the sheet alone gives.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "norms/calculation_context.h"
#include "norms/explanation.h"
#include "norms/result_cells.h"
#include "protocol/verdict.h"
#include "report/sheet_writers.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tables/norm_table.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/sheet_commands.h"
#include "ui/sheet/sheet_source.h"
#include "ui_test_support.h"

using tch::Cell;
using tch::ui::ExportFormat;
using tch::ui::ProtocolWindow;

namespace {

const std::string kSourceDir = TCH_SOURCE_DIR;
const std::string kRoute = kSourceDir + "/examples/mixed_analog_digital.csv";

QByteArray Bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The PDF's text, every run of blanks and line ends as one blank.
QString PdfText(const QString& pdf) {
  QProcess program;
  program.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!program.waitForFinished(60000) || program.exitCode() != 0) return QString();
  QString text = QString::fromUtf8(program.readAllStandardOutput());
  text.replace(QChar(0x00A0), QLatin1Char(' '));
  return text.simplified();
}

QString Flat(const std::string& text) { return QString::fromStdString(text).simplified(); }

}  // namespace

class SheetExtrasTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void init();
  void cleanup();
  void withoutExtrasTheFilesAreTheSheetAlone();
  void measuredValuesAddTheProtocol();
  void theAppendixHoldsEveryExplanation();
  void explainedWhenAskedAsATracedRunExplains();

 private:
  // Exports the sheet built now in `format` with the window's extras.
  QString Export(ExportFormat format, const QString& name);

  tch::ui::ResultsWindow* window_ = nullptr;
  tch::ui::RouteDialog* dialog_ = nullptr;
  tch::ui::SheetSource* source_ = nullptr;
  QTemporaryDir dir_;
};

void SheetExtrasTest::init() {
  window_ = new tch::ui::ResultsWindow;
  window_->setShowReaction([] {});
  dialog_ = new tch::ui::RouteDialog(window_->sheet(), kSourceDir);
  tch::ui::InstallProtocolCommands(*window_);
  source_ = &tch::ui::InstallSheetCommands(*window_, {kSourceDir, tch::DataRootSource::Option});
  dialog_->setCalculation(source_->Recording(dialog_->calculation()));
  // The dialog's run over the example route, as "Рассчитать" runs it.
  tch::Route route;
  tch::LoadRouteFile(kRoute, route);
  tch::NormTables tables(kSourceDir);
  tch::CalculationContext context{window_->sheet(), tables};
  dialog_->calculation()(route.head(), context);
  QCOMPARE(window_->sheet().GetText(Cell::kResponseExcess300), std::string("2,81"));
}

void SheetExtrasTest::cleanup() {
  delete dialog_;
  delete window_;
}

QString SheetExtrasTest::Export(ExportFormat format, const QString& name) {
  const QString path = dir_.filePath(name);
  const QString problem =
      tch::ui::ExportSheet(source_->Build(), format, path, tch::ui::CurrentSheetExtras(*window_));
  if (!problem.isEmpty()) qWarning("%s", qPrintable(problem));
  return path;
}

void SheetExtrasTest::withoutExtrasTheFilesAreTheSheetAlone() {
  // The option stands in "Файл", off; the protocol window open with nothing
  // measured adds nothing either.
  auto* appendix = window_->findChild<QAction*>(QStringLiteral("ExplanationsAppendixAction"));
  QVERIFY(appendix != nullptr);
  QCOMPARE(appendix->text(), QStringLiteral("Пояснения в приложении"));
  QVERIFY(appendix->isCheckable());
  QVERIFY(!appendix->isChecked());
  QVERIFY(window_->menu(tch::ui::ResultsMenu::kFile)->actions().contains(appendix));
  window_->findChild<QAction*>(QStringLiteral("ProtocolAction"))->trigger();
  QVERIFY(window_->findChild<ProtocolWindow*>() != nullptr);
  const tch::ui::SheetExtras extras = tch::ui::CurrentSheetExtras(*window_);
  QVERIFY(!extras.protocol.has_value());
  QVERIFY(extras.explanations == nullptr);

  const tch::report::NormSheet sheet = source_->Build();
  const QString html = dir_.filePath(QStringLiteral("a.html"));
  const QString csv = dir_.filePath(QStringLiteral("a.csv"));
  const QString pdf = dir_.filePath(QStringLiteral("a.pdf"));
  const QString plainPdf = dir_.filePath(QStringLiteral("plain.pdf"));
  QVERIFY(tch::ui::ExportSheet(sheet, ExportFormat::kHtml, html, extras).isEmpty());
  QVERIFY(tch::ui::ExportSheet(sheet, ExportFormat::kCsv, csv, extras).isEmpty());
  QVERIFY(tch::ui::ExportSheet(sheet, ExportFormat::kPdf, pdf, extras).isEmpty());
  QVERIFY(tch::ui::ExportSheet(sheet, ExportFormat::kPdf, plainPdf).isEmpty());
  QCOMPARE(Bytes(html), QByteArray::fromStdString(tch::report::HtmlReport(sheet)));
  QCOMPARE(Bytes(csv), QByteArray::fromStdString(tch::report::CsvReport(sheet)));
  const QString text = PdfText(pdf);
  QVERIFY(text.contains(QStringLiteral("Нормативные таблицы")));
  QCOMPARE(text, PdfText(plainPdf));
  QVERIFY(!text.contains(QStringLiteral("Протокол измерений")));
  QVERIFY(!text.contains(QStringLiteral("Как получены")));
}

void SheetExtrasTest::measuredValuesAddTheProtocol() {
  window_->findChild<QAction*>(QStringLiteral("ProtocolAction"))->trigger();
  auto* protocolWindow = window_->findChild<ProtocolWindow*>();
  QVERIFY(protocolWindow != nullptr);
  // A noise far under its norm (not more than) and a crosstalk protection
  // far under its own (not less than).
  QTableWidget* table = protocolWindow->table();
  table->item(protocolWindow->RowOf(Cell::kPsophometricNoise), ProtocolWindow::kMeasured)
      ->setText(QStringLiteral("100"));
  table->item(protocolWindow->RowOf(Cell::kCrosstalkProtection), ProtocolWindow::kMeasured)
      ->setText(QStringLiteral("1,5"));
  const QString met =
      table->item(protocolWindow->RowOf(Cell::kPsophometricNoise), ProtocolWindow::kVerdict)
          ->text();
  const QString failed =
      table->item(protocolWindow->RowOf(Cell::kCrosstalkProtection), ProtocolWindow::kVerdict)
          ->text();
  QVERIFY2(met.startsWith(QStringLiteral("норма выполнена")), qPrintable(met));
  QVERIFY2(failed.startsWith(QStringLiteral("норма не выполнена")), qPrintable(failed));
  const tch::ui::SheetExtras extras = tch::ui::CurrentSheetExtras(*window_);
  QVERIFY(extras.protocol.has_value());
  QCOMPARE(extras.protocol->checked(), std::size_t(2));

  const QString text = PdfText(Export(ExportFormat::kPdf, QStringLiteral("p.pdf")));
  QVERIFY2(text.contains(QStringLiteral("Протокол измерений")), qPrintable(text));
  QVERIFY(text.contains(QStringLiteral("норма выполнена")));
  QVERIFY(text.contains(QStringLiteral("норма не выполнена")));
  QVERIFY(text.contains(Flat(tch::protocol::SummaryText(*extras.protocol))));
  QVERIFY(text.contains(QStringLiteral("Канал нормам не соответствует")));
  // The norms are all still there, the protocol after them.
  QVERIFY(text.indexOf(QStringLiteral("Нормативные таблицы")) <
          text.indexOf(QStringLiteral("Протокол измерений")));

  const QByteArray html = Bytes(Export(ExportFormat::kHtml, QStringLiteral("p.html")));
  QVERIFY(html.contains("<h2>Протокол измерений</h2>"));
  QVERIFY(html.contains("норма не выполнена"));
  QVERIFY(html.contains("<svg"));
  const QByteArray csv = Bytes(Export(ExportFormat::kCsv, QStringLiteral("p.csv")));
  QVERIFY(csv.contains("Единица;Измерено;Запас;Вывод\r\n"));
  QVERIFY(csv.contains(";100;"));
  QVERIFY(csv.contains("Протокол измерений;"));

  // The values cleared: the sheet alone again.
  table->item(protocolWindow->RowOf(Cell::kPsophometricNoise), ProtocolWindow::kMeasured)
      ->setText(QString());
  table->item(protocolWindow->RowOf(Cell::kCrosstalkProtection), ProtocolWindow::kMeasured)
      ->setText(QString());
  QVERIFY(!tch::ui::CurrentSheetExtras(*window_).protocol.has_value());
}

void SheetExtrasTest::theAppendixHoldsEveryExplanation() {
  const tch::ExplanationTrace& trace = source_->explanations();
  const tch::ClauseExplanation* noise = trace.Find(tch::Clause::k2_5);
  QVERIFY(noise != nullptr);
  // The formula of clause 2.5 with its numbers.
  QString formula;
  for (const std::string& line : tch::ExplanationLines(*noise))
    if (line.find("Σ длина·пВтОп/км") != std::string::npos) formula = Flat(line);
  QVERIFY(!formula.isEmpty());

  window_->findChild<QAction*>(QStringLiteral("ExplanationsAppendixAction"))->trigger();
  const tch::ui::SheetExtras extras = tch::ui::CurrentSheetExtras(*window_);
  QCOMPARE(extras.explanations, &trace);
  QVERIFY(!extras.protocol.has_value());

  const QString text = PdfText(Export(ExportFormat::kPdf, QStringLiteral("e.pdf")));
  QVERIFY2(text.contains(QStringLiteral("Приложение. Как получены нормы")), qPrintable(text));
  QVERIFY2(text.contains(formula), qPrintable(formula));
  // Every explained clause has its heading in the appendix.
  const QString appendix = text.mid(text.indexOf(QStringLiteral("Приложение. Как получены")));
  for (const tch::ClauseInfo& clause : tch::Clauses())
    if (trace.Find(clause.id) != nullptr)
      QVERIFY2(appendix.contains(Flat(std::string(clause.label.text))), clause.label.text.data());

  const tch::report::NormSheet sheet = source_->Build();
  const QString html = dir_.filePath(QStringLiteral("e.html"));
  QVERIFY(tch::ui::ExportSheet(sheet, ExportFormat::kHtml, html, extras).isEmpty());
  QCOMPARE(Bytes(html), QByteArray::fromStdString(tch::report::HtmlReport(sheet, &trace)));
  // The CSV has no appendix.
  const QString csv = dir_.filePath(QStringLiteral("e.csv"));
  QVERIFY(tch::ui::ExportSheet(sheet, ExportFormat::kCsv, csv, extras).isEmpty());
  QCOMPARE(Bytes(csv), QByteArray::fromStdString(tch::report::CsvReport(sheet)));

  // Unchecked again: no appendix.
  window_->findChild<QAction*>(QStringLiteral("ExplanationsAppendixAction"))->trigger();
  QVERIFY(tch::ui::CurrentSheetExtras(*window_).explanations == nullptr);
}

void SheetExtrasTest::explainedWhenAskedAsATracedRunExplains() {
  // The dialog's run recorded no explanation; the first asked for records
  // the run's, clause by clause those of a run with the trace attached.
  QVERIFY(!source_->explained());
  tch::Route route;
  tch::LoadRouteFile(kRoute, route);
  tch::NormTables tables(kSourceDir);
  tch::ResultSheet cells;
  tch::ExplanationTrace traced;
  tch::CalculationContext context{cells, tables};
  context.trace = &traced;
  tch::RunNormCalculators(route.head(), context);
  const tch::ExplanationTrace& ours = source_->explanations();
  QVERIFY(source_->explained());
  QCOMPARE(ours.explanations().size(), traced.explanations().size());
  QVERIFY(traced.explanations().size() >= 10);
  for (const tch::ClauseInfo& clause : tch::Clauses()) {
    const tch::ClauseExplanation* theirs = traced.Find(clause.id);
    const tch::ClauseExplanation* mine = ours.Find(clause.id);
    QCOMPARE(theirs == nullptr, mine == nullptr);
    if (theirs != nullptr) QCOMPARE(tch::ExplanationLines(*mine), tch::ExplanationLines(*theirs));
  }
  // The next run is explained afresh, when asked.
  tch::CalculationContext again{window_->sheet(), tables};
  dialog_->calculation()(route.head(), again);
  QVERIFY(!source_->explained());
  QVERIFY(source_->explanations().Find(tch::Clause::k2_5) != nullptr);
}

QTEST_MAIN(SheetExtrasTest)
#include "sheet_extras_test.moc"
