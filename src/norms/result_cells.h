#pragma once

// The catalogue of clauses and result cells: what the results window shows,
// known in one place. Every result cell has a typed id (`Cell`), its control
// name, its clause, row and frequency; every clause its number, label, tab,
// unit, sense of limit and cells in display order; the tabs, the row and
// frequency headers of the two frequency tables and the fixed cells are here
// too. The results window adds only geometry and fonts; the calculators, the
// result sheet and the CLI reports address cells by `Cell` alone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tch {

// The caption of the results window.
inline constexpr std::string_view kResultsWindowCaption = "Расчётные нормы";

// The three tabs of the results window, in order.
enum class Tab : std::uint8_t {
  kFrequencyResponseAndGroupDelay,  // "АЧХ и ГВП"
  kMainCharacteristics,  // "Основные  характеристики  канала"
  kAdditionalCharacteristics,  // "Дополнительные  характеристики  канала"
};

// The clauses of the normative document the window shows, in display order.
enum class Clause : std::uint8_t {
  k2_4,   // residual attenuation frequency response
  k3_8,   // group delay time variation
  k2_5,   // psophometric noise power
  k2_6,   // exceedances of the psophometric noise in single measurements
  k2_7,   // crosstalk protection between the directions
  k2_9,   // protection from accompanying interference
  k3_2,   // unweighted noise power
  k3_3,   // exceedances of the unweighted noise in single measurements
  k3_4,   // amplitude characteristic of telegraph-tone channels
  k3_5,   // nonlinear distortion coefficients
  k3_6,   // protection from parasitic modulation products
  k3_7,   // frequency shift
  k3_10,  // telegraph distortion share for sessions with exceedance
  k3_14,  // phase jitter
};

// Where a cell stands in its clause: the excess or the decrease row of a
// frequency table, or the single value (or one of the values) of a clause.
enum class CellRow : std::uint8_t { kExcess, kDecrease, kValue };

// The unit of a clause's values.
enum class Unit : std::uint8_t {
  kNone,
  kDecibel,               // дБ
  kMillisecond,           // мс
  kPicowattPsophometric,  // пВтОп
  kPicowatt,              // пВтО
  kPercent,               // %
  kHertz,                 // Гц
  kDegree,                // град
};

// The unit as every sheet, protocol and window writes it after a figure:
// "дБ", "мс", "пВтОп", "пВтО", "%", "Гц", "град"; empty for none.
constexpr std::string_view UnitText(Unit unit) {
  switch (unit) {
    case Unit::kNone:
      return "";
    case Unit::kDecibel:
      return "дБ";
    case Unit::kMillisecond:
      return "мс";
    case Unit::kPicowattPsophometric:
      return "пВтОп";
    case Unit::kPicowatt:
      return "пВтО";
    case Unit::kPercent:
      return "%";
    case Unit::kHertz:
      return "Гц";
    case Unit::kDegree:
      return "град";
  }
  return "";
}

// How a measured value is judged against the norm of its clause.
enum class LimitSense : std::uint8_t {
  kNotMore,  // the measured value must be not more than the norm
  kNotLess,  // the measured value must be not less than the norm
  kTimes,    // the norm is a number of times the value may be exceeded
};

