// The SVG picture of a mask: black on white, told apart by line style
// (solid excess, dashed decrease) so that it prints in black and white.
#include <charconv>
#include <cmath>
#include <string>

#include "report/mask_plot.h"
#include "report/sheet_writers.h"
#include "text/integer_text.h"

namespace tch::report {
namespace {

// A coordinate: a point and two decimals, whatever the process locale.
std::string Coordinate(double value) {
  // Rounding to hundredths comes before the zero test, so that a small negative such as -0.004
  // becomes -0, compares equal to 0 and prints as "0.00", not "-0.00".
  char text[32];
  const double rounded = std::round(value * 100) / 100;
  const auto end = std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded,
                                 std::chars_format::fixed, 2)
                       .ptr;
  return std::string(text, end);
}

// A value label: a decimal comma and as many decimals as the grid step needs.
std::string ValueLabel(double value, double step) {
  // Raises the number of decimals until the step becomes whole when scaled: 0.5 gives 5 at one
  // decimal, 0.25 gives 25 at two, and a step of 2 needs none. The tolerance absorbs binary
  // rounding, and three decimals is the limit.
  int decimals = 0;
  while (decimals < 3 && std::abs(step * std::pow(10.0, decimals) -
                                  std::round(step * std::pow(10.0, decimals))) > 1e-9)
    ++decimals;
  char text[32];
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  const auto end =
      std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals).ptr;
  std::string label(text, end);
  for (char& c : label)
    if (c == '.') c = ',';
  return label;
}

// Consecutive points are joined by straight segments, so a vertical step appears where the mask
// holds two points at the same frequency. An empty line gives an empty string; the caller skips
// such a bound.
std::string PathData(const PlotGeometry& g, const std::vector<MaskPoint>& line) {
  std::string d;
  for (std::size_t i = 0; i < line.size(); ++i) {
    d += (i == 0 ? "M " : " L ");
    d += Coordinate(g.X(line[i].hz)) + "," + Coordinate(g.Y(line[i].value));
  }
  return d;
}

// The text is escaped here, but the extra attributes go in as they stand and follow a closing
// quote directly, so they must begin with a space. The y is the baseline of the text, not its
// middle.
void Text(std::string& svg, double x, double y, std::string_view anchor, std::string_view text,
          std::string_view extra = {}) {
  svg += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" text-anchor=\"" +
         std::string(anchor) + "\"" + std::string(extra) + ">" + EscapeMarkup(text) + "</text>\n";
}

void Line(std::string& svg, double x1, double y1, double x2, double y2, std::string_view style) {
  svg += "<line x1=\"" + Coordinate(x1) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" +
         Coordinate(x2) + "\" y2=\"" + Coordinate(y2) + "\" " + std::string(style) + "/>\n";
}

// Fixed labels that do not follow hzMin and hzMax: a mask over another band needs its own list
// here.
constexpr int kFrequencyTicks[] = {300, 500, 1000, 1500, 2000, 2500, 3000, 3400};

// The value loop adds the step repeatedly, and the sum can land a hair above valueMax, so it may
// run a thousandth of a step over; without that the top grid line could vanish. From -1 to 1 by
// 0.5 it draws five lines. The step must be positive or the loop does not end.
void Axes(std::string& svg, const Mask& mask, const PlotGeometry& g) {
  // The grid, the frame and the zero line.
  for (double v = g.valueMin; v <= g.valueMax + g.valueStep / 1000; v += g.valueStep) {
    const double y = g.Y(v);
    Line(svg, g.left, y, g.right, y, "stroke=\"#b0b0b0\" stroke-width=\"0.6\"");
    // Moving the baseline down by 4 centres the 12-unit digits on their grid line.
    Text(svg, g.left - 6, y + 4, "end", ValueLabel(v, g.valueStep));
  }
  for (int hz : kFrequencyTicks) {
    const double x = g.X(hz);
    Line(svg, x, g.top, x, g.bottom, "stroke=\"#b0b0b0\" stroke-width=\"0.6\"");
    Text(svg, x, g.bottom + 16, "middle", IntegerText(hz));
  }
  const double xr = g.X(mask.referenceHz);
  Line(svg, xr, g.top, xr, g.bottom,
       "stroke=\"black\" stroke-width=\"0.8\" stroke-dasharray=\"2 3\"");
  Text(svg, xr + 4, g.top + 12, "start", IntegerText(mask.referenceHz) + " Гц");
  svg += "<rect x=\"" + Coordinate(g.left) + "\" y=\"" + Coordinate(g.top) + "\" width=\"" +
         Coordinate(g.right - g.left) + "\" height=\"" + Coordinate(g.bottom - g.top) +
         "\" fill=\"none\" stroke=\"black\" stroke-width=\"1\"/>\n";
  // Drawn after the grid, so that the black line covers the grey one at zero.
  Line(svg, g.left, g.Y(0), g.right, g.Y(0), "stroke=\"black\" stroke-width=\"1\"");
  // The axis titles.
  Text(svg, (g.left + g.right) / 2, g.height - 14, "middle", mask.frequencyTitle);
  const double yMid = (g.top + g.bottom) / 2;
  // The rotation centre is the text's own anchor point, so the title turns in place and stays
  // centred on the plot's height. Both must change together.
  Text(svg, 18, yMid, "middle", mask.valueTitle,
       " transform=\"rotate(-90 18 " + Coordinate(yMid) + ")\"");
}

