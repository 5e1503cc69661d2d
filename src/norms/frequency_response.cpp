// Clause 2.4: the residual attenuation frequency response. The excess row
// (nine frequencies 300 .. 3400 Hz, the 1020 Hz cell fixed at "0") and the
// decrease cell for the whole band.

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

constexpr const UniformMixedTables& kTables = kFrequencyResponseTables;
// Excess cells in frequency order (the table's excess lines), then the
// decrease cell (the line after them).
constexpr std::array<Cell, 9> kExcessCells = ResultRow<9>(Clause::k2_4, CellRow::kExcess);
constexpr long long kExcessLines = kExcessCells.size();
constexpr long long kDecreaseLine = kTables.decreaseLine;
static_assert(kTables.excess.first == 0 && kTables.excess.count() == kExcessLines &&
              kDecreaseLine == kExcessLines);

// The cells of the uniform table's lines 0..9, for the explanation.
std::vector<std::vector<Cell>> CellsByLine() {
  std::vector<std::vector<Cell>> cells;
  for (const Cell cell : kExcessCells) cells.push_back({cell});
  cells.push_back({Cell::kResponseDecrease});
  return cells;
}

}  // namespace

void CalculateFrequencyResponse(const Station* head, CalculationContext& context) {
  const RouteClassification route = ClassifyRoute(head);
  Record(context, head, {Clause::k2_4});
  RecordClassification(context, head, route);
  std::array<std::string, 10> texts;

  if (route.uniform) {
    const auto read = ReadUniformTexts(context, UniformTablePath(kTables.uniform, route.equipment),
                                       kDecreaseLine + 1, route.sections);
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = read[i];
    Record(context, [](ClauseExplanation& e) { ExplainTableTexts(e, CellsByLine()); });
  } else {
    const EquipmentCounts counts = CountBySectionEquipment(head);
    for (long long line = 0; line < kExcessLines; ++line) {
      const long double value =
          ComposeMixedValue(context, kTables.section, counts, line, {&kExcessCells[line], 1});
      texts[static_cast<std::size_t>(line)] = FormatNormValue(ToSingle(value));
    }
    // Field n, the number of all simple sections (the sum of the four counts
    // unless a section's equipment was left unchosen).
    const NormTable& table = context.LoadNormTable(
        counts[kSip60] > 0 ? kTables.mixedDecreaseWithSip60 : kTables.mixedDecreaseOtherwise);
    texts[kDecreaseLine] = ReadSectionsField(context, table, kDecreaseLine, route.sections);
    Record(context,
           [](ClauseExplanation& e) { ExplainTableTexts(e, {{Cell::kResponseDecrease}}); });
  }

  for (std::size_t i = 0; i < kExcessCells.size(); ++i)
    context.sheet.SetText(kExcessCells[i], texts[i]);
  context.sheet.SetText(Cell::kResponseDecrease, texts[kDecreaseLine]);
}

}  // namespace tch