// Every cell a calculator writes, and the three fixed cells, which always show
// "0". The result cells come first, in the order of the JSON report.
enum class Cell : std::uint8_t {
  // 2.4, excess row (1020 Hz is the fixed cell), then the decrease over the band
  kResponseExcess300,
  kResponseExcess400,
  kResponseExcess600,
  kResponseExcess1200,
  kResponseExcess1600,
  kResponseExcess2000,
  kResponseExcess2600,
  kResponseExcess3000,
  kResponseExcess3400,
  kResponseDecrease,
  // 3.8, excess row (1900 Hz is a fixed cell)
  kDelayExcess300,
  kDelayExcess400,
  kDelayExcess500,
  kDelayExcess600,
  kDelayExcess800,
  kDelayExcess1000,
  kDelayExcess1400,
  kDelayExcess1600,
  kDelayExcess2200,
  kDelayExcess2400,
  kDelayExcess2800,
  kDelayExcess3000,
  kDelayExcess3200,
  kDelayExcess3300,
  kDelayExcess3400,
  // 3.8, decrease row
  kDelayDecrease300,
  kDelayDecrease400,
  kDelayDecrease500,
  kDelayDecrease600,
  kDelayDecrease800,
  kDelayDecrease1000,
  kDelayDecrease1400,
  kDelayDecrease1600,
  kDelayDecrease2200,
  kDelayDecrease2400,
  kDelayDecrease2800,
  kDelayDecrease3000,
  kDelayDecrease3200,
  kDelayDecrease3300,
  kDelayDecrease3400,
  // The single-value clauses, then the second value of 3.6 last.
  kPsophometricNoise,          // 2.5
  kPsophometricExceedance,     // 2.6
  kCrosstalkProtection,        // 2.7
  kAccompanyingInterference,   // 2.9
  kUnweightedNoise,            // 3.2
  kUnweightedExceedance,       // 3.3
  kAmplitudeCharacteristic,    // 3.4
  kDistortionTotal,            // 3.5
  kDistortionThirdHarmonic,    // 3.5
  kDistortionProduct,          // 3.5, by the product 2 f1 - f2
  kParasiticModulationFirst,   // 3.6
  kFrequencyShift,             // 3.7
  kTelegraphDistortionShare,   // 3.10
  kPhaseJitter,                // 3.14
  kParasiticModulationSecond,  // 3.6
  // The fixed cells.
  kResponseExcess1020,
  kDelayExcess1900,
  kDelayDecrease1900,
};

inline constexpr std::size_t kResultCellCount = 55;
inline constexpr std::size_t kFixedCellCount = 3;
inline constexpr std::size_t kCellCount = kResultCellCount + kFixedCellCount;

// One cell of the catalogue.
struct CellInfo {
  Cell id;
  std::string_view name;  // control name, also the key of the JSON report
  Clause clause;
  CellRow row;
  int frequencyHz;             // column of a frequency table, 0 for none
  std::string_view fixedText;  // the text of a fixed cell; empty for a result cell
  // The caption beside the cell when its clause has several (3.5), and the
  // control name of that caption.
  std::string_view captionName = {};
  std::string_view caption = {};
};

// A header or caption of the window that no code changes: control name, text.
struct FixedText {
  std::string_view name;
  std::string_view text;
};

struct TabInfo {
  Tab id;
  std::string_view name;  // control name
  std::string_view caption;
};

struct ClauseInfo {
  Clause id;
  std::string_view number;  // "2.4"
  FixedText label;          // the label, which begins with the number and two blanks
  Tab tab;
  Unit unit;
  LimitSense sense;
  std::span<const Cell> cells;  // display order, fixed cells included

  // The clause's one unit text, the same on every output.
  constexpr std::string_view unitText() const { return UnitText(unit); }
};

// One column of a frequency table: the frequency and its header cell.
struct FrequencyColumn {
  int hz;
  FixedText header;
};

// The table of clause 2.4 or 3.8: three row headers and the columns.
struct FrequencyTable {
  Clause clause;
  FixedText frequencyHeader;
  FixedText excessHeader;
  FixedText decreaseHeader;
  std::span<const FrequencyColumn> columns;
};

