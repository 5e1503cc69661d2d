/*
 * Checks the norm that CalculateAmplitudeCharacteristic writes, chosen by the receive equipment at
 * the stations where simple sections end. Routes vary in the number of analog ends, and each runs
 * on its own sheet, so no row sees another's cells.
 */
#include <gtest/gtest.h>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

TEST(AmplitudeCharacteristic, NormByTheReceiveEquipmentWhereSectionsEnd) {
  const Section sip60{kSip60, kSip60};
  const Section sip300{kSip300, kSip300};
  struct Case {
    const char* name;
    std::vector<S> route;
    const char* text;
  };
  // For n analog ends the texts fit 0.5·√n: two give 0,71, a hundred 5,00, and one beside a
  // digital end 0,50. A single analog section alone is the exception with 0,30. In the last row
  // both СИП-60 receive ends stand at transits, so only the final САЦО counts.
  const Case cases[] = {
      {"one section ending on СИП-60", SectionChain({sip60}), "0,30"},
      {"one section ending on САЦО", SectionChain({{kSip60, kSaco}}), "3,14+-0,3"},
      {"СИП-300 then САЦК", SectionChain({{kSaco, kSip300}, {kSip60, kSack}}), "0,50"},
      {"two analog", SectionChain({sip60, sip300}), "0,71"},
      {"three analog", SectionChain(Sections(3, sip300)), "0,87"},
      {"four analog", SectionChain(Sections(2, sip60) + Sections(2, sip300)), "1,00"},
      {"hundred analog", SectionChain(Sections(100, sip60)), "5,00"},
      {"receive equipment unchosen everywhere", SectionChain(Sections(3, {kSip60, -1})),
       "3,14+-0,3"},
      {"transits with equipment are not counted",
       {{.transmit = kSip60, .line = 0, .length = 100},
        {.transit = kGroupTransit, .receive = kSip60, .transmit = kSip60, .line = 0, .length = 100},
        {.transit = -1, .receive = kSip60, .line = 0, .length = 100},
        {.receive = kSaco}},
       "3,14+-0,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculatorRun run = RunCalculator(CalculateAmplitudeCharacteristic, c.route);
    EXPECT_EQ(run.log, (CellLog{{Cell::kAmplitudeCharacteristic, c.text}}));
  }
}

}  // namespace
}  // namespace tch::test
