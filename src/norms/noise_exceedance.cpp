// Clauses 2.6 and 3.3: exceedances of the psophometric noise norm allowed in
// single measurements.

#include <string>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/route_facts.h"
#include "route/station_lists.h"

namespace tch {
namespace {

// Names the first radio-relay section as the reason for the text the caller has already picked.
// Both apply the same test to the same stations, so reason and text agree.
void ExplainRadioRelay(ClauseExplanation& e, const Station* head, const std::string& text) {
  for (const Station* s = head; s != nullptr; s = s->next) {
    if (!IsRadioRelay(s->lineEquipment)) continue;
    e.Choice("радиорелейный " + LineSectionPlace(head, *s) + " (" +
             LineEquipmentName(s->lineEquipment) + ") найден у " +
             StationPlace(head, *s, "станции") + " — «" + text + "»");
    return;
  }
  e.Choice("радиорелейных участков на трассе нет — «" + text + "»");
}

}  // namespace

void CalculateNoiseExceedance(const Station* head, CalculationContext& context) {
  bool radioRelay = false;
  ForEachStation(
      head, [&](const Station& s) { radioRelay = radioRelay || IsRadioRelay(s.lineEquipment); });
  const std::string text = radioRelay ? "3 раза" : "ни разу";
  // Opens one explanation for both clauses, so it has to come before the choice is recorded. No
  // formula is recorded here, so CellExplanation falls back to that choice for either cell.
  Record(context, head, {Clause::k2_6, Clause::k3_3});
  Record(context, [&](ClauseExplanation& e) { ExplainRadioRelay(e, head, text); });
  context.sheet.SetText(Cell::kPsophometricExceedance, text);
  context.sheet.SetText(Cell::kUnweightedExceedance, text);
}

}  // namespace tch
