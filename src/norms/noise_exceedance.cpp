// Clauses 2.6 and 3.3: exceedances of the psophometric noise norm allowed in
// single measurements.

#include <string>

#include "norms/calculators.h"
#include "norms/simple_sections.h"

namespace tch {

void CalculateNoiseExceedance(const Station* head, CalculationContext& context) {
  std::string text = "ни разу";
  for (const Station* s = head; s != nullptr; s = s->next) {
    if (IsRadioRelay(s->lineEquipment)) {
      text = "3 раза";
      break;
    }
  }
  context.sheet.SetText("StaticText61", text);
  context.sheet.SetText("StaticText65", text);
}

}  // namespace tch
