// The plots window and the norm sheet's commands of the results window: the
// masks of the example mixed route drawn where their figures say (pixels
// sampled in a grab of the window), the menu commands in their menus, and a
// calculation run by the route dialog recorded for the sheet.
#include "ui/sheet/plots_window.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "io/write_error.h"
#include "report/mask_plot.h"
#include "report/run_record.h"
#include "route/route.h"
#include "route/route_file.h"
#include "ui/app/start_up.h"
#include "ui/results/results_window.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/mask_painter.h"
#include "ui/sheet/print_sheet.h"
#include "ui/sheet/sheet_commands.h"
#include "ui/sheet/sheet_source.h"
#include "ui_test_support.h"

namespace {

const std::string kSourceDir = TCH_SOURCE_DIR;
const std::string kRoute = kSourceDir + "/examples/mixed_analog_digital.csv";

tch::report::NormSheet ExampleSheet() {
  tch::Route route;
  tch::LoadRouteFile(kRoute, route);
  tch::ResultSheet cells;
  const tch::report::RunRecord record = tch::report::RunAndRecord(route.head(), kSourceDir, cells);
  return tch::report::BuildNormSheet({cells,
                                      record,
                                      tch::RouteEntries(route.head()),
                                      std::nullopt,
                                      {kSourceDir, tch::DataRootSource::Option},
                                      "",
                                      "test"});
}

bool Dark(QRgb pixel) { return qGray(pixel) < 100; }
bool Light(QRgb pixel) { return qGray(pixel) > 200; }

// Whether a dark pixel lies within `radius` of `at`.
bool DarkNear(const QImage& image, QPoint at, int radius = 4) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (image.valid(at + QPoint(dx, dy)) && Dark(image.pixel(at + QPoint(dx, dy)))) return true;
  return false;
}

const tch::report::MaskFigure& Extreme(const tch::report::Mask& mask, bool highest) {
  const tch::report::MaskFigure* best = nullptr;
  for (const tch::report::MaskFigure& figure : mask.figures) {
    if (figure.hz == 0) continue;
    if (best == nullptr || (highest ? figure.value > best->value : figure.value < best->value))
      best = &figure;
  }
  return *best;
}

// The highest (lowest) value of a bound.
double MaxValue(const std::vector<tch::report::MaskPoint>& line, bool highest) {
  double best = line.front().value;
  for (const tch::report::MaskPoint& p : line)
    best = highest ? std::max(best, p.value) : std::min(best, p.value);
  return best;
}

// The middle (frequency, value) of the lowest horizontal step of a bound.
QPointF DeepestStep(const std::vector<tch::report::MaskPoint>& line) {
  const double lowest = MaxValue(line, false);
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i].value == lowest && line[i + 1].value == lowest)
      return {(line[i].hz + line[i + 1].hz) / 2, lowest};
  return {0, 0};
}

}  // namespace

class PlotsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void masksFallWhereTheFiguresSay();
  void commandsStandInTheirMenusAndTheRunIsRecorded();
  void axisNumbersHaveADecimalComma();
  void aPrinterGetsTheSamePagesAsThePdf();
  void aRouteFileOpenedAtStartUpIsTheSheetsRoute();
  void escapeAndCtrlWCloseTheWindow();
  void aPlotIsCopiedAndSavedAsPngOrSvg();
  void theLineUnderThePlotsTellsWhatLiesUnderThePointer();
};

