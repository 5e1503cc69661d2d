// Clause 3.10: telegraph distortion share for sessions with exceedance,
// 15 percent per 12500 km of route, in whole percent.

#include <cstdint>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/route_facts.h"
#include "tables/number_text.h"
#include "text/integer_text.h"

namespace tch {

// Adds up the stored length of each station visited, then gives the same whole percent to the
// explanation and to the cell.
void CalculateTelegraphDistortionShare(const Station* head, CalculationContext& context) {
  std::int64_t lengthKm = 0;
  ForEachStation(head, [&](const Station& s) { lengthKm += s.lengthKm; });
  // Multiplying before the integer division keeps short routes from becoming 0, and the fraction
  // is dropped: 2360 km gives 35400 / 12500 = 2, while 833 km gives 12495 / 12500 = 0.
  const std::int64_t percent = 15 * lengthKm / 12500;
  Record(context, head, {Clause::k3_10});
  Record(context, [&](ClauseExplanation& e) {
    AddLineSectionFacts(e);
    e.Fact("длина трассы L = " + IntegerText(lengthKm) + " км");
    e.Formula(
        {Cell::kTelegraphDistortionShare},
        "15·L / 12500, нацело = 15·" + IntegerText(lengthKm) + " / 12500 = " + IntegerText(percent),
        static_cast<double>(percent));
  });
  context.sheet.SetText(Cell::kTelegraphDistortionShare,
                        FormatDisplay(static_cast<float>(percent)));
}

}  // namespace tch
