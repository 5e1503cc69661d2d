// TEMPORARY PLACEHOLDER — delete at merge.
//
// The calculator sequence is assembled on the calculator branches; until it
// lands, this empty RunNormCalculators lets the desktop application link and
// run (a completed route then leaves every result cell as it was). The real
// definition replaces this file.
#include "norms/calculators.h"

namespace tch {

void RunNormCalculators(const Station* /*head*/, CalculationContext& /*context*/) {}

}  // namespace tch