namespace catalogue {

using enum Cell;
using enum Clause;
using enum CellRow;

inline constexpr std::array<CellInfo, kCellCount> kCells = {{
    {kResponseExcess300, "StaticText1", k2_4, kExcess, 300, {}},
    {kResponseExcess400, "StaticText2", k2_4, kExcess, 400, {}},
    {kResponseExcess600, "StaticText3", k2_4, kExcess, 600, {}},
    {kResponseExcess1200, "StaticText4", k2_4, kExcess, 1200, {}},
    {kResponseExcess1600, "StaticText5", k2_4, kExcess, 1600, {}},
    {kResponseExcess2000, "StaticText6", k2_4, kExcess, 2000, {}},
    {kResponseExcess2600, "StaticText7", k2_4, kExcess, 2600, {}},
    {kResponseExcess3000, "StaticText8", k2_4, kExcess, 3000, {}},
    {kResponseExcess3400, "StaticText9", k2_4, kExcess, 3400, {}},
    {kResponseDecrease, "StaticText10", k2_4, kDecrease, 0, {}},  // the whole band
    {kDelayExcess300, "StaticText40", k3_8, kExcess, 300, {}},
    {kDelayExcess400, "StaticText41", k3_8, kExcess, 400, {}},
    {kDelayExcess500, "StaticText42", k3_8, kExcess, 500, {}},
    {kDelayExcess600, "StaticText43", k3_8, kExcess, 600, {}},
    {kDelayExcess800, "StaticText44", k3_8, kExcess, 800, {}},
    {kDelayExcess1000, "StaticText45", k3_8, kExcess, 1000, {}},
    {kDelayExcess1400, "StaticText47", k3_8, kExcess, 1400, {}},
    {kDelayExcess1600, "StaticText48", k3_8, kExcess, 1600, {}},
    {kDelayExcess2200, "StaticText50", k3_8, kExcess, 2200, {}},
    {kDelayExcess2400, "StaticText51", k3_8, kExcess, 2400, {}},
    {kDelayExcess2800, "StaticText52", k3_8, kExcess, 2800, {}},
    {kDelayExcess3000, "StaticText53", k3_8, kExcess, 3000, {}},
    {kDelayExcess3200, "StaticText54", k3_8, kExcess, 3200, {}},
    {kDelayExcess3300, "StaticText55", k3_8, kExcess, 3300, {}},
    {kDelayExcess3400, "StaticText56", k3_8, kExcess, 3400, {}},
    {kDelayDecrease300, "StaticText46", k3_8, kDecrease, 300, {}},
    {kDelayDecrease400, "StaticText58", k3_8, kDecrease, 400, {}},
    {kDelayDecrease500, "StaticText59", k3_8, kDecrease, 500, {}},
    {kDelayDecrease600, "StaticText74", k3_8, kDecrease, 600, {}},
    {kDelayDecrease800, "StaticText75", k3_8, kDecrease, 800, {}},
    {kDelayDecrease1000, "StaticText76", k3_8, kDecrease, 1000, {}},
    {kDelayDecrease1400, "StaticText77", k3_8, kDecrease, 1400, {}},
    {kDelayDecrease1600, "StaticText78", k3_8, kDecrease, 1600, {}},
    {kDelayDecrease2200, "StaticText80", k3_8, kDecrease, 2200, {}},
    {kDelayDecrease2400, "StaticText81", k3_8, kDecrease, 2400, {}},
    {kDelayDecrease2800, "StaticText82", k3_8, kDecrease, 2800, {}},
    {kDelayDecrease3000, "StaticText83", k3_8, kDecrease, 3000, {}},
    {kDelayDecrease3200, "StaticText84", k3_8, kDecrease, 3200, {}},
    {kDelayDecrease3300, "StaticText85", k3_8, kDecrease, 3300, {}},
    {kDelayDecrease3400, "StaticText86", k3_8, kDecrease, 3400, {}},
    {kPsophometricNoise, "StaticText60", k2_5, kValue, 0, {}},
    {kPsophometricExceedance, "StaticText61", k2_6, kValue, 0, {}},
    {kCrosstalkProtection, "StaticText62", k2_7, kValue, 0, {}},
    {kAccompanyingInterference, "StaticText63", k2_9, kValue, 0, {}},
    {kUnweightedNoise, "StaticText64", k3_2, kValue, 0, {}},
    {kUnweightedExceedance, "StaticText65", k3_3, kValue, 0, {}},
    {kAmplitudeCharacteristic, "StaticText66", k3_4, kValue, 0, {}},
    {kDistortionTotal, "StaticText67", k3_5, kValue, 0, {}, "Label9", "суммарный"},
    {kDistortionThirdHarmonic, "StaticText68", k3_5, kValue, 0, {}, "Label10", "по 3-й гармонике"},
    {kDistortionProduct, "StaticText69", k3_5, kValue, 0, {}, "Label11", "по продукту 2 f1 - f2"},
    {kParasiticModulationFirst, "StaticText70", k3_6, kValue, 0, {}},
    {kFrequencyShift, "StaticText71", k3_7, kValue, 0, {}},
    {kTelegraphDistortionShare, "StaticText72", k3_10, kValue, 0, {}},
    {kPhaseJitter, "StaticText73", k3_14, kValue, 0, {}},
    {kParasiticModulationSecond, "StaticText87", k3_6, kValue, 0, {}},
    {kResponseExcess1020, "StaticText18", k2_4, kExcess, 1020, "0"},
    {kDelayExcess1900, "StaticText49", k3_8, kExcess, 1900, "0"},
    {kDelayDecrease1900, "StaticText79", k3_8, kDecrease, 1900, "0"},
}};

// The cells of each clause in display order: a frequency table row by row
// and left to right, fixed cells included.
inline constexpr Cell kCells2_4[] = {kResponseExcess300,  kResponseExcess400,  kResponseExcess600,
                                     kResponseExcess1020, kResponseExcess1200, kResponseExcess1600,
                                     kResponseExcess2000, kResponseExcess2600, kResponseExcess3000,
                                     kResponseExcess3400, kResponseDecrease};
inline constexpr Cell kCells3_8[] = {
    kDelayExcess300,    kDelayExcess400,    kDelayExcess500,    kDelayExcess600,
    kDelayExcess800,    kDelayExcess1000,   kDelayExcess1400,   kDelayExcess1600,
    kDelayExcess1900,   kDelayExcess2200,   kDelayExcess2400,   kDelayExcess2800,
    kDelayExcess3000,   kDelayExcess3200,   kDelayExcess3300,   kDelayExcess3400,
    kDelayDecrease300,  kDelayDecrease400,  kDelayDecrease500,  kDelayDecrease600,
    kDelayDecrease800,  kDelayDecrease1000, kDelayDecrease1400, kDelayDecrease1600,
    kDelayDecrease1900, kDelayDecrease2200, kDelayDecrease2400, kDelayDecrease2800,
    kDelayDecrease3000, kDelayDecrease3200, kDelayDecrease3300, kDelayDecrease3400};
inline constexpr Cell kCells2_5[] = {kPsophometricNoise};
inline constexpr Cell kCells2_6[] = {kPsophometricExceedance};
inline constexpr Cell kCells2_7[] = {kCrosstalkProtection};
inline constexpr Cell kCells2_9[] = {kAccompanyingInterference};
inline constexpr Cell kCells3_2[] = {kUnweightedNoise};
inline constexpr Cell kCells3_3[] = {kUnweightedExceedance};
inline constexpr Cell kCells3_4[] = {kAmplitudeCharacteristic};
inline constexpr Cell kCells3_5[] = {kDistortionTotal, kDistortionThirdHarmonic,
                                     kDistortionProduct};
inline constexpr Cell kCells3_6[] = {kParasiticModulationFirst, kParasiticModulationSecond};
inline constexpr Cell kCells3_7[] = {kFrequencyShift};
inline constexpr Cell kCells3_10[] = {kTelegraphDistortionShare};
inline constexpr Cell kCells3_14[] = {kPhaseJitter};

using enum Tab;
using enum Unit;
using enum LimitSense;

inline constexpr std::array<ClauseInfo, 14> kClauses = {{
    {k2_4,
     "2.4",
     {"Label16", "2.4  Частотная характеристика остаточного затухания"},
     kFrequencyResponseAndGroupDelay,
     kDecibel,
     kNotMore,
     kCells2_4},
    {k3_8,
     "3.8",
     {"Label17", "3.8  ГВП"},
     kFrequencyResponseAndGroupDelay,
     kMillisecond,
     kNotMore,
     kCells3_8},
    {k2_5,
     "2.5",
     {"Label1", "2.5  Среднеминутное значение псофометрической мощности шума, пВтОп"},
     kMainCharacteristics,
     kPicowattPsophometric,
     kNotMore,
     kCells2_5},
    {k2_6,
     "2.6",
     {"Label2",
      "2.6  Превышение уровеня псофометрической мощности шума при \"разовых\" измерениях"},
     kMainCharacteristics,
     kNone,
     kTimes,
     kCells2_6},
    {k2_7,
     "2.7",
     {"Label3",
      "2.7  Защищенность от внятных переходных влияний между прямым и  обратным направлениями "
      "передачи, дБ"},
     kMainCharacteristics,
     kDecibel,
     kNotLess,
     kCells2_7},
    {k2_9,
     "2.9",
     {"Label4", "2.9  Защищенность сигнала от псофометрической мощности сопровождающих помех, дБ"},
     kMainCharacteristics,
     kDecibel,
     kNotLess,
     kCells2_9},
    {k3_2,
     "3.2",
     {"Label5", "3.2  Уровень среднеминутной невзвешенной мощности шума, пВтО"},
     kAdditionalCharacteristics,
     kPicowatt,
     kNotMore,
     kCells3_2},
    {k3_3,
     "3.3",
     {"Label6", "3.3  Превышение при \"разовых\" измерениях"},
     kAdditionalCharacteristics,
     kNone,
     kTimes,
     kCells3_3},
    // The label gives no unit and the value is shown without one.
    {k3_4,
     "3.4",
     {"Label7", "3.4  АХ (только  для каналов ТТ)"},
     kAdditionalCharacteristics,
     kNone,
     kNotMore,
     kCells3_4},
    {k3_5,
     "3.5",
     {"Label8", "3.5  Коэффициенты нелинейных искажений (только для каналов ТТ)"},
     kAdditionalCharacteristics,
     kPercent,
     kNotMore,
     kCells3_5},
    {k3_6,
     "3.6",
     {"Label12", "3.6  Защищенность от продуктов паразитной модуляции, дБ"},
     kAdditionalCharacteristics,
     kDecibel,
     kNotLess,
     kCells3_6},
    {k3_7,
     "3.7",
     {"Label13", "3.7  Измерение частоты, Гц"},
     kAdditionalCharacteristics,
     kHertz,
     kNotMore,
     kCells3_7},
    {k3_10,
     "3.10",
     {"Label14", "3.10  ИП, КП (СА, СФ) для сеансов с превышением, %"},
     kAdditionalCharacteristics,
     kPercent,
     kNotMore,
     kCells3_10},
    // Phase jitter is normed in degrees; the label names no unit.
    {k3_14,
     "3.14",
     {"Label15", "3.14  Дрожание фазы"},
     kAdditionalCharacteristics,
     kDegree,
     kNotMore,
     kCells3_14},
}};

inline constexpr std::array<TabInfo, 3> kTabs = {{
    {kFrequencyResponseAndGroupDelay, "TabSheet1", "АЧХ и ГВП"},
    {kMainCharacteristics, "TabSheet2", "Основные  характеристики  канала"},
    {kAdditionalCharacteristics, "TabSheet3", "Дополнительные  характеристики  канала"},
}};

inline constexpr FrequencyColumn kColumns2_4[] = {
    {300, {"Text1", "300"}},          {400, {"Text2", "400"}},
    {600, {"Text3", "600"}},          {1020, {"StaticText17", "1020"}},
    {1200, {"StaticText11", "1200"}}, {1600, {"StaticText12", "1600"}},
    {2000, {"StaticText13", "2000"}}, {2600, {"StaticText14", "2600"}},
    {3000, {"StaticText15", "3000"}}, {3400, {"StaticText16", "3400"}},
};
inline constexpr FrequencyColumn kColumns3_8[] = {
    {300, {"StaticText23", "300"}},   {400, {"StaticText24", "400"}},
    {500, {"StaticText25", "500"}},   {600, {"StaticText26", "600"}},
    {800, {"StaticText27", "800"}},   {1000, {"StaticText28", "1000"}},
    {1400, {"StaticText29", "1400"}}, {1600, {"StaticText30", "1600"}},
    {1900, {"StaticText31", "1900"}}, {2200, {"StaticText32", "2200"}},
    {2400, {"StaticText33", "2400"}}, {2800, {"StaticText34", "2800"}},
    {3000, {"StaticText35", "3000"}}, {3200, {"StaticText36", "3200"}},
    {3300, {"StaticText37", "3300"}}, {3400, {"StaticText38", "3400"}},
};

// In "Cнижение, дБ" and "Cнижение, мс" the first letter is the Latin capital C.
inline constexpr FrequencyTable kFrequencyResponseTable = {k2_4,
                                                           {"StaticText19", "Частота, Гц"},
                                                           {"StaticText20", "Превышение, дБ"},
                                                           {"StaticText21", "Cнижение, дБ"},
                                                           kColumns2_4};
inline constexpr FrequencyTable kGroupDelayTable = {k3_8,
                                                    {"StaticText22", "Частота, Гц"},
                                                    {"StaticText39", "Превышение, мс"},
                                                    {"StaticText57", "Cнижение, мс"},
                                                    kColumns3_8};

}  // namespace catalogue