void PlotsWindowTest::masksFallWhereTheFiguresSay() {
  const tch::report::NormSheet sheet = ExampleSheet();
  tch::ui::PlotsWindow window([&sheet] { return sheet; });
  window.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QImage image = window.grab().toImage();
  QVERIFY(!image.isNull());

  for (tch::ui::MaskPlotWidget* plot : {window.frequencyResponsePlot(), window.groupDelayPlot()}) {
    const tch::report::Mask& mask = plot->mask();
    QVERIFY(!mask.upper.empty());
    QVERIFY(!mask.lower.empty());
    const QPoint offset = plot->mapTo(&window, QPoint(0, 0));
    const QRect area = QRect(offset, plot->size());
    // Not blank: plenty of dark pixels (lines, marks, text) on white.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) dark += Dark(image.pixel(x, y));
    QVERIFY2(dark > area.width() * area.height() / 100, qPrintable(QString::number(dark)));

    const tch::ui::MaskFrame frame = tch::ui::FrameOfMask(
        mask, QRectF(plot->rect()).adjusted(10, 8, -10, -6), tch::ui::MaskPlotWidget::kTextHeight);
    const auto pixelAt = [&](double hz, double value) {
      return (frame.At(hz, value) + QPointF(offset)).toPoint();
    };
    // The highest excess is marked where it lies, the deepest decrease
    // drawn there (the 2.4 decrease is one figure for the band: its line);
    // above the highest and below the deepest the plot is empty.
    const tch::report::MaskFigure& top = Extreme(mask, true);
    QCOMPARE(top.value, MaxValue(mask.upper, true));
    const QPointF deepest = DeepestStep(mask.lower);
    QVERIFY(deepest.y() < 0);
    QVERIFY2(DarkNear(image, pixelAt(top.hz, top.value)), qPrintable(QString::number(top.hz)));
    QVERIFY(DarkNear(image, pixelAt(deepest.x(), deepest.y())));
    const double span = frame.geometry.valueMax - frame.geometry.valueMin;
    const QPoint above = pixelAt(top.hz, top.value + span / 25);
    const QPoint below = pixelAt(deepest.x(), deepest.y() - span / 25);
    QVERIFY(frame.plot.translated(offset).contains(above));
    QVERIFY(frame.plot.translated(offset).contains(below));
    QVERIFY(Light(image.pixel(above)));
    QVERIFY(Light(image.pixel(below)));
    // Inside the corridor, in the middle of the first step of the upper
    // bound, halfway down to zero: the light shade (or a grey grid line),
    // neither white nor a line.
    const double midHz = (mask.upper[0].hz + mask.upper[1].hz) / 2;
    const int inside = qGray(image.pixel(pixelAt(midHz, mask.upper[0].value / 2)));
    QVERIFY2(inside > 150 && inside < 250, qPrintable(QString::number(inside)));
  }
  // 2.4's highest excess is the 300 Hz figure of the sheet, 2,81 dB.
  const tch::report::MaskFigure& top2_4 = Extreme(window.frequencyResponsePlot()->mask(), true);
  QCOMPARE(top2_4.hz, 300);
  QCOMPARE(top2_4.value, double(2.81f));  // the figure as the single-precision calculators hold it
}

void PlotsWindowTest::commandsStandInTheirMenusAndTheRunIsRecorded() {
  tch::ui::ResultsWindow window;
  tch::ui::RouteDialog dialog(window.sheet(), kSourceDir);
  tch::ui::SheetSource& source =
      tch::ui::InstallSheetCommands(window, {kSourceDir, tch::DataRootSource::Option});
  dialog.setCalculation(source.Recording(dialog.calculation()));
  source.setRouteFileName([] { return std::optional<std::string>("трасса.csv"); });

  // "Файл": the three commands before "Выход"; "Нормы": "Графики".
  QStringList file;
  for (QAction* action : window.menu(tch::ui::ResultsMenu::kFile)->actions())
    if (!action->isSeparator()) file << action->text();
  QCOMPARE(file.mid(file.size() - 4),
           QStringList({QStringLiteral("Печать…"), QStringLiteral("Предварительный просмотр…"),
                        QStringLiteral("Экспорт…"), QStringLiteral("Выход")}));
  auto* print = window.findChild<QAction*>(QStringLiteral("PrintAction"));
  QVERIFY(print != nullptr);
  QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  QAction* plots = window.findChild<QAction*>(QStringLiteral("PlotsAction"));
  QVERIFY(plots != nullptr);
  QVERIFY(window.menu(tch::ui::ResultsMenu::kNorms)->actions().contains(plots));

  // The dialog's calculation, run over the example route, is recorded.
  tch::Route route;
  tch::LoadRouteFile(kRoute, route);
  tch::NormTables tables(kSourceDir);
  tch::CalculationContext context{window.sheet(), tables};
  dialog.calculation()(route.head(), context);
  const tch::report::NormSheet sheet = source.Build();
  QCOMPARE(sheet.route.size(), std::size_t(5));
  QCOMPARE(sheet.route.Row(3).number, std::string("30104"));
  QCOMPARE(sheet.route.totalLengthKm, 605);
  QCOMPARE(sheet.heading.routeFile, std::optional<std::string>("трасса.csv"));
  QCOMPARE(sheet.heading.routeFile, std::optional<std::string>("трасса.csv"));
  QVERIFY(sheet.complete());
  QVERIFY(sheet.tables.illustrative.has_value());
  QVERIFY(sheet.tables.files.size() >= 3);
  const tch::report::NormSheet expected = ExampleSheet();
  for (tch::Cell cell : tch::ResultCells())
    QCOMPARE(sheet.cells.GetText(cell), expected.cells.GetText(cell));
  QCOMPARE(sheet.tables.files.size(), expected.tables.files.size());

  // "Графики" opens the plots window with these figures.
  plots->trigger();
  auto* plotsWindow = window.findChild<tch::ui::PlotsWindow*>();
  QVERIFY(plotsWindow != nullptr);
  QVERIFY(plotsWindow->isVisible());
  QCOMPARE(plotsWindow->windowTitle(), QStringLiteral("Графики"));
  QCOMPARE(plotsWindow->groupDelayPlot()->mask().figures.size(), std::size_t(30));
}

