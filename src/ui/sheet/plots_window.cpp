/*
 * Shows the frequency response and group delay masks in one window and lets each plot be copied or
 * saved. PlotsWindow::refresh asks its callback for the current norm sheet, derives both masks and
 * gives them to the plot widgets, which repaint. The screen, the clipboard image and the PNG and
 * SVG files go through the same PaintMask call with the same area and text height, so their
 * layouts agree. Pointer movement runs the other way: a widget turns the position into text and
 * emits it, and the window's bottom line displays it.
 */
#include "ui/sheet/plots_window.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <cmath>

#include "tables/number_text.h"
#include "ui/app/app_services.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/file_writing.h"
#include "ui/app/qt_text.h"
#include "ui/results/results_window.h"
#include "ui/sheet/mask_painter.h"

namespace tch::ui {
namespace {

// How near the pointer must come to a marked figure to name it, in pixels.
constexpr double kFigureReach = 6;

// The unit of the value axis: what its title says after the last comma.
QString ValueUnit(const report::Mask& mask) {
  // The last comma is used because the title may contain others: "A, b, дБ" gives "дБ". The 2
  // skips the comma and the blank; a title without a comma gives no unit.
  const QString title = FromUtf8(mask.valueTitle);
  const qsizetype comma = title.lastIndexOf(QStringLiteral(", "));
  return comma < 0 ? QString() : title.mid(comma + 2);
}

QString ValueText(double value, const QString& unit) {
  QString text = FromUtf8(FormatDisplay(value));
  return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

}  // namespace

// The two actions are the widget's own, so they serve as its context menu without a QMenu being
// built.
MaskPlotWidget::MaskPlotWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(560, 330);
  // Qt no longer clears the background before painting, so paintEvent has to cover every pixel
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, move events would come only while a button is held, and the pointer line
  // would stay empty.
  setMouseTracking(true);
  copy_ = new QAction(QStringLiteral("Копировать график"), this);
  copy_->setObjectName(QStringLiteral("CopyPlotAction"));
  connect(copy_, &QAction::triggered, this,
          Guarded([this] { QGuiApplication::clipboard()->setImage(picture()); }));
  save_ = new QAction(QStringLiteral("Сохранить график…"), this);
  save_->setObjectName(QStringLiteral("SavePlotAction"));
  connect(save_, &QAction::triggered, this, Guarded([this] { SaveWithDialog(); }));
  addAction(copy_);
  addAction(save_);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The margins around the drawing: at the smallest size, 560 by 330, the area is 540 by 316
// starting at (10, 8). Painting and pointer reading must both use it.
QRectF MaskPlotWidget::plotArea() const { return QRectF(rect()).adjusted(10, 8, -10, -6); }

// Worked out anew on each call, so it follows the current size and mask and needs no updating
// after a resize.
MaskFrame MaskPlotWidget::frame() const { return FrameOfMask(mask_, plotArea(), kTextHeight); }

// Draws in widget coordinates and lets the painter enlarge the result: a 560 by 330 widget at
// scale 2 gives 1120 by 660 pixels with the same layout, not more room for it.
QImage MaskPlotWidget::picture(double scale) const {
  QImage image((QSizeF(size()) * scale).toSize(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and PaintMask fills only its area, so the margins need
  // this.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  PaintMask(painter, mask_, plotArea(), kTextHeight);
  return image;
}

QByteArray MaskPlotWidget::svg() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size());
  // The view box equals the widget's rectangle, so the coordinates used on screen hold in the file
  // as well.
  generator.setViewBox(QRect(QPoint(0, 0), size()));
  generator.setTitle(FromUtf8(mask_.title));
  generator.setDescription(QStringLiteral("tch-norms"));
  {
    // The painter lives in its own block because the generator completes the document when
    // painting ends; `bytes` must not be returned before that.
    QPainter painter(&generator);
    painter.fillRect(QRectF(rect()), Qt::white);
    PaintMask(painter, mask_, plotArea(), kTextHeight);
  }
  return bytes;
}

void MaskPlotWidget::mouseMoveEvent(QMouseEvent* event) {
  emit pointed(PointerText(mask_, frame(), event->position()));
  QWidget::mouseMoveEvent(event);
}

void MaskPlotWidget::leaveEvent(QEvent* event) {
  // An empty text clears the pointer line, which would otherwise keep the last reading.
  emit pointed(QString());
  QWidget::leaveEvent(event);
}

// Asks for a file, settles its extension and writes it. The extension has to be final before
// WritePlotPicture is called, since that alone selects the format there.
void MaskPlotWidget::SaveWithDialog() {
  // The dialog comes over the plot without a leave event.
  emit pointed(QString());
  FilePlaces& places = FilePlacesOf(*this);
  // "2.4" or "3.8", the first word of the clause's label.
  const QString clause = FromUtf8(mask_.title).section(QLatin1Char(' '), 0, 0);
  const FileRequest request{QStringLiteral("Сохранить график"),
                            {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
                             {QStringLiteral("SVG (*.svg)"), QStringLiteral("svg")}},
                            places.ProposedName(QStringLiteral(" %1.png").arg(clause),
                                                QStringLiteral("график %1.png").arg(clause)),
                            true};
  QString suffix;
  QString path = places.Choose(this, request, &suffix);
  if (path.isEmpty()) return;
  // Compared in lower case, so "plot.PNG" is taken as it stands.
  const QString typed = QFileInfo(path).suffix().toLower();
  // Anything else counts as part of the name: "mask.v2" with the SVG filter becomes "mask.v2.svg",
  // and a name with no extension and no filter reported gets ".png".
  if (typed != QLatin1String("png") && typed != QLatin1String("svg")) {
    // Another extension typed: the chosen filter's is added, and the file of
    // that name is asked about as the dialog asked about its own.
    path += QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("png") : suffix);
    if (!MayReplaceFile(this, path)) return;
  }
  // A returned text describes what went wrong; no value means there is nothing to report.
  if (const std::optional<QString> problem = WritePlotPicture(*this, path)) ShowMessage(*problem);
}

// Describes what lies under the pointer: a marked figure when one is near enough, otherwise the
// frequency and value at that point. Outside the axes the text is empty.
QString PointerText(const report::Mask& mask, const MaskFrame& frame, QPointF at) {
  const QRectF& plot = frame.plot;
  // The size tests keep the divisions below from dividing by zero.
  if (!plot.contains(at) || plot.width() <= 0 || plot.height() <= 0) return {};
  const QString unit = ValueUnit(mask);
  for (const report::MaskFigure& figure : mask.figures) {
    if (figure.hz == 0) continue;  // the 2.4 decrease over the band: its line
    const QPointF mark = frame.At(figure.hz, figure.value);
    // The distance is measured in a straight line: 3 across and 4 down is 5 and names the figure,
    // 5 and 4 is about 6.4 and does not. Where figures overlap, the first in the mask's order
    // wins.
    if (std::hypot(mark.x() - at.x(), mark.y() - at.y()) > kFigureReach) continue;
    return QStringLiteral("%1 Гц: норма %2, %3")
        .arg(figure.hz)
        .arg(ValueText(figure.value, unit), figure.row == CellRow::kExcess
                                                ? QStringLiteral("превышение")
                                                : QStringLiteral("снижение"));
  }
  const report::PlotGeometry& g = frame.geometry;
  // The inverse of MaskFrame::At, and to be changed together with it. On an axis from 300 to 3400
  // Hz a pointer halfway across reads 1850 Hz. The value is measured from the bottom because pixel
  // rows count downwards.
  const double hz = g.hzMin + (at.x() - plot.left()) / plot.width() * (g.hzMax - g.hzMin);
  const double value =
      g.valueMin + (plot.bottom() - at.y()) / plot.height() * (g.valueMax - g.valueMin);
  return QStringLiteral("%1 Гц; %2").arg(std::lround(hz)).arg(ValueText(value, unit));
}

// An "svg" extension in any case selects SVG; every other path gets PNG data. The picture is
// encoded in memory first and handed over in one piece.
std::optional<QString> WritePlotPicture(const MaskPlotWidget& plot, const QString& path) {
  if (QFileInfo(path).suffix().toLower() == QLatin1String("svg")) {
    // Kept in a variable because the string_view only points into it and needs it alive during the
    // write.
    const QByteArray svg = plot.svg();
    return WriteWholeFile(path, std::string_view(svg.constData(), svg.size()));
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  plot.picture().save(&buffer, "PNG");
  return WriteWholeFile(path, std::string_view(png.constData(), png.size()));
}

// update only schedules a repaint, so the new mask appears once control returns to the event loop.
void MaskPlotWidget::setMask(report::Mask mask) {
  mask_ = std::move(mask);
  update();
}

void MaskPlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  PaintMask(painter, mask_, plotArea(), kTextHeight);
}

// Only stores `sheet`; the plots have no norms to show until refresh calls it. Qt::Window makes
// this a separate window although its parent still owns it.
PlotsWindow::PlotsWindow(std::function<report::NormSheet()> sheet, QWidget* parent)
    : QWidget(parent, Qt::Window), sheet_(std::move(sheet)) {
  setObjectName(QStringLiteral("PlotsWindow"));
  setWindowTitle(QStringLiteral("Графики"));
  // The two plots one above the other; on a screen too small for both at
  // their smallest they scroll.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("PlotsScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The page grows with the window but not below the plots' minimum heights, 660 pixels together;
  // under that the scroll bars appear.
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("PlotsPage"));
  scroll->setWidget(page);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  frequencyResponse_ = new MaskPlotWidget(page);
  frequencyResponse_->setObjectName(QStringLiteral("FrequencyResponsePlot"));
  groupDelay_ = new MaskPlotWidget(page);
  groupDelay_->setObjectName(QStringLiteral("GroupDelayPlot"));
  layout->addWidget(frequencyResponse_);
  layout->addWidget(groupDelay_);
  pointer_ = new QLabel(this);
  pointer_->setObjectName(QStringLiteral("PointerLine"));
  pointer_->setTextFormat(Qt::PlainText);
  pointer_->setContentsMargins(10, 2, 10, 4);
  // As high as a line of text, empty or not, so that the plots do not move.
  pointer_->setMinimumHeight(pointer_->sizeHint().height());
  // Placed outside the scroll area, so the pointer line stays visible while the plots scroll.
  outer->addWidget(pointer_);
  for (MaskPlotWidget* plot : {frequencyResponse_, groupDelay_})
    connect(plot, &MaskPlotWidget::pointed, pointer_, &QLabel::setText);
  auto* close = new QAction(this);
  close->setObjectName(QStringLiteral("ClosePlotsAction"));
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  // The shortcuts work wherever the focus is inside this window and do not reach the results
  // window.
  close->setShortcutContext(Qt::WindowShortcut);
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  resize(760, 820);
}

