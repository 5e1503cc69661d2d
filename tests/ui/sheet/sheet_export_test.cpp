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

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
tch::report::NormSheet ExpectedSheet(const std::filesystem::path& dataRoot,
                                     const QString& routeFile = kRoute) {
  tch::Route route;
  tch::LoadRouteFile(routeFile.toStdString(), route);
  tch::ResultSheet cells;
  const tch::report::RunRecord record = tch::report::RunAndRecord(route.head(), dataRoot, cells);
  return tch::report::BuildNormSheet({cells,
                                      record,
                                      tch::RouteEntries(route.head()),
                                      std::nullopt,
                                      {dataRoot, tch::DataRootSource::Option},
                                      "",
                                      "test"});
}

// A copy of the shipped DATA folder under `root`, without the marker of the
// illustrative tables.
void CopyTablesWithoutMarker(const QString& root) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(kSourceDir.toStdString()) / "DATA", fs::path(root.toStdString()) / "DATA",
           fs::copy_options::recursive);
  fs::remove(fs::path(root.toStdString()) / "DATA" / "ILLUSTRATIVE");
  // Nor the shipped manifest, which calls the set illustrative.
  fs::remove(fs::path(root.toStdString()) / "DATA" / "SET.txt");
}

}  // namespace

class SheetExportTest : public QObject {
  Q_OBJECT

 private slots:
  void pdfHoldsEveryLabelAndFigureAndTheWarningOnEveryPage();
  void tablesWithoutTheMarkerPrintNoWarning();
  void theHeadingHasEveryChannelFieldAndTheSheetEndsWithABlockToSign();
  void noTableThatFitsOnAPageIsSplit();
  void aLongRouteRepeatsItsHeaderAndLeavesNoFewRowsAlone();
  void everyFormatIsWritten();
  void badCallsExitTwoAndWriteNothing();
  void anExportOntoItsRouteFileOrAProtectedFileIsRefused();
  void aRunStoppedAtAnErrorExitsOneAndSaysSo();
};

void SheetExportTest::pdfHoldsEveryLabelAndFigureAndTheWarningOnEveryPage() {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("нормы.pdf"));
  const Run run =
      Desktop({QStringLiteral("--data-root"), kSourceDir, QStringLiteral("--export"), pdf, kRoute});
  QCOMPARE(run.status, 0);
  // Three pages of text (the heading and route with the 2.4 table, the 3.8
  // table and the other clauses, the tables used and the block to sign) and
  // the page of the two plots.
  QCOMPARE(PageCount(pdf), 4);

  const tch::report::NormSheet expected = ExpectedSheet(kSourceDir.toStdString());
  QVERIFY(expected.tables.illustrative.has_value());
  const QString warning = Flat(QString::fromStdString(*expected.tables.illustrative));
  QVERIFY(warning.contains(QStringLiteral("иллюстративные")));
  QString all;
  QString laidOut;
  for (int page = 1; page <= 4; ++page) {
    laidOut += PageText(pdf, page, true) + QLatin1Char(' ');
    const QString text = PageText(pdf, page);
    QVERIFY2(text.contains(warning), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(text)));
    QVERIFY2(text.contains(QStringLiteral("Страница %1 из 4").arg(page)), qPrintable(text));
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
  const QString plots = PageText(pdf, 4);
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

// The example route with every field of the channel's details and one the
// program does not know, at `path`.
void WriteRouteWithDetails(const QString& path) {
  QFile source(kRoute);
  QVERIFY(source.open(QIODevice::ReadOnly));
  QFile route(path);
  QVERIFY(route.open(QIODevice::WriteOnly));
  route.write(
      "#@ канал: Москва – Тверь, кан. 12\n#@ пункт А: Москва\n#@ пункт Б: Тверь\n"
      "#@ организация: ЛАЦ Тверского узла\n#@ цель измерений: приёмо-сдаточные\n"
      "#@ дата измерений: 18.12.2026\n#@ измерил: Иванов И. И.\n#@ проверил: Петров П. П.\n"
      "#@ прибор: ИПП-2\n#@ заводской номер прибора: 0412\n#@ дата поверки: 01.06.2026\n"
      "#@ антенна: А-1\n");
  route.write(source.readAll());
}