// The two samples repeat the stroke width and dash pattern of the bound paths in MaskSvg; a style
// changed there must be changed here too.
void Legend(std::string& svg, const PlotGeometry& g) {
  const double y = 42;
  double x = g.left;
  Line(svg, x, y - 4, x + 36, y - 4, "stroke=\"black\" stroke-width=\"2.2\"");
  Text(svg, x + 42, y, "start", "Превышение (верхняя граница)");
  x += 250;
  Line(svg, x, y - 4, x + 36, y - 4,
       "stroke=\"black\" stroke-width=\"2.2\" stroke-dasharray=\"8 4\"");
  Text(svg, x + 42, y, "start", "Cнижение (нижняя граница)");
}

// Runs after the bounds are drawn, so that the white squares cover the line beneath them. A row
// other than kExcess is marked as a decrease.
void Figures(std::string& svg, const Mask& mask, const PlotGeometry& g) {
  for (const MaskFigure& figure : mask.figures) {
    if (figure.hz == 0) continue;  // the 2.4 decrease over the whole band has no frequency
    const double x = g.X(figure.hz), y = g.Y(figure.value);
    if (figure.row == CellRow::kExcess) {
      svg += "<circle cx=\"" + Coordinate(x) + "\" cy=\"" + Coordinate(y) +
             "\" r=\"3\" fill=\"black\"/>\n";
    } else {
      // A rect is placed by its corner, so half its side of 6 is taken off to centre it on the
      // figure.
      svg += "<rect x=\"" + Coordinate(x - 3) + "\" y=\"" + Coordinate(y - 3) +
             "\" width=\"6\" height=\"6\" fill=\"white\" stroke=\"black\" stroke-width=\"1.2\"/>\n";
    }
  }
}

}  // namespace

// SVG paints in document order, so the order of the calls is the stacking: background, title and
// legend, axes, bounds, figures, and the reference mark on top. All parts share one geometry,
// which keeps marks and lines aligned.
std::string MaskSvg(const Mask& mask, bool standalone) {
  const PlotGeometry g = MaskGeometry(mask);
  std::string svg;
  if (standalone) svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Coordinate(g.width) +
         "\" height=\"" + Coordinate(g.height) + "\" viewBox=\"0 0 " + Coordinate(g.width) + " " +
         Coordinate(g.height) +
         "\" font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\" font-size=\"12\">\n";
  svg += "<title>" + EscapeMarkup(mask.title) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + Coordinate(g.width) + "\" height=\"" +
         Coordinate(g.height) + "\" fill=\"white\"/>\n";
  Text(svg, g.left, 20, "start", mask.title, " font-size=\"14\" font-weight=\"bold\"");
  Legend(svg, g);
  Axes(svg, mask, g);
  if (!mask.upper.empty()) {
    svg += "<path id=\"mask-upper\" d=\"" + PathData(g, mask.upper) +
           "\" fill=\"none\" stroke=\"black\" stroke-width=\"2.2\"/>\n";
  }
  if (!mask.lower.empty()) {
    svg += "<path id=\"mask-lower\" d=\"" + PathData(g, mask.lower) +
           "\" fill=\"none\" stroke=\"black\" stroke-width=\"2.2\" stroke-dasharray=\"8 4\"/>\n";
  }
  // The axes and the reference mark are drawn even without a bound, and this notice explains the
  // empty frame. It sits 10 units above the middle to keep off a zero line at mid-height.
  if (mask.upper.empty() && mask.lower.empty()) {
    Text(svg, (g.left + g.right) / 2, (g.top + g.bottom) / 2 - 10, "middle",
         "Нет чисел для маски: пункт не рассчитан");
  }
  Figures(svg, mask, g);
  // The reference frequency, where the measured value is 0 by definition.
  svg += "<circle id=\"mask-reference\" cx=\"" + Coordinate(g.X(mask.referenceHz)) + "\" cy=\"" +
         Coordinate(g.Y(0)) + "\" r=\"4\" fill=\"white\" stroke=\"black\" stroke-width=\"1.5\"/>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace tch::report
