// Clause 3.14: phase jitter, growing with the root of the number of line
// sections and capped at 15.

#include <cmath>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/route_facts.h"
#include "tables/number_text.h"
#include "text/integer_text.h"

namespace tch {

// Counts the line sections of the route, records the working for the explanation, then writes the
// limited figure to the sheet; four sections give 1.4·2 = 2.8.
void CalculatePhaseJitter(const Station* head, CalculationContext& context) {
  const double sections = static_cast<double>(CountLineSections(head));
  float jitter = static_cast<float>(1.4 * std::sqrt(sections));
  Record(context, head, {Clause::k3_14});
  Record(context, [&](ClauseExplanation& e) {
    e.Fact("линейных участков n = " + IntegerText(CountLineSections(head)));
    e.Formula({Cell::kPhaseJitter},
              "1,4·√n = 1,4·√" + IntegerText(CountLineSections(head)) + " = " + Shown(jitter) +
                  (jitter > 15.0f ? ", но не более 15" : ""),
              jitter > 15.0f ? 15.0 : jitter);
  });
  // Limited only after the recording above, whose formula text shows the unlimited product. The
  // limit first acts at 115 sections, where 1.4·√115 ≈ 15.01; 114 give about 14.95.
  if (jitter > 15.0f) jitter = 15.0f;
  context.sheet.SetText(Cell::kPhaseJitter, FormatDisplay(jitter));
}

}  // namespace tch