void SheetExportTest::theHeadingHasEveryChannelFieldAndTheSheetEndsWithABlockToSign() {
  QTemporaryDir dir;
  const QString route = dir.filePath(QStringLiteral("route.csv"));
  WriteRouteWithDetails(route);
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  QCOMPARE(
      Desktop({QStringLiteral("--data-root"), kSourceDir, QStringLiteral("--export"), pdf, route})
          .status,
      0);
  const QString first = PageText(pdf, 1, true);
  for (const char* field :
       {"Канал: Москва – Тверь, кан. 12", "Пункт А: Москва", "Пункт Б: Тверь",
        "Организация: ЛАЦ Тверского узла", "Цель измерений: приёмо-сдаточные",
        "Дата измерений: 18.12.2026", "Измерил: Иванов И. И.", "Проверил: Петров П. П.",
        "Прибор: ИПП-2", "Заводской номер прибора: 0412", "Дата поверки прибора: 01.06.2026",
        "антенна: А-1"})
    QVERIFY2(first.contains(QString::fromUtf8(field)), qPrintable(field + (" in " + first)));
  // The block to sign closes the text, before the page of the plots.
  const int pages = PageCount(pdf);
  const QString last = PageText(pdf, pages - 1, true);
  QVERIFY2(last.contains(QStringLiteral("Составил ____________________ Иванов И. И. дата")),
           qPrintable(last));
  QVERIFY2(last.contains(QStringLiteral("Проверил ____________________ Петров П. П. дата")),
           qPrintable(last));
  // The PDF is titled by the channel's designation.
  QVERIFY(Poppler(QStringLiteral("pdfinfo"), {pdf})
              .contains(QStringLiteral("Title:           Москва – Тверь, кан. 12")));

  // Without details, every field is a line to fill in by hand.
  const QString bare = dir.filePath(QStringLiteral("bare.pdf"));
  QCOMPARE(
      Desktop({QStringLiteral("--data-root"), kSourceDir, QStringLiteral("--export"), bare, kRoute})
          .status,
      0);
  const QString heading = PageText(bare, 1, true);
  QVERIFY2(heading.contains(QStringLiteral("Канал: ______________")), qPrintable(heading));
  QVERIFY2(heading.contains(QStringLiteral("Дата поверки прибора: ______________")),
           qPrintable(heading));
  const QString signatures = PageText(bare, PageCount(bare) - 1, true);
  QVERIFY2(signatures.contains(QStringLiteral("Составил ____________________ "
                                              "____________________ дата ____________________ "
                                              "(подпись) (фамилия, инициалы) Проверил")),
           qPrintable(signatures));
  QVERIFY(Poppler(QStringLiteral("pdfinfo"), {bare})
              .contains(QStringLiteral("Title:           Расчётные нормы")));
}

void SheetExportTest::noTableThatFitsOnAPageIsSplit() {
  // Each table of the sheet, by its first and last rows as pdftotext lays
  // them out, stands on one page: routes whose tables a page would cut
  // (the 3.8 table of the two-station route, the 2.4 table of the long one)
  // and the example with its channel's details.
  QTemporaryDir dir;
  const QString detailed = dir.filePath(QStringLiteral("route.csv"));
  WriteRouteWithDetails(detailed);
  for (const QString& route :
       {detailed, kSourceDir + QStringLiteral("/examples/two_stations_cable.csv"),
        kSourceDir + QStringLiteral("/examples/long_route_group_transits.csv")}) {
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QCOMPARE(
        Desktop({QStringLiteral("--data-root"), kSourceDir, QStringLiteral("--export"), pdf, route})
            .status,
        0);
    const tch::report::NormSheet expected = ExpectedSheet(kSourceDir.toStdString(), route);
    const auto lastLine = [&](tch::Clause clause) {
      for (const tch::report::SheetClause& c : expected.clauses)
        if (c.id == clause) {
          const tch::report::FrequencyLine& line = c.table->lines.back();
          return QString::fromStdString(line.frequency + " " +
                                        (line.excess.empty() ? "" : line.excess + " ") +
                                        line.decrease);
        }
      return QString();
    };
    const tch::report::RouteRow lastStation = expected.route.Row(expected.route.size() - 1);
    const struct {
      QString first, last;
    } tables[] = {
        {QStringLiteral("№ Номер станции"), QStringLiteral("%1 %2 Оконечная")
                                                .arg(expected.route.size())
                                                .arg(QString::fromStdString(lastStation.number))},
        {QStringLiteral("2.4 Частотная характеристика остаточного затухания Частота, Гц"),
         lastLine(tch::Clause::k2_4)},
        {QStringLiteral("3.8 ГВП Частота, Гц"), lastLine(tch::Clause::k3_8)},
        {QStringLiteral("Остальные пункты"), QStringLiteral("3.14 Дрожание фазы")},
        {QString::fromStdString(expected.tables.files.front().path),
         QString::fromStdString(expected.tables.files.back().path)},
    };
    const int pages = PageCount(pdf);
    for (const auto& table : tables) {
      int firstPage = 0, lastPage = 0;
      for (int page = 1; page < pages; ++page) {
        const QString text = PageText(pdf, page, true);
        if (firstPage == 0 && text.contains(table.first)) firstPage = page;
        if (text.contains(table.last)) lastPage = page;
      }
      QVERIFY2(firstPage != 0 && firstPage == lastPage,
               qPrintable(QStringLiteral("%1: «%2» on page %3, «%4» on page %5")
                              .arg(route, table.first)
                              .arg(firstPage)
                              .arg(table.last)
                              .arg(lastPage)));
    }
  }
}

