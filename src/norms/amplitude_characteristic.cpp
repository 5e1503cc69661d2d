// Clause 3.4: the amplitude characteristic of telegraph-tone channels, by the
// receive equipment where each simple section ends.

#include <cmath>
#include <cstdint>
#include <string>

#include "norms/calculators.h"
#include "norms/route_facts.h"
#include "norms/simple_sections.h"
#include "tables/number_text.h"
#include "text/integer_text.h"

namespace tch {

// The norm follows from `a`, the number of simple sections that end on analog equipment; `d`
// serves only to tell a lone analog section from one that has digital ones beside it.
void CalculateAmplitudeCharacteristic(const Station* head, CalculationContext& context) {
  EquipmentCounts counts;
  ForEachSimpleSection(
      head, [&](const Station&, const Station& end) { counts.Add(end.receiveEquipment); });
  const std::int64_t a = counts.analog();
  const std::int64_t d = counts.digital();
  // Opened first, because the later Record calls write into the explanation this one starts.
  Record(context, head, {Clause::k3_4});
  Record(context, [&](ClauseExplanation& e) {
    AddSimpleSectionFacts(e);
    AddCountsFact(e, "простых участков по аппаратуре приёма в их конце", counts);
  });

  std::string text;
  // Also taken when no section was counted on either side.
  if (a == 0) {
    text = "3,14+-0,3";
    Record(context, [](ClauseExplanation& e) {
      e.Choice("ни один простой участок не кончается аналоговой аппаратурой — «3,14+-0,3»");
    });
  } else {
    // One analog section and no digital gives 0.3, but a = 1 with d = 2 gives 0.5, and a = 4 gives
    // 1.
    const float q =
        a == 1 && d == 0 ? 0.3f : static_cast<float>(0.5 * std::sqrt(static_cast<double>(a)));
    text = FormatDisplay(q);
    Record(context, [&](ClauseExplanation& e) {
      e.Formula({Cell::kAmplitudeCharacteristic},
                a == 1 && d == 0 ? "один простой участок, аналоговый: 0,3"
                                 : "0,5·√a = 0,5·√" + IntegerText(a) + " = " + text,
                q);
    });
  }
  context.sheet.SetText(Cell::kAmplitudeCharacteristic, text);
}

}  // namespace tch
