// tch-norms --export: the norm sheet of a route file written as PDF, HTML or
// CSV with no window. The PDF of the example mixed route is read back with
// poppler's pdfinfo and pdftotext: its pages, every clause label and figure,
// and the illustrative words on every page (and on none when the tables carry
// no marker).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "norms/result_cells.h"
#include "report/norm_sheet.h"
#include "report/run_record.h"
#include "report/table_digest.h"
#include "route/route.h"
#include "route/route_file.h"

namespace {

const QString kSourceDir = QStringLiteral(TCH_SOURCE_DIR);
const QString kRoute = kSourceDir + QStringLiteral("/examples/mixed_analog_digital.csv");

struct Run {
  int status = -1;
  QString err;
};

Run Desktop(const QStringList& args) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // No display at all: --export must not need one.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.remove(QStringLiteral("TCH_NORMS_DATA"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(TCH_DESKTOP_PATH), args);
  if (!program.waitForFinished(60000)) return {};
  return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
          QString::fromUtf8(program.readAllStandardError())};
}

QString Poppler(const QString& tool, const QStringList& args) {
  QProcess program;
  program.start(tool, args);
  if (!program.waitForFinished(60000) || program.exitCode() != 0) return QString();
  return QString::fromUtf8(program.readAllStandardOutput());
}

// Text with every run of blanks, line ends and no-break spaces as one blank,
// so that a label wrapped in a table cell still reads as one.
QString Flat(QString text) {
  text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
  return text.simplified();
}

int PageCount(const QString& pdf) {
  const QString info = Poppler(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch pages =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The text of one page, flattened; in reading order, or with `layout` as
// the page lays it out (a table's row on one line).
QString PageText(const QString& pdf, int page, bool layout = false) {
  QStringList args = {
      QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
      QStringLiteral("-")};
  if (layout) args.prepend(QStringLiteral("-layout"));
  return Flat(Poppler(QStringLiteral("pdftotext"), args));
}

// The sheet the program should print for the example route, computed here.
tch::report::NormSheet ExpectedSheet(const std::filesystem::path& dataRoot) {
  tch::Route route;
  tch::LoadRouteFile(kRoute.toStdString(), route);
  tch::ResultSheet cells;
  const tch::report::RunRecord record = tch::report::RunAndRecord(route.head(), dataRoot, cells);
  return tch::report::BuildNormSheet(
      {cells, record, {}, std::nullopt, {dataRoot, tch::DataRootSource::Option}, "", "test"});
}

// A copy of the shipped DATA folder under `root`, without the marker of the
// illustrative tables.
void CopyTablesWithoutMarker(const QString& root) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(kSourceDir.toStdString()) / "DATA", fs::path(root.toStdString()) / "DATA",
           fs::copy_options::recursive);
  fs::remove(fs::path(root.toStdString()) / "DATA" / "ILLUSTRATIVE");
}

}  // namespace

class SheetExportTest : public QObject {
  Q_OBJECT

 private slots:
  void pdfHoldsEveryLabelAndFigureAndTheWarningOnEveryPage();
  void tablesWithoutTheMarkerPrintNoWarning();
  void everyFormatIsWritten();
  void badCallsExitTwoAndWriteNothing();
  void aRunStoppedAtAnErrorExitsOneAndSaysSo();
};

void SheetExportTest::pdfHoldsEveryLabelAndFigureAndTheWarningOnEveryPage() {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("нормы.pdf"));
  const Run run =
      Desktop({QStringLiteral("--data-root"), kSourceDir, QStringLiteral("--export"), pdf, kRoute});
  QCOMPARE(run.status, 0);
  // Two pages of text (the heading and route, the 2.4 and 3.8 tables, the
  // other clauses, the tables used) and the page of the two plots.
  QCOMPARE(PageCount(pdf), 3);

  const tch::report::NormSheet expected = ExpectedSheet(kSourceDir.toStdString());
  QVERIFY(expected.tables.illustrative.has_value());
  const QString warning = Flat(QString::fromStdString(*expected.tables.illustrative));
  QVERIFY(warning.contains(QStringLiteral("иллюстративные")));
  QString all;
  QString laidOut;
  for (int page = 1; page <= 3; ++page) {
    laidOut += PageText(pdf, page, true) + QLatin1Char(' ');
    const QString text = PageText(pdf, page);
    QVERIFY2(text.contains(warning), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(text)));
    QVERIFY2(text.contains(QStringLiteral("Страница %1 из 3").arg(page)), qPrintable(text));
    all += text + QLatin1Char(' ');
  }
  for (const tch::ClauseInfo& clause : tch::Clauses())
    QVERIFY2(all.contains(Flat(QString::fromUtf8(
                 clause.label.text.data(), static_cast<qsizetype>(clause.label.text.size())))),
             clause.label.text.data());
  int figures = 0;
  for (const tch::report::SheetClause& clause : expected.clauses) {
    for (const tch::report::SheetCell& cell : clause.cells) {
      if (cell.text.empty()) continue;
      ++figures;
      QVERIFY2(all.contains(Flat(QString::fromStdString(cell.text))), cell.name.c_str());
    }
  }
  QCOMPARE(figures, int(tch::kCellCount));
  // The route and the tables used, with their digests.
  QVERIFY(laidOut.contains(QStringLiteral("4 30104 Транзитная ТЧ САЦО СИП-60 К-300 210")));
  QVERIFY(all.contains(QStringLiteral("Простых участков: 3. Общая длина: 605 км.")));
  for (const tch::report::TableDigest& file : expected.tables.files)
    QVERIFY2(laidOut.contains(QString::fromStdString(file.path + " " + file.sha256)),
             file.path.c_str());
  // The plots page: both titles and the axes' titles with their units.
  const QString plots = PageText(pdf, 3);
  QVERIFY(plots.contains(QStringLiteral("2.4 Частотная характеристика остаточного затухания")));
  QVERIFY(plots.contains(QStringLiteral("3.8 ГВП")));
  QCOMPARE(plots.count(QStringLiteral("Частота, Гц")), 2);
  QVERIFY(plots.contains(QStringLiteral("1020 Гц, дБ")));
  QVERIFY(plots.contains(QStringLiteral("1900 Гц, мс")));
  // Cyrillic text is embedded: the Liberation fonts are in the file.
  const QString fonts = Poppler(QStringLiteral("pdffonts"), {pdf});
  QVERIFY2(fonts.contains(QStringLiteral("LiberationSans")), qPrintable(fonts));
  for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2)) {
    if (line.trimmed().isEmpty()) continue;
    QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line));
  }
}

