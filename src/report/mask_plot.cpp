#include "report/mask_plot.h"

#include <algorithm>
#include <cmath>

#include "tables/number_text.h"

namespace tch::report {
namespace {

const SheetClause* FindClause(const NormSheet& sheet, Clause id) {
  for (const SheetClause& clause : sheet.clauses)
    if (clause.id == id) return &clause;
  return nullptr;
}

// The step line of one bound through the figures at the measuring
// frequencies (sorted, the reference among them): between two neighbouring
// frequencies the figure of the one farther from the reference holds, so
// that the line steps at each measuring frequency and, across the
// reference, from the figure below it to the figure above it.
std::vector<MaskPoint> StepLine(const std::vector<MaskPoint>& points, int referenceHz) {
  std::vector<MaskPoint> line;
  const auto add = [&](double hz, double value) {
    if (!line.empty() && line.back().hz == hz && line.back().value == value) return;
    line.push_back({hz, value});
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const MaskPoint& a = points[i];
    const MaskPoint& b = points[i + 1];
    const double held = b.hz <= referenceHz ? a.value : b.value;
    add(a.hz, held);
    add(b.hz, held);
  }
  return line;
}

// The figures of one row at the frequencies of the clause's table, the
// reference included at 0; none when no cell of the row holds a number.
std::vector<MaskPoint> RowPoints(const SheetClause& clause, CellRow row, double sign,
                                 int referenceHz, std::optional<double> wholeBand) {
  std::vector<MaskPoint> points;
  bool anyNumber = false;
  for (const FrequencyLine& line : clause.table->lines) {
    if (line.frequencyHz == 0) continue;
    if (line.frequencyHz == referenceHz) {
      points.push_back({static_cast<double>(referenceHz), 0.0});
      continue;
    }
    const std::optional<double> value =
        wholeBand ? wholeBand : PlotValue(row == CellRow::kExcess ? line.excess : line.decrease);
    if (!value) continue;
    anyNumber = true;
    points.push_back({static_cast<double>(line.frequencyHz), sign * *value});
  }
  if (!anyNumber) points.clear();
  return points;
}

Mask BuildMask(const NormSheet& sheet, Clause id, int referenceHz, std::string valueTitle) {
  Mask mask;
  mask.clause = id;
  mask.referenceHz = referenceHz;
  mask.valueTitle = std::move(valueTitle);
  const SheetClause* clause = FindClause(sheet, id);
  if (clause == nullptr || !clause->table) return mask;
  mask.title = clause->label;
  mask.frequencyTitle = clause->table->frequencyHeader;

  // The 2.4 decrease is one figure for the whole band, in the last line.
  std::optional<double> wholeBand;
  bool hasWholeBand = false;
  for (const FrequencyLine& line : clause->table->lines) {
    if (line.frequencyHz != 0) continue;
    hasWholeBand = true;
    wholeBand = PlotValue(line.decrease);
    if (wholeBand) mask.figures.push_back({0, CellRow::kDecrease, -*wholeBand});
  }

  const std::vector<MaskPoint> upper =
      RowPoints(*clause, CellRow::kExcess, 1.0, referenceHz, std::nullopt);
  const std::vector<MaskPoint> lower =
      hasWholeBand && !wholeBand
          ? std::vector<MaskPoint>{}
          : RowPoints(*clause, CellRow::kDecrease, -1.0, referenceHz, wholeBand);
  for (const MaskPoint& p : upper)
    if (p.hz != referenceHz)
      mask.figures.push_back({static_cast<int>(p.hz), CellRow::kExcess, p.value});
  if (!hasWholeBand) {
    for (const MaskPoint& p : lower)
      if (p.hz != referenceHz)
        mask.figures.push_back({static_cast<int>(p.hz), CellRow::kDecrease, p.value});
  }
  mask.upper = StepLine(upper, referenceHz);
  mask.lower = StepLine(lower, referenceHz);
  return mask;
}

// A grid step of 1, 2, 2.5 or 5 times a power of ten giving at most ten
// steps over `span`.
double GridStep(double span) {
  if (!(span > 0)) return 0.5;
  const double raw = span / 10;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

}  // namespace

std::optional<double> PlotValue(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double sign = 1;
  if (text.starts_with("-")) {
    sign = -1;
    text.remove_prefix(1);
  }
  bool digit = false;
  bool comma = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == ',' && !comma) {
      comma = true;
    } else if (!comma && text.substr(i).starts_with(kThousandsSeparator)) {
      i += kThousandsSeparator.size() - 1;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  return sign * static_cast<double>(ParseShownNumber(text));
}

Mask FrequencyResponseMask(const NormSheet& sheet) {
  return BuildMask(sheet, Clause::k2_4, 1020,
                   "Остаточное затухание относительно значения на 1020 Гц, дБ");
}

Mask GroupDelayMask(const NormSheet& sheet) {
  return BuildMask(sheet, Clause::k3_8, 1900, "ГВП относительно значения на 1900 Гц, мс");
}

double PlotGeometry::X(double hz) const {
  return left + (hz - hzMin) / (hzMax - hzMin) * (right - left);
}

double PlotGeometry::Y(double value) const {
  return bottom - (value - valueMin) / (valueMax - valueMin) * (bottom - top);
}

PlotGeometry MaskGeometry(const Mask& mask) {
  PlotGeometry g;
  g.left = 86;
  g.right = g.width - 24;
  g.top = 62;
  g.bottom = g.height - 58;
  g.hzMin = 200;
  g.hzMax = 3500;
  double high = 0, low = 0;
  for (const auto* line : {&mask.upper, &mask.lower})
    for (const MaskPoint& p : *line) {
      high = std::max(high, p.value);
      low = std::min(low, p.value);
    }
  if (high == 0 && low == 0) {
    high = 1;
    low = -1;
  }
  // A margin of a twentieth of the span, so that no step lies on the frame.
  const double margin = (high - low) / 20;
  g.valueStep = GridStep(high - low + 2 * margin);
  g.valueMax = std::ceil((high + margin) / g.valueStep) * g.valueStep;
  g.valueMin = std::floor((low - margin) / g.valueStep) * g.valueStep;
  return g;
}

}  // namespace tch::report
