#pragma once

// The masks of clauses 2.4 and 3.8 as a measuring engineer draws them on the
// form: the allowed corridor of the residual attenuation (of the group delay)
// relative to its value at the reference frequency, 1020 Hz (1900 Hz), the
// excess above zero and the decrease below it, over 300–3400 Hz.
//
// The corridor is a step line: the figure of a measuring frequency holds from
// that frequency towards the reference frequency up to the next measuring
// frequency (or the reference itself); the reference frequency is the point
// (reference, 0), where every measured value is 0 by definition, marked on
// the plot. The 2.4 decrease is one figure for the whole band. A cell whose text is not a number
// ("-", empty) is left out: the step of the frequency before it goes on.
//
// The frequency axis is linear: the measuring frequencies lie all over the
// band (3.8 has six above 2200 Hz, 100–200 Hz apart), which a logarithmic
// axis would crowd together at the top of the band where the corridor opens
// widest.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_cells.h"
#include "report/norm_sheet.h"

namespace tch::report {

struct MaskPoint {
  double hz = 0;
  double value = 0;  // dB or ms relative to the reference frequency; decrease negative
};

// A figure of the clause as read from its cell, for the marks on the plot.
struct MaskFigure {
  int hz = 0;        // 0 for the 2.4 decrease over the whole band
  CellRow row;       // kExcess or kDecrease
  double value = 0;  // as plotted: the excess positive, the decrease negative
};

struct Mask {
  Clause clause;
  std::string title;           // the clause's label
  std::string frequencyTitle;  // "Частота, Гц"
  std::string valueTitle;  // e.g. "Остаточное затухание относительно 1020 Гц, дБ"
  int referenceHz = 0;  // 1020 or 1900
  double lowHz = 300;
  double highHz = 3400;
  // The bounds as polylines from low to high frequency; empty when no cell
  // of that row holds a number.
  std::vector<MaskPoint> upper;
  std::vector<MaskPoint> lower;
  std::vector<MaskFigure> figures;
};

// The mask of clause 2.4 or 3.8 from the sheet's cells.
Mask FrequencyResponseMask(const NormSheet& sheet);
Mask GroupDelayMask(const NormSheet& sheet);

// The value a cell text shows for a plot: the text read by the core's
// ParseShownNumber, negative after a leading '-'; none when the text holds
// anything but an optional sign, digits, one decimal comma and no-break
// spaces between groups of thousands, or no digit at all.
std::optional<double> PlotValue(std::string_view cellText);

// Where a plot puts its axes: the frame of the plot area in SVG units and
// the ranges of the axes. X and Y map a frequency and a value into it.
struct PlotGeometry {
  double width = 720, height = 420;                 // the whole picture
  double left = 0, top = 0, right = 0, bottom = 0;  // the plot area's edges
  double hzMin = 300, hzMax = 3400;
  double valueMin = -1, valueMax = 1;
  double valueStep = 0.5;  // between grid lines
  double X(double hz) const;
  double Y(double value) const;
};

// The geometry a mask is drawn with: the value range takes the corridor with
// a margin, rounded out to grid steps, zero always inside.
PlotGeometry MaskGeometry(const Mask& mask);

// The mask as one SVG element (<svg ...>...</svg>), black on white: the
// upper bound a solid line (path id "mask-upper"), the lower bound a dashed
// one (id "mask-lower"), the figures marked, a grid, the zero line, axis
// titles with units. Standalone false leaves out the XML declaration, for
// inline SVG in HTML.
std::string MaskSvg(const Mask& mask, bool standalone = true);

}  // namespace tch::report
