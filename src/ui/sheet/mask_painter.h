#pragma once

// The masks of clauses 2.4 and 3.8 drawn with a painter, for the plots window
// and the printed sheet alike: the same corridor, axis ranges and grid as the
// SVG plot of the HTML sheet (report::MaskGeometry), laid out for the area it
// is given, black on white, the bounds told apart by line style (the upper a
// solid line, the lower a dashed one) so that it reads on a black-and-white
// printer.

#include <QPointF>
#include <QRectF>

#include "report/mask_plot.h"

class QPainter;

namespace tch::ui {

// Where a mask plot puts its parts inside the area it is drawn in.
struct MaskFrame {
  QRectF area;                    // all of it
  QRectF title;                   // the clause's label
  QRectF plot;                    // the axes' box
  report::PlotGeometry geometry;  // the axes' ranges (its own frame unused)
  int valueTitleLines = 1;        // the rotated value title, broken to fit the axis

  // The point of a frequency (Hz) and a value (dB or ms) inside `plot`.
  QPointF At(double hz, double value) const;
};

// The frame of `mask` in `area`; `textHeight` is the pixel height of the
// labels' font (in the painter's units).
MaskFrame FrameOfMask(const report::Mask& mask, const QRectF& area, double textHeight);

// Draws `mask` into `area`: title, grid, the zero line, the reference
// frequency, the corridor (lightly shaded), the two bounds, the figures
// marked, axis labels and titles with units, and a legend. A mask without a
// bound (its cells not computed) says so inside the empty axes.
void PaintMask(QPainter& painter, const report::Mask& mask, const QRectF& area, double textHeight);

// The value axis's title in `lines` lines (1 or 2): two of about the same
// length, parted at the blank nearest the middle.
QString ValueTitleLines(const QString& title, int lines);

// A value on an axis as the sheet writes numbers: decimal comma, no needless
// zeros ("-0,5", "1", "12,25"), whatever the process locale.
QString AxisNumber(double value);

}  // namespace tch::ui