// A route of `count` stations over analog line systems in turn, numbered
// 10000 on, with group transits between its two terminal stations.
void WriteAnalogRoute(const QString& path, int count) {
  QFile route(path);
  QVERIFY(route.open(QIODevice::WriteOnly));
  QByteArray text = "# number;kind;transit;receive;transmit;line;length\n10000;1;0;-1;0;0;100\n";
  for (int i = 1; i + 1 < count; ++i)
    text += QByteArray::number(10000 + i) + ";0;2;-1;-1;" + QByteArray::number(i % 58) + ";" +
            QByteArray::number(i * 37 % 1001) + "\n";
  text += QByteArray::number(10000 + count - 1) + ";1;0;0;-1;-1;0\n";
  route.write(text);
}

void SheetExportTest::aLongRouteRepeatsItsHeaderAndLeavesNoFewRowsAlone() {
  // Routes whose table runs over two, three and many pages, their lengths
  // such that a page would be left with a row or two of them (25 rows stand
  // on the first page, 41 on a later one): every station stands once and in
  // order, each page of the table starts with its header row, and its last
  // page holds at least six of its rows.
  QTemporaryDir dir;
  const QRegularExpression stationRow(QStringLiteral("^\\s*(\\d+)\\s+(1\\d{4})\\s"));
  for (const int count : {67, 68, 108, 600}) {
    const QString route = dir.filePath(QStringLiteral("r%1.csv").arg(count));
    WriteAnalogRoute(route, count);
    const QString pdf = dir.filePath(QStringLiteral("r%1.pdf").arg(count));
    QCOMPARE(
        Desktop({QStringLiteral("--data-root"), kSourceDir, QStringLiteral("--export"), pdf, route})
            .status,
        0);
    int next = 1;
    std::vector<int> rowsOnPages;
    const int pages = PageCount(pdf);
    for (int page = 1; page <= pages; ++page) {
      QStringList args = {QStringLiteral("-layout"), QStringLiteral("-f"),  QString::number(page),
                          QStringLiteral("-l"),      QString::number(page), pdf,
                          QStringLiteral("-")};
      const QStringList lines = Poppler(QStringLiteral("pdftotext"), args).split(QLatin1Char('\n'));
      int rows = 0;
      bool header = false;
      for (const QString& line : lines) {
        if (Flat(line).startsWith(QStringLiteral("№ Номер станции Тип станции Транзит")))
          header = true;
        const QRegularExpressionMatch row = stationRow.match(line);
        if (!row.hasMatch()) continue;
        QVERIFY2(header, qPrintable(QStringLiteral("%1 stations, page %2: a row above the header")
                                        .arg(count)
                                        .arg(page)));
        QCOMPARE(row.captured(1).toInt(), next);
        QCOMPARE(row.captured(2).toInt(), 9999 + next);
        ++next;
        ++rows;
      }
      if (rows > 0) rowsOnPages.push_back(rows);
    }
    QCOMPARE(next, count + 1);
    QVERIFY(rowsOnPages.size() >= 2);
    QVERIFY2(rowsOnPages.back() >= 6,
             qPrintable(QStringLiteral("%1 stations: %2 rows on the last page")
                            .arg(count)
                            .arg(rowsOnPages.back())));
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
      {{QStringLiteral("--export"), txt, kRoute}, "должно кончаться на .pdf, .html или .csv"},
      {{QStringLiteral("--export"), dir.filePath(QStringLiteral("sheet")), kRoute},
       "должно кончаться на .pdf, .html или .csv"},
      {{QStringLiteral("--export"), pdf}, "для --export нужен файл трассы"},
      {{QStringLiteral("--export")}, "параметру --export нужно имя файла"},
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

void SheetExportTest::anExportOntoItsRouteFileOrAProtectedFileIsRefused() {
  // Refused before anything is computed, the file as it was.
  QTemporaryDir dir;
  const QString route = dir.filePath(QStringLiteral("route.csv"));
  QVERIFY(QFile::copy(kRoute, route));
  const QString link = dir.filePath(QStringLiteral("link.csv"));
  QVERIFY(QFile::link(route, link));
  const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
  QFile protectedFile(kept);
  QVERIFY(protectedFile.open(QIODevice::WriteOnly));
  protectedFile.write("old");
  protectedFile.close();
  QVERIFY(protectedFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  const QByteArray routeBytes = Bytes(route);
  const struct {
    QString target;
    QString route;
    const char* says;
  } cases[] = {
      {route, route, "это тот же файл, что и входной"},
      {link, route, "это тот же файл, что и входной"},
      {kept, route, "файл защищён от записи"},
  };
  for (const auto& c : cases) {
    const Run run = Desktop(
        {QStringLiteral("--data-root"), kSourceDir, QStringLiteral("--export"), c.target, c.route});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(QStringLiteral("Файл %1 не записан: ").arg(c.target) +
                              QString::fromUtf8(c.says)),
             qPrintable(run.err));
  }
  QCOMPARE(Bytes(route), routeBytes);
  QCOMPARE(Bytes(kept), QByteArray("old"));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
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
