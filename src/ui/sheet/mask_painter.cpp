#include "ui/sheet/mask_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "ui/app/qt_text.h"

namespace tch::ui {
namespace {

QFont LabelFont(double pixelHeight, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelHeight))));
  font.setBold(bold);
  return font;
}

// The frequencies labelled on the axis: the band's edges and the round
// thousands and half thousands between them.
constexpr int kFrequencyTicks[] = {300, 500, 1000, 1500, 2000, 2500, 3000, 3400};

QPen LinePen(double width, Qt::PenStyle style = Qt::SolidLine, QColor colour = Qt::black) {
  QPen pen(colour);
  pen.setWidthF(width);
  pen.setStyle(style);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

QPolygonF Polyline(const MaskFrame& frame, const std::vector<report::MaskPoint>& points) {
  QPolygonF line;
  for (const report::MaskPoint& p : points) line << frame.At(p.hz, p.value);
  return line;
}

// The legend's sample of a line, then its text.
double LegendEntry(QPainter& painter, QPointF at, double textHeight, const QPen& pen,
                   const QString& text) {
  const double sample = 3 * textHeight;
  painter.setPen(pen);
  painter.drawLine(at + QPointF(0, -textHeight / 3), at + QPointF(sample, -textHeight / 3));
  painter.setPen(Qt::black);
  const QPointF textAt = at + QPointF(sample + textHeight / 2, 0);
  painter.drawText(textAt, text);
  return textAt.x() + QFontMetricsF(painter.font()).horizontalAdvance(text) + 2 * textHeight;
}

}  // namespace

QPointF MaskFrame::At(double hz, double value) const {
  const report::PlotGeometry& g = geometry;
  const double x = plot.left() + (hz - g.hzMin) / (g.hzMax - g.hzMin) * plot.width();
  const double y = plot.bottom() - (value - g.valueMin) / (g.valueMax - g.valueMin) * plot.height();
  return {x, y};
}

