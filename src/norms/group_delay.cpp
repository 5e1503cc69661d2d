// Clause 3.8: the group delay time variation. Fifteen frequency columns
// (300 .. 3400 Hz, the 1900 Hz column fixed at "0") in an excess row and a
// decrease row.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "norms/calculators.h"
#include "norms/uniform_mixed.h"
#include "tables/number_text.h"
#include "tables/table_layouts.h"

namespace tch {
namespace {

constexpr std::size_t kColumns = 15;
// The result cells of the two rows in frequency order, 1900 Hz left out.
constexpr std::array<Cell, kColumns> kExcessCells =
    ResultRow<kColumns>(Clause::k3_8, CellRow::kExcess);
constexpr std::array<Cell, kColumns> kDecreaseCells =
    ResultRow<kColumns>(Clause::k3_8, CellRow::kDecrease);
// Uniform tables: the excess lines of the columns, then the decrease line.
constexpr const UniformMixedTables& kTables = kGroupDelayTables;
constexpr long long kDecreaseLine = kTables.decreaseLine;
static_assert(kTables.excess.first == 0 && kTables.excess.count() == kColumns &&
              kDecreaseLine == static_cast<long long>(kColumns));

// The cells of the uniform table's lines 0..15, for the explanation: line 15
// fills the whole decrease row.
std::vector<std::vector<Cell>> CellsByLine() {
  std::vector<std::vector<Cell>> cells;
  for (const Cell cell : kExcessCells) cells.push_back({cell});
  cells.emplace_back(kDecreaseCells.begin(), kDecreaseCells.end());
  return cells;
}

}  // namespace

void CalculateGroupDelay(const Station* head, CalculationContext& context) {
  const RouteClassification route = ClassifyRoute(head);
  Record(context, head, {Clause::k3_8});
  RecordClassification(context, head, route);
  std::array<std::string, kColumns> excess;
  std::array<std::string, kColumns> decrease;

  if (route.uniform) {
    const auto read = ReadUniformTexts(context, UniformTablePath(kTables.uniform, route.equipment),
                                       kDecreaseLine + 1, route.sections);
    for (std::size_t j = 0; j < kColumns; ++j) {
      excess[j] = read[j];
      decrease[j] = read[kDecreaseLine];
    }
    Record(context, [](ClauseExplanation& e) { ExplainTableTexts(e, CellsByLine()); });
  } else {
    // The decrease row repeats the excess row column by column.
    const EquipmentCounts counts = CountBySectionEquipment(head);
    for (std::size_t j = 0; j < kColumns; ++j) {
      excess[j] = FormatDisplay(ComposeMixedValue(context, kTables.section, counts,
                                                  static_cast<long long>(j),
                                                  std::array{kExcessCells[j], kDecreaseCells[j]}));
      decrease[j] = excess[j];
    }
  }

  for (std::size_t j = 0; j < kColumns; ++j) context.sheet.SetText(kExcessCells[j], excess[j]);
  for (std::size_t j = 0; j < kColumns; ++j) context.sheet.SetText(kDecreaseCells[j], decrease[j]);
}

}  // namespace tch
