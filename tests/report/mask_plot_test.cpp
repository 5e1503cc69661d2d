// The masks of clauses 2.4 and 3.8: the step lines from the cell texts, and
// the SVG path read back through the plot's geometry to the figures.
#include "report/mask_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "report/norm_sheet.h"

namespace tch {
namespace {

using report::MaskPoint;

// An SVG number (a point, whatever the process locale).
double Number(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

report::NormSheet SheetOf(const std::map<Cell, std::string>& texts) {
  ResultSheet cells;
  for (const auto& [cell, text] : texts) cells.SetText(cell, text);
  const report::RunRecord record;
  return report::BuildNormSheet({cells, record, {}, std::nullopt, {}, "", ""});
}

// The value of attribute `name` of the first element of the SVG that begins
// with `start`; empty when there is none.
std::string Attribute(const std::string& svg, const std::string& start, const std::string& name) {
  const std::size_t at = svg.find(start);
  if (at == std::string::npos) return {};
  const std::string element = svg.substr(at, svg.find('>', at) - at);
  const std::string key = " " + name + "=\"";
  const std::size_t found = element.find(key);
  if (found == std::string::npos) return {};
  const std::size_t value = found + key.size();
  return element.substr(value, element.find('"', value) - value);
}

// The vertices of the SVG path with `id` ("M x,y L x,y ..."), mapped back to
// (Hz, value).
std::vector<MaskPoint> PathPoints(const std::string& svg, const std::string& id,
                                  const report::PlotGeometry& g) {
  std::istringstream d(Attribute(svg, "<path id=\"" + id + "\"", "d"));
  std::vector<MaskPoint> points;
  std::string command, pair;
  while (d >> command) {
    if (command != "M" && command != "L") continue;
    if (!(d >> pair)) break;
    const std::size_t comma = pair.find(',');
    if (comma == std::string::npos) continue;
    const double x = Number(pair.substr(0, comma)), y = Number(pair.substr(comma + 1));
    points.push_back(
        {g.hzMin + (x - g.left) / (g.right - g.left) * (g.hzMax - g.hzMin),
         g.valueMin + (g.bottom - y) / (g.bottom - g.top) * (g.valueMax - g.valueMin)});
  }
  return points;
}

// Whether the line passes through (hz, value), to the precision of the SVG's
// two decimals.
bool Has(const std::vector<MaskPoint>& line, double hz, double value) {
  return std::any_of(line.begin(), line.end(), [&](const MaskPoint& p) {
    return std::abs(p.hz - hz) < 0.5 && std::abs(p.value - value) < 0.005;
  });
}

TEST(MaskPlot, FrequencyResponseStepsFallOnTheFiguresAndSkipCellsThatAreNoNumbers) {
  using enum Cell;
  const report::NormSheet sheet = SheetOf({{kResponseExcess300, "2,81"},
                                           {kResponseExcess400, "-"},
                                           {kResponseExcess600, "0,79"},
                                           {kResponseExcess1200, ""},
                                           {kResponseExcess1600, "0,33"},
                                           {kResponseExcess2000, "0,43"},
                                           {kResponseExcess2600, "0,65"},
                                           {kResponseExcess3000, "1,24"},
                                           {kResponseExcess3400, "3,05"},
                                           {kResponseDecrease, "0,82"}});
  const report::Mask mask = report::FrequencyResponseMask(sheet);
  const report::PlotGeometry g = report::MaskGeometry(mask);
  const std::string svg = report::MaskSvg(mask);
  const std::vector<MaskPoint> upper = PathPoints(svg, "mask-upper", g);
  const std::vector<MaskPoint> lower = PathPoints(svg, "mask-lower", g);
  ASSERT_EQ(upper.size(), mask.upper.size()) << svg;
  ASSERT_FALSE(lower.empty()) << svg;

  // The extremes: the highest step is the 3400 Hz figure, from 3000 Hz up;
  // the lowest point is the decrease over the whole band.
  const auto byValue = [](const MaskPoint& a, const MaskPoint& b) { return a.value < b.value; };
  const MaskPoint top = *std::max_element(upper.begin(), upper.end(), byValue);
  EXPECT_NEAR(top.value, 3.05, 0.005);
  EXPECT_TRUE(Has(upper, 3000, 3.05) && Has(upper, 3400, 3.05));
  EXPECT_NEAR(std::min_element(lower.begin(), lower.end(), byValue)->value, -0.82, 0.005);
  EXPECT_NEAR(std::max_element(lower.begin(), lower.end(), byValue)->value, -0.82, 0.005);
  EXPECT_NEAR(upper.front().hz, 300, 0.5);
  EXPECT_NEAR(upper.back().hz, 3400, 0.5);
  EXPECT_NEAR(lower.front().hz, 300, 0.5);
  EXPECT_NEAR(lower.back().hz, 3400, 0.5);

  // 400 Hz ("-") is left out: the 300 Hz figure holds up to 600 Hz. 1200 Hz
  // (empty) too: the 1600 Hz figure holds from 1020 Hz.
  EXPECT_TRUE(Has(upper, 600, 2.81));
  EXPECT_TRUE(Has(upper, 600, 0.79) && Has(upper, 1020, 0.79));
  EXPECT_TRUE(Has(upper, 1020, 0.33) && Has(upper, 1600, 0.33));
  for (const MaskPoint& p : upper) {
    EXPECT_GT(std::abs(p.hz - 400), 0.5) << "a vertex at 400 Hz";
    EXPECT_GT(std::abs(p.hz - 1200), 0.5) << "a vertex at 1200 Hz";
    EXPECT_GT(p.value, 0.3) << "a cell drawn at 0";
  }
  // Each path starts where it is drawn from; the whole-band decrease is a
  // figure below zero.
  EXPECT_TRUE(Attribute(svg, "<path id=\"mask-upper\"", "d").starts_with("M ")) << svg;
  EXPECT_TRUE(Attribute(svg, "<path id=\"mask-lower\"", "d").starts_with("M ")) << svg;
  EXPECT_TRUE(std::any_of(mask.figures.begin(), mask.figures.end(), [](const auto& figure) {
    return figure.hz == 0 && figure.row == CellRow::kDecrease &&
           std::abs(figure.value + 0.82) < 1e-6;
  }));
  // The reference point sits on the zero line.
  const std::string cx = Attribute(svg, "<circle id=\"mask-reference\"", "cx");
  const std::string cy = Attribute(svg, "<circle id=\"mask-reference\"", "cy");
  ASSERT_FALSE(cx.empty() || cy.empty()) << "no reference point";
  EXPECT_NEAR(Number(cx), g.X(1020), 0.01);
  EXPECT_NEAR(Number(cy), g.Y(0), 0.01);
}

TEST(MaskPlot, GroupDelayHasSixteenFrequenciesAndTheDecreaseBelowZero) {
  std::map<Cell, std::string> texts;
  double excess = 0.5;
  for (const FrequencyColumn& column : catalogue::kGroupDelayTable.columns) {
    if (column.hz == 1900) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%d,%02d", static_cast<int>(excess),
                  static_cast<int>(std::lround(excess * 100)) % 100);
    texts[*CellAt(Clause::k3_8, CellRow::kExcess, column.hz)] = text;
    texts[*CellAt(Clause::k3_8, CellRow::kDecrease, column.hz)] = column.hz == 300 ? "9,32" : text;
    excess += 0.25;
  }
  const report::Mask mask = report::GroupDelayMask(SheetOf(texts));
  EXPECT_EQ(mask.referenceHz, 1900);
  EXPECT_EQ(mask.figures.size(), 30u);
  const report::PlotGeometry g = report::MaskGeometry(mask);
  const std::string svg = report::MaskSvg(mask);
  const std::vector<MaskPoint> lower = PathPoints(svg, "mask-lower", g);
  const std::vector<MaskPoint> upper = PathPoints(svg, "mask-upper", g);
  // The deepest decrease, 9,32 ms at 300 Hz, holds down to 400 Hz; the
  // highest excess is the 3400 Hz one, from 3300 Hz.
  EXPECT_TRUE(Has(lower, 300, -9.32) && Has(lower, 400, -9.32));
  EXPECT_NEAR(std::min_element(lower.begin(), lower.end(),
                               [](auto& a, auto& b) { return a.value < b.value; })
                  ->value,
              -9.32, 0.005);
  EXPECT_TRUE(Has(upper, 3300, 4.0) && Has(upper, 3400, 4.0));
  EXPECT_GE(g.valueMax, 4.0);
  EXPECT_LE(g.valueMin, -9.32);
  // Every figure is a vertex of its line.
  for (const report::MaskFigure& figure : mask.figures)
    EXPECT_TRUE(Has(figure.row == CellRow::kExcess ? upper : lower, figure.hz, figure.value))
        << figure.hz;
}

TEST(MaskPlot, AClauseNotComputedHasNoLines) {
  const report::Mask mask = report::GroupDelayMask(SheetOf({}));
  EXPECT_TRUE(mask.upper.empty());
  EXPECT_TRUE(mask.lower.empty());
  const std::string svg = report::MaskSvg(mask);
  EXPECT_EQ(svg.find("<path"), std::string::npos);
  EXPECT_NE(svg.find("Нет чисел для маски: пункт не рассчитан"), std::string::npos);
}

TEST(MaskPlot, PlotValueReadsOnlyNumberTexts) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"2,81", 2.81},
      {"0", 0.0},
      {"-0,00", -0.0},
      {"-1,5", -1.5},
      {"1\xC2\xA0"
       "234,5",
       1234.5},
      {" 0,5 ", 0.5},
      {"-", std::nullopt},
      {"", std::nullopt},
      {",", std::nullopt},
      {"0,5 дБ", std::nullopt},
      {"±0,5", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1.5", std::nullopt},
      {"a\tb", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> value = report::PlotValue(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      EXPECT_NEAR(*value, *c.value, 1e-6);
    }
  }
}

}  // namespace
}  // namespace tch
