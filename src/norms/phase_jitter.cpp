// Clause 3.14: phase jitter, growing with the root of the number of line
// sections and capped at 15.

#include <cmath>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "tables/number_text.h"

namespace tch {

void CalculatePhaseJitter(const Station* head, CalculationContext& context) {
  const double sections = static_cast<double>(CountLineSections(head));
  float jitter = static_cast<float>(1.4 * std::sqrt(sections));
  if (jitter > 15.0f) jitter = 15.0f;
  context.sheet.SetText(Cell::kPhaseJitter, FormatDisplay(jitter));
}

}  // namespace tch