void SheetExportTest::tablesWithoutTheMarkerPrintNoWarning() {
  QTemporaryDir dir;
  CopyTablesWithoutMarker(dir.path());
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  QCOMPARE(
      Desktop({QStringLiteral("--data-root"), dir.path(), QStringLiteral("--export"), pdf, kRoute})
          .status,
      0);
  const int pages = PageCount(pdf);
  QVERIFY(pages >= 2);
  for (int page = 1; page <= pages; ++page)
    QVERIFY(!PageText(pdf, page).contains(QStringLiteral("иллюстративн")));
  // The figures are the same tables' figures.
  QVERIFY(PageText(pdf, 1).contains(QStringLiteral("3400 2,68")));
}

void SheetExportTest::everyFormatIsWritten() {
  QTemporaryDir dir;
  for (const QString& name :
       {QStringLiteral("a.pdf"), QStringLiteral("b.HTML"), QStringLiteral("c.csv")}) {
    const QString path = dir.filePath(name);
    const Run run = Desktop(
        {QStringLiteral("--data-root"), kSourceDir, QStringLiteral("--export=") + path, kRoute});
    QCOMPARE(run.status, 0);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
    const QByteArray bytes = file.readAll();
    if (name.endsWith(QLatin1String("pdf"))) QVERIFY(bytes.startsWith("%PDF-"));
    if (name.endsWith(QLatin1String("HTML"))) {
      QVERIFY(bytes.contains("<svg"));
      QVERIFY(bytes.contains("иллюстративные"));
    }
    if (name.endsWith(QLatin1String("csv"))) {
      QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
      QVERIFY(bytes.contains("2.4  Частотная характеристика остаточного затухания;"));
    }
  }
}

void SheetExportTest::badCallsExitTwoAndWriteNothing() {
  QTemporaryDir dir;
  const QString txt = dir.filePath(QStringLiteral("sheet.txt"));
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  const struct {
    QStringList args;
    const char* says;
  } cases[] = {
      {{QStringLiteral("--export"), txt, kRoute}, "must end in .pdf, .html or .csv"},
      {{QStringLiteral("--export"), dir.filePath(QStringLiteral("sheet")), kRoute},
       "must end in .pdf, .html or .csv"},
      {{QStringLiteral("--export"), pdf}, "--export needs a route file"},
      {{QStringLiteral("--export")}, "--export needs a file name"},
      {{QStringLiteral("--export"), pdf, dir.filePath(QStringLiteral("none.csv"))}, "none.csv"},
      // A folder that is not there: the file cannot be written.
      {{QStringLiteral("--export"), dir.filePath(QStringLiteral("no/such/sheet.pdf")), kRoute},
       "не записан"},
      {{QStringLiteral("--export"), dir.filePath(QStringLiteral("no/such/sheet.csv")), kRoute},
       "не записан"},
  };
  for (const auto& c : cases) {
    const Run run = Desktop(c.args);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(QString::fromUtf8(c.says)), qPrintable(run.err));
  }
  QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void SheetExportTest::aRunStoppedAtAnErrorExitsOneAndSaysSo() {
  QTemporaryDir dir;
  CopyTablesWithoutMarker(dir.path());
  // The 2.5 table without a single field: the run stops at clause 2.5.
  const tch::report::NormSheet shipped = ExpectedSheet(kSourceDir.toStdString());
  QString noiseTable;
  for (const tch::report::TableDigest& file : shipped.tables.files)
    if (file.path.find("Psof_M_Shum") != std::string::npos)
      noiseTable = QString::fromStdString(file.path);
  QVERIFY(!noiseTable.isEmpty());
  QFile damaged(dir.filePath(noiseTable));
  QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("no fields here\r\n");
  damaged.close();

  const QString pdf = dir.filePath(QStringLiteral("stopped.pdf"));
  const Run run =
      Desktop({QStringLiteral("--data-root"), dir.path(), QStringLiteral("--export"), pdf, kRoute});
  QCOMPARE(run.status, 1);
  QVERIFY(!run.err.isEmpty());
  QString all;
  for (int page = 1, pages = PageCount(pdf); page <= pages; ++page) all += PageText(pdf, page);
  QVERIFY(all.contains(QStringLiteral("Расчёт прерван ошибкой")));
  QVERIFY(all.contains(QString::fromUtf8(tch::report::kNotComputedText.data(),
                                         tch::report::kNotComputedText.size())));
  // The clauses before the error keep their figures.
  QVERIFY(all.contains(QStringLiteral("3400 2,68")));
}

QTEST_GUILESS_MAIN(SheetExportTest)
#include "sheet_export_test.moc"
