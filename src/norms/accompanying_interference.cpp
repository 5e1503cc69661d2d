// Clause 2.9: protection of the signal from the psophometric power of
// accompanying interference, for simple sections starting on САЦО or САЦК.

#include <cmath>
#include <cstdint>
#include <string>

#include "norms/calculators.h"
#include "norms/psophometric_allowances.h"
#include "norms/route_facts.h"
#include "norms/simple_sections.h"
#include "tables/number_text.h"
#include "text/integer_text.h"

namespace tch {

void CalculateAccompanyingInterference(const Station* head, CalculationContext& context) {
  // Simple sections by their starting equipment (the transmit side of the ТЧ
  // point where each starts); the receive side at the far end plays no part.
  EquipmentCounts counts;
  ForEachSimpleSection(
      head, [&](const Station& start, const Station&) { counts.Add(start.transmitEquipment); });
  const std::int64_t a = counts.analog();
  const std::int64_t d = counts.digital();
  Record(context, head, {Clause::k2_9});
  Record(context, [&](ClauseExplanation& e) {
    AddSimpleSectionFacts(e);
    AddCountsFact(e, "простых участков по аппаратуре передачи в их начале", counts);
  });

  std::string text;
  if (d == 0) {
    text = "-";
    Record(context, [](ClauseExplanation& e) {
      e.Choice("нет простых участков, начинающихся на САЦО или САЦК — «-»");
    });
  } else {
    float value;
    if (a == 0) {
      value = d == 1 ? 33.0f : static_cast<float>(33.0 - 10.0 * std::log10(static_cast<double>(d)));
      Record(context, [&](ClauseExplanation& e) {
        e.Formula({Cell::kAccompanyingInterference},
                  "все простые участки цифровые: 33 − 10·lg d = 33 − 10·lg " + IntegerText(d) +
                      " = " + Shown(value),
                  value);
      });
    } else {
      // The clause 2.5 value as shown, less its digital opening and a digital
      // stretch for every digital simple section after the first.
      const float p = ParseShownNumber(context.sheet.GetText(Cell::kPsophometricNoise));
      const double opening = kDigitalOpeningAllowance;
      const double stretch = kDigitalStretchAllowance;
      const float x = static_cast<float>((static_cast<double>(p) - opening) -
                                         (stretch * static_cast<double>(d) - stretch));
      const double lgD = std::log10(static_cast<double>(d));
      value = static_cast<float>(
          10.0 * std::log10(std::pow(10.0, 0.1 * (23.0 - lgD)) + 1e-9 * static_cast<double>(x)));
      Record(context, [&](ClauseExplanation& e) {
        const std::string openingText = IntegerText(kDigitalOpeningAllowance);
        const std::string stretchText = IntegerText(kDigitalStretchAllowance);
        e.Formula({Cell::kAccompanyingInterference},
                  "10·lg(10^(0,1·(23 − lg d)) + 10⁻⁹·X), X = P − " + openingText + " − (" +
                      stretchText + "·d − " + stretchText + ") = " + Shown(p) + " − " +
                      openingText + " − (" + stretchText + "·" + IntegerText(d) + " − " +
                      stretchText + ") = " + Shown(x) +
                      " (P — значение п. 2.5, как показано): 10·lg(10^(0,1·(23 − lg " +
                      IntegerText(d) + ")) + 10⁻⁹·" + Shown(x) + ") = " + Shown(value),
                  value);
      });
    }
    text = FormatDisplay(value);
  }
  context.sheet.SetText(Cell::kAccompanyingInterference, text);
}

}  // namespace tch