void PlotsWindowTest::axisNumbersHaveADecimalComma() {
  QCOMPARE(tch::ui::AxisNumber(-0.5), QStringLiteral("-0,5"));
  QCOMPARE(tch::ui::AxisNumber(2.25), QStringLiteral("2,25"));
  QCOMPARE(tch::ui::AxisNumber(10), QStringLiteral("10"));
  QCOMPARE(tch::ui::AxisNumber(-1e-12), QStringLiteral("0"));
}

void PlotsWindowTest::aPrinterGetsTheSamePagesAsThePdf() {
  // "Печать…" paints on the printer the dialog set up, in its resolution;
  // the pages break as in the PDF of --export, whatever the resolution.
  const tch::report::NormSheet sheet = ExampleSheet();
  QTemporaryDir dir;
  const int pdfPages = tch::ui::WriteSheetPdf(sheet, dir.filePath(QStringLiteral("a.pdf")));
  QCOMPARE(pdfPages, 4);
  for (const QPrinter::PrinterMode mode : {QPrinter::ScreenResolution, QPrinter::HighResolution}) {
    QPrinter printer(mode);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    tch::ui::UseSheetPageLayout(printer);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(tch::ui::PaintSheet(printer, sheet), pdfPages);
  }
  // A file that cannot be written is reported, with the system's reason.
  QVERIFY_THROWS_EXCEPTION(
      tch::io::WriteError,
      tch::ui::WriteSheetPdf(sheet, dir.filePath(QStringLiteral("no/such/a.pdf"))));
}

void PlotsWindowTest::aRouteFileOpenedAtStartUpIsTheSheetsRoute() {
  // The application as started with a route file: the route document
  // computes it through the sheet's recording, so that the sheet names the
  // file and lists its stations.
  tch::ui::test::MessageRecorder messages;
  QTemporaryDir dir;
  tch::ui::StartUpOptions options;
  options.dataRoot = kSourceDir;
  options.routeFile = QString::fromStdString(kRoute);
  options.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
  options.askAboutUnsavedRoute = false;
  std::optional<tch::report::NormSheet> sheet;
  QTimer::singleShot(300, [&sheet] {
    auto* window = tch::ui::test::TopLevel<tch::ui::ResultsWindow>();
    if (window == nullptr) return;
    if (tch::ui::SheetSource* source = tch::ui::FindSheetSource(*window)) sheet = source->Build();
    window->close();
  });
  QTimer::singleShot(20000, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
  });
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(messages.messages.isEmpty());
  QVERIFY(sheet.has_value());
  QVERIFY(sheet->heading.routeFile.has_value());
  QVERIFY(sheet->heading.routeFile->ends_with("examples/mixed_analog_digital.csv"));
  QCOMPARE(sheet->route.size(), std::size_t(5));
  QCOMPARE(sheet->route.Row(0).number, std::string("30101"));
  QVERIFY(sheet->complete());
  QCOMPARE(sheet->tables.files.size(), ExampleSheet().tables.files.size());
  QCOMPARE(sheet->cells.GetText(tch::Cell::kResponseExcess300), std::string("2,81"));
}

