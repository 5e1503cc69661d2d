// PLACEHOLDER, to be deleted when the calculators are merged: the real
// RunNormCalculators comes with them. It stands in for the run so that
// tch-norms-cli can be built and its messages and error path exercised
// meanwhile. It follows only the first steps of the real run for a route of
// one simple section in the uniform case: the clause 2.4 table of the lower
// end equipment (field 1 of lines 0..9 into StaticText1..StaticText10), then
// the clause 3.8 table, whose first read ends the run when it is missing.
#include <algorithm>
#include <string>

#include "norms/calculators.h"
#include "tables/norm_table.h"

namespace tch {

void RunNormCalculators(const Station* head, CalculationContext& context) {
  const Station* last = head;
  while (last->next != nullptr) last = last->next;
  const int e = std::min(head->transmitEquipment, last->receiveEquipment);
  static constexpr const char* kFrequencyResponse[] = {
      "DATA\\A_CH_H\\P1T2.TXT", "DATA\\A_CH_H\\P1T3.TXT", "DATA\\A_CH_H\\P1T4.TXT",
      "DATA\\A_CH_H\\P1T5.TXT"};
  static constexpr const char* kGroupDelay[] = {"DATA\\G_V_P\\P1T8.TXT", "DATA\\G_V_P\\P1T9.TXT",
                                                "DATA\\G_V_P\\P1T10.TXT", "DATA\\G_V_P\\P1T11.TXT"};
  {
    const NormTable table =
        context.tables.LoadNormTable(e >= 0 && e < 4 ? kFrequencyResponse[e] : "");
    std::string texts[10];
    for (int i = 0; i < 10; ++i) texts[i] = ReadTableField(table, i, 1);
    for (int i = 0; i < 10; ++i)
      context.sheet.SetText("StaticText" + std::to_string(i + 1), texts[i]);
  }
  const NormTable table = context.tables.LoadNormTable(e >= 0 && e < 4 ? kGroupDelay[e] : "");
  context.sheet.SetText("StaticText40", ReadTableField(table, 0, 1));
}

}  // namespace tch