// Takes the sheet once for both masks, so the two plots show the same state of the results.
void PlotsWindow::refresh() {
  const report::NormSheet sheet = sheet_();
  frequencyResponse_->setMask(report::FrequencyResponseMask(sheet));
  groupDelay_->setMask(report::GroupDelayMask(sheet));
}

// Adds the command to the norms menu. The plots window is made once, with the results window as
// its owner, and is reused each time the command runs.
void InstallPlotCommands(ResultsWindow& window, std::function<report::NormSheet()> sheet) {
  QMenu* menu = window.menu(ResultsMenu::kNorms);
  QAction* plots = menu->addAction(QStringLiteral("Графики"));
  plots->setObjectName(QStringLiteral("PlotsAction"));
  auto* plotsWindow = new PlotsWindow(std::move(sheet), &window);
  plotsWindow->hide();
  QObject::connect(plots, &QAction::triggered, plotsWindow,
                   Guarded([plotsWindow = QPointer<PlotsWindow>(plotsWindow)] {
                     // The QPointer becomes null if the window has been destroyed.
                     if (!plotsWindow) return;
                     // Refreshed before it is shown, so that the plots reflect the results at the
                     // moment of the command.
                     plotsWindow->refresh();
                     plotsWindow->show();
                     // show does nothing for a window that is already open, so it is also brought
                     // to the front and given the focus.
                     plotsWindow->raise();
                     plotsWindow->activateWindow();
                   }));
}

}  // namespace tch::ui