// ---- Looking things up ----

constexpr const CellInfo& Info(Cell cell) {
  return catalogue::kCells[static_cast<std::size_t>(cell)];
}
constexpr std::string_view ControlName(Cell cell) { return Info(cell).name; }
constexpr bool IsFixedCell(Cell cell) { return !Info(cell).fixedText.empty(); }

constexpr const ClauseInfo& Info(Clause clause) {
  return catalogue::kClauses[static_cast<std::size_t>(clause)];
}
constexpr const TabInfo& Info(Tab tab) { return catalogue::kTabs[static_cast<std::size_t>(tab)]; }

// The result cells in the order of the JSON report, and the fixed cells.
std::span<const Cell> ResultCells();
std::span<const Cell> FixedCells();
std::span<const ClauseInfo> Clauses();
std::span<const TabInfo> Tabs();

// The cell of a control name, for the shells that meet cells by name (the
// window's objectName, a key read back from JSON); none for any other text.
constexpr std::optional<Cell> FindCell(std::string_view controlName) {
  for (const CellInfo& info : catalogue::kCells)
    if (info.name == controlName) return info.id;
  return std::nullopt;
}

// The cell of a frequency table's row at a frequency, or of a clause's row
// when it has no frequency (the 2.4 decrease, 0 Hz); none where there is none.
constexpr std::optional<Cell> CellAt(Clause clause, CellRow row, int frequencyHz) {
  for (const CellInfo& info : catalogue::kCells)
    if (info.clause == clause && info.row == row && info.frequencyHz == frequencyHz) return info.id;
  return std::nullopt;
}

