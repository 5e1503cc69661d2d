// Clause 3.5: nonlinear distortion coefficients of telegraph-tone channels,
// fixed percentages by the kinds of line systems along the Route.

#include "norms/calculators.h"
#include "norms/simple_sections.h"

namespace tch {

void CalculateNonlinearDistortion(const Station* head, CalculationContext& context) {
  bool nonDigital = false;  // a line system other than digital, or none chosen
  bool digital = false;
  for (const Station* s = head; s != nullptr; s = s->next) {
    if (s->lineEquipment < kDigitalLine) nonDigital = true;
    if (s->lineEquipment == kDigitalLine) digital = true;
  }
  if (nonDigital) {
    context.sheet.SetText("StaticText67", "1,5%");
    context.sheet.SetText("StaticText68", "1%");
  }
  // Without a digital line section the product 2 f1 - f2 keeps its text.
  if (digital) context.sheet.SetText("StaticText69", "3,5%");
}

}  // namespace tch
