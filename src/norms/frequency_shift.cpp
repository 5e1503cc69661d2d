// Clause 3.7: frequency shift, the root sum of equal contributions of every
// line section that is not digital.

#include <cmath>
#include <cstdint>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/route_facts.h"
#include "route/station_lists.h"
#include "tables/number_text.h"
#include "text/integer_text.h"

namespace tch {

void CalculateFrequencyShift(const Station* head, CalculationContext& context) {
  std::int64_t sections = 0;
  ForEachLineSection(head, [&](const Station& s) {
    if (s.lineEquipment != kDigitalLine) ++sections;
  });
  const float shift = static_cast<float>(std::sqrt(static_cast<double>(sections)));
  Record(context, head, {Clause::k3_7});
  Record(context, [&](ClauseExplanation& e) {
    AddLineSectionFacts(e);
    e.Fact("нецифровых линейных участков n = " + IntegerText(sections));
    e.Formula({Cell::kFrequencyShift}, "√n = √" + IntegerText(sections) + " = " + Shown(shift),
              shift);
  });
  context.sheet.SetText(Cell::kFrequencyShift, FormatDisplay(shift));
}

}  // namespace tch