// The result cells of one row of a clause, left to right, fixed cells left
// out: what a calculator of a frequency table writes.
template <std::size_t N>
consteval std::array<Cell, N> ResultRow(Clause clause, CellRow row) {
  std::array<Cell, N> cells{};
  std::size_t n = 0;
  for (const CellInfo& info : catalogue::kCells)
    if (info.clause == clause && info.row == row && info.fixedText.empty()) {
      if (n == N) throw "more result cells in the row than asked for";
      cells[n++] = info.id;
    }
  if (n != N) throw "fewer result cells in the row than asked for";
  return cells;
}

// A cell named in code by its control name: the name is looked up while
// compiling, so a misspelt name fails the build. Converts from a `Cell` too.
class CellName {
 public:
  constexpr CellName(Cell cell) : cell_(cell) {}  // NOLINT: implicit on purpose
  consteval CellName(const char* controlName) : cell_(Lookup(controlName)) {}       // NOLINT
  consteval CellName(std::string_view controlName) : cell_(Lookup(controlName)) {}  // NOLINT
  constexpr Cell cell() const { return cell_; }
  constexpr operator Cell() const { return cell_; }  // NOLINT

 private:
  static consteval Cell Lookup(std::string_view controlName) {
    const std::optional<Cell> cell = FindCell(controlName);
    if (!cell) throw "no result cell has this control name";
    return *cell;
  }
  Cell cell_;
};

}  // namespace tch
