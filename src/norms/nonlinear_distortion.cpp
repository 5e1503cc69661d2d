// Clause 3.5: nonlinear distortion coefficients of telegraph-tone channels,
// fixed percentages by the kinds of line systems along the Route.

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/route_facts.h"
#include "route/station_lists.h"

namespace tch {

void CalculateNonlinearDistortion(const Station* head, CalculationContext& context) {
  bool nonDigital = false;  // a line system other than digital, or none chosen
  bool digital = false;
  // Every station, the last included: its line equipment is none (-1).
  ForEachStation(head, [&](const Station& s) {
    if (s.lineEquipment < kDigitalLine) nonDigital = true;
    if (s.lineEquipment == kDigitalLine) digital = true;
  });
  Record(context, head, {Clause::k3_5});
  Record(context, [&](ClauseExplanation& e) {
    AddLineSectionFacts(e);
    e.Formula({Cell::kDistortionTotal, Cell::kDistortionThirdHarmonic},
              nonDigital ? "есть станция с нецифровой линейной системой (или без неё) — «1,5%» "
                           "и «1%»"
                         : "все станции на цифровых системах — тексты не меняются");
    e.Formula({Cell::kDistortionProduct},
              digital ? "есть цифровой линейный участок — «3,5%»"
                      : "цифровых линейных участков нет — текст не меняется");
  });
  if (nonDigital) {
    context.sheet.SetText(Cell::kDistortionTotal, "1,5%");
    context.sheet.SetText(Cell::kDistortionThirdHarmonic, "1%");
  }
  // Without a digital line section the product 2 f1 - f2 keeps its text.
  if (digital) context.sheet.SetText(Cell::kDistortionProduct, "3,5%");
}

}  // namespace tch