void PlotsWindowTest::escapeAndCtrlWCloseTheWindow() {
  const tch::report::NormSheet sheet = ExampleSheet();
  tch::ui::PlotsWindow window([&sheet] { return sheet; });
  window.refresh();
  for (const QKeyCombination key :
       {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QTest::keyClick(window.frequencyResponsePlot(), key.key(), key.keyboardModifiers());
    QVERIFY2(!window.isVisible(), qPrintable(QKeySequence(key).toString()));
  }
}

void PlotsWindowTest::aPlotIsCopiedAndSavedAsPngOrSvg() {
  const tch::report::NormSheet sheet = ExampleSheet();
  tch::ui::PlotsWindow window([&sheet] { return sheet; });
  window.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  tch::ui::MaskPlotWidget* plot = window.groupDelayPlot();
  // The context menu holds the two commands.
  QCOMPARE(plot->contextMenuPolicy(), Qt::ActionsContextMenu);
  QStringList texts;
  for (QAction* action : plot->actions()) texts << action->text();
  QCOMPARE(texts,
           QStringList({QStringLiteral("Копировать график"), QStringLiteral("Сохранить график…")}));

  // Copied: the plot at twice its size, drawn as on the screen.
  QGuiApplication::clipboard()->clear();
  plot->copyAction()->trigger();
  const QImage copied = QGuiApplication::clipboard()->image();
  QCOMPARE(copied.size(), plot->size() * 2);
  const QImage shown = plot->grab().toImage();
  int dark = 0, darkShown = 0;
  for (int y = 0; y < copied.height(); y += 2)
    for (int x = 0; x < copied.width(); x += 2) dark += Dark(copied.pixel(x, y));
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) darkShown += Dark(shown.pixel(x, y));
  QVERIFY2(dark > darkShown / 2 && dark < darkShown * 2,
           qPrintable(QStringLiteral("%1 against %2").arg(dark).arg(darkShown)));

  // Saved by the extension of the name: a PNG that reads back as the picture,
  // an SVG drawing titled by the clause; a folder that is not there is said.
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("график.png"));
  QCOMPARE(tch::ui::WritePlotPicture(*plot, png), std::nullopt);
  QImage read(png);
  QCOMPARE(read.size(), plot->size() * 2);
  const QString svg = dir.filePath(QStringLiteral("график.svg"));
  QCOMPARE(tch::ui::WritePlotPicture(*plot, svg), std::nullopt);
  QFile file(svg);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString drawing = QString::fromUtf8(file.readAll());
  QVERIFY(drawing.contains(QStringLiteral("<svg")));
  QVERIFY(plot->mask().title.starts_with("3.8"));
  QVERIFY(drawing.contains(
      QStringLiteral("<title>%1</title>").arg(QString::fromStdString(plot->mask().title))));
  QVERIFY(drawing.contains(QStringLiteral("1900 Гц, мс")));
  const std::optional<QString> refused =
      tch::ui::WritePlotPicture(*plot, dir.filePath(QStringLiteral("нет/график.png")));
  QVERIFY(refused.has_value());
  QVERIFY2(refused->contains(QStringLiteral("нет/график.png")), qPrintable(*refused));
}

void PlotsWindowTest::theLineUnderThePlotsTellsWhatLiesUnderThePointer() {
  const tch::report::NormSheet sheet = ExampleSheet();
  tch::ui::PlotsWindow window([&sheet] { return sheet; });
  window.refresh();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  tch::ui::MaskPlotWidget* plot = window.frequencyResponsePlot();
  const tch::ui::MaskFrame frame = plot->frame();
  // Over the axes: the frequency and the value there, a decimal comma, within
  // a pixel of where the pointer stands.
  QTest::mouseMove(plot, frame.At(1000, 1.0).toPoint());
  const QRegularExpressionMatch at =
      QRegularExpression(QStringLiteral("^(\\d+) Гц; (-?\\d+),(\\d\\d) дБ$"))
          .match(window.pointerLine()->text());
  QVERIFY2(at.hasMatch(), qPrintable(window.pointerLine()->text()));
  const double hzPerPixel = (frame.geometry.hzMax - frame.geometry.hzMin) / frame.plot.width();
  const double valuePerPixel =
      (frame.geometry.valueMax - frame.geometry.valueMin) / frame.plot.height();
  QVERIFY(std::abs(at.captured(1).toDouble() - 1000) <= hzPerPixel + 1);
  const double value = (at.captured(2) + QLatin1Char('.') + at.captured(3)).toDouble();
  QVERIFY(std::abs(value - 1.0) <= valuePerPixel + 0.01);
  // On a marked figure: the figure, as the sheet writes it.
  const tch::report::MaskFigure& top = Extreme(plot->mask(), true);
  QTest::mouseMove(plot, frame.At(top.hz, top.value).toPoint());
  QCOMPARE(window.pointerLine()->text(), QStringLiteral("300 Гц: норма 2,81 дБ, превышение"));
  // Off the axes: nothing.
  QTest::mouseMove(plot, QPoint(2, 2));
  QCOMPARE(window.pointerLine()->text(), QString());
  // The group delay plot in its unit.
  tch::ui::MaskPlotWidget* delay = window.groupDelayPlot();
  QTest::mouseMove(delay, delay->frame().At(2000, 0.5).toPoint());
  QVERIFY2(window.pointerLine()->text().endsWith(QStringLiteral(" мс")),
           qPrintable(window.pointerLine()->text()));
}

QTEST_MAIN(PlotsWindowTest)
#include "plots_window_test.moc"
