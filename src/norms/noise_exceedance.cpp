// Clauses 2.6 and 3.3: exceedances of the psophometric noise norm allowed in
// single measurements.

#include <string>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "route/station_lists.h"

namespace tch {

void CalculateNoiseExceedance(const Station* head, CalculationContext& context) {
  bool radioRelay = false;
  ForEachStation(
      head, [&](const Station& s) { radioRelay = radioRelay || IsRadioRelay(s.lineEquipment); });
  const std::string text = radioRelay ? "3 раза" : "ни разу";
  context.sheet.SetText(Cell::kPsophometricExceedance, text);
  context.sheet.SetText(Cell::kUnweightedExceedance, text);
}

}  // namespace tch