QString AxisNumber(double value) {
  if (std::abs(value) < 1e-9) value = 0;
  // Grid steps are 1, 2, 2.5 or 5 times a power of ten: four decimals at most
  // for the spans a mask has; QString::number is locale-free.
  QString text = QString::number(value, 'f', 4);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

MaskFrame FrameOfMask(const report::Mask& mask, const QRectF& area, double textHeight) {
  MaskFrame frame;
  frame.area = area;
  frame.geometry = report::MaskGeometry(mask);
  const QFontMetricsF title(LabelFont(textHeight * 1.15, true));
  frame.title = QRectF(area.left(), area.top(), area.width(), title.height() * 2.2);
  const QFontMetricsF labels(LabelFont(textHeight));
  // Left: the rotated value title and the value labels; below: the
  // frequency labels, the frequency title and the legend.
  double labelWidth = 0;
  const report::PlotGeometry& g = frame.geometry;
  for (double v = g.valueMin; v <= g.valueMax + g.valueStep / 2; v += g.valueStep)
    labelWidth = std::max(labelWidth, labels.horizontalAdvance(AxisNumber(v)));
  const double top = frame.title.bottom() + textHeight * 0.5;
  const double bottom = area.bottom() - labels.height() * 4.4;
  // The value title runs along the axis: a second line when it is longer.
  frame.valueTitleLines =
      labels.horizontalAdvance(FromUtf8(mask.valueTitle)) > (bottom - top) * 0.98 ? 2 : 1;
  const double left =
      area.left() + labels.height() * (0.6 + frame.valueTitleLines) + labelWidth + textHeight * 0.8;
  const double right = area.right() - textHeight * 1.5;
  frame.plot = QRectF(QPointF(left, top), QPointF(right, std::max(top + 1, bottom)));
  return frame;
}

QString ValueTitleLines(const QString& title, int lines) {
  if (lines < 2) return title;
  // Two lines of about the same length, broken at the blank nearest the
  // middle, so that the unit never stands alone on a line of its own.
  qsizetype best = -1;
  for (qsizetype i = 0; i < title.size(); ++i)
    if (title[i] == QLatin1Char(' ') &&
        (best < 0 || std::abs(i - title.size() / 2) < std::abs(best - title.size() / 2)))
      best = i;
  if (best < 0) return title;
  QString broken = title;
  broken[best] = QLatin1Char('\n');
  return broken;
}

void PaintMask(QPainter& painter, const report::Mask& mask, const QRectF& area, double textHeight) {
  const MaskFrame frame = FrameOfMask(mask, area, textHeight);
  const report::PlotGeometry& g = frame.geometry;
  const QRectF& plot = frame.plot;
  const double unit = textHeight / 12;  // line widths grow with the text
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);

  painter.setPen(Qt::black);
  painter.setFont(LabelFont(textHeight * 1.15, true));
  painter.drawText(frame.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   FromUtf8(mask.title));

  // The grid: thin grey lines at every value step and labelled frequency.
  painter.setFont(LabelFont(textHeight));
  const QFontMetricsF labels(painter.font());
  const QPen grid = LinePen(0.6 * unit, Qt::SolidLine, QColor(190, 190, 190));
  for (int i = 0; g.valueMin + i * g.valueStep <= g.valueMax + g.valueStep / 2; ++i) {
    const double v = g.valueMin + i * g.valueStep;
    const QPointF at = frame.At(g.hzMin, v);
    painter.setPen(grid);
    painter.drawLine(QPointF(plot.left(), at.y()), QPointF(plot.right(), at.y()));
    painter.setPen(Qt::black);
    const QString text = AxisNumber(v);
    painter.drawText(QRectF(plot.left() - textHeight * 0.5 - 200, at.y() - labels.height() / 2, 200,
                            labels.height()),
                     Qt::AlignRight | Qt::AlignVCenter, text);
  }
  for (int hz : kFrequencyTicks) {
    const QPointF at = frame.At(hz, g.valueMin);
    painter.setPen(grid);
    painter.drawLine(QPointF(at.x(), plot.top()), QPointF(at.x(), plot.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(at.x() - 50, plot.bottom() + textHeight * 0.3, 100, labels.height()),
                     Qt::AlignHCenter | Qt::AlignTop, QString::number(hz));
  }

  // The corridor, lightly shaded: the upper bound forth, the lower back.
  const QPolygonF upper = Polyline(frame, mask.upper);
  const QPolygonF lower = Polyline(frame, mask.lower);
  painter.setClipRect(plot.adjusted(-2 * unit, -2 * unit, 2 * unit, 2 * unit));
  if (!upper.isEmpty() && !lower.isEmpty()) {
    QPolygonF corridor = upper;
    for (auto it = lower.crbegin(); it != lower.crend(); ++it) corridor << *it;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(232, 232, 232));
    painter.drawPolygon(corridor);
    painter.setBrush(Qt::NoBrush);
  }
  // The zero line and the reference frequency.
  painter.setPen(LinePen(1.0 * unit));
  painter.drawLine(frame.At(g.hzMin, 0), frame.At(g.hzMax, 0));
  painter.setPen(LinePen(1.0 * unit, Qt::DotLine));
  painter.drawLine(QPointF(frame.At(mask.referenceHz, 0).x(), plot.top()),
                   QPointF(frame.At(mask.referenceHz, 0).x(), plot.bottom()));

  const QPen upperPen = LinePen(2.2 * unit);
  QPen lowerPen = LinePen(2.2 * unit, Qt::CustomDashLine);
  lowerPen.setDashPattern({3.0, 2.0});
  painter.setPen(upperPen);
  painter.drawPolyline(upper);
  painter.setPen(lowerPen);
  painter.drawPolyline(lower);

  // The figures: a filled dot for an excess, an open square for a decrease.
  const double mark = 2.6 * unit;
  for (const report::MaskFigure& figure : mask.figures) {
    if (figure.hz == 0) continue;  // the 2.4 decrease holds over the band: the line says it
    const QPointF at = frame.At(figure.hz, figure.value);
    painter.setPen(LinePen(1.2 * unit));
    if (figure.row == CellRow::kExcess) {
      painter.setBrush(Qt::black);
      painter.drawEllipse(at, mark, mark);
    } else {
      painter.setBrush(Qt::white);
      painter.drawRect(QRectF(at.x() - mark, at.y() - mark, 2 * mark, 2 * mark));
    }
    painter.setBrush(Qt::NoBrush);
  }
  painter.setClipping(false);
  painter.setPen(Qt::black);
  if (upper.isEmpty() && lower.isEmpty()) {
    painter.drawText(
        plot, Qt::AlignCenter,
        QStringLiteral("Нормы пункта %1 не рассчитаны")
            .arg(mask.clause == Clause::k2_4 ? QStringLiteral("2.4") : QStringLiteral("3.8")));
  }
  painter.drawText(frame.At(mask.referenceHz, g.valueMax) +
                       QPointF(textHeight * 0.3, labels.ascent() + 2 * unit),
                   QStringLiteral("%1 Гц").arg(mask.referenceHz));

  // The box and the axis titles.
  painter.setPen(LinePen(1.2 * unit));
  painter.drawRect(plot);
  painter.setPen(Qt::black);
  const double frequencyTitleTop = plot.bottom() + labels.height() * 1.3;
  painter.drawText(QRectF(plot.left(), frequencyTitleTop, plot.width(), labels.height()),
                   Qt::AlignHCenter | Qt::AlignTop, FromUtf8(mask.frequencyTitle));
  painter.save();
  painter.translate(area.left() + labels.ascent() * 0.2, plot.center().y());
  painter.rotate(-90);
  painter.drawText(
      QRectF(-plot.height() / 2, 0, plot.height(), labels.height() * frame.valueTitleLines),
      Qt::AlignHCenter | Qt::AlignTop,
      ValueTitleLines(FromUtf8(mask.valueTitle), frame.valueTitleLines));
  painter.restore();

  // The legend, under the frequency title.
  QPointF legend(plot.left(), frequencyTitleTop + labels.height() * 1.4 + labels.ascent());
  legend.setX(LegendEntry(painter, legend, textHeight, upperPen,
                          QStringLiteral("превышение (верхняя граница)")));
  LegendEntry(painter, legend, textHeight, lowerPen, QStringLiteral("снижение (нижняя граница)"));
  painter.restore();
}

}  // namespace tch::ui
