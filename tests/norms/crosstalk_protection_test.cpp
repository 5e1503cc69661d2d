/*
 * Runs the crosstalk protection calculator over station lists and compares the text it writes to
 * the result sheet. Routes come from a helper that varies the stations inside one section, or from
 * chains of sections given as pairs of transmit and receive equipment. One test walks a table of
 * such routes. The other clears the transit types of a single section and expects the count of
 * stations between the terminals to decide the norm still.
 */
#include <gtest/gtest.h>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

// Two terminal stations on "СИП-60" with `transits` group transit stations
// between them: one simple section.
std::vector<S> OneSip60Section(int transits) {
  std::vector<S> stations{{.transmit = kSip60, .line = 0, .length = 100}};
  for (int k = 0; k < transits; ++k)
    stations.push_back({.transit = kGroupTransit, .line = 0, .length = 100});
  stations.push_back({.receive = kSip60});
  return stations;
}

TEST(CrosstalkProtection, NormByTheCountsOfSectionEquipment) {
  const Section sip60{kSip60, kSip60};
  const Section sip300{kSip300, kSip300};
  const Section saco{kSaco, kSaco};
  const Section sack{kSack, kSack};
  struct Case {
    const char* name;
    std::vector<S> route;
    const char* text;
  };
  // Two СИП-60 sections give 48 − 10·lg 2 = 44,99 and three give 43,23, while four and seven both
  // stay at 44,00. Two САЦО give 60 − 10·lg 2 = 56,99.
  const Case cases[] = {
      {"one СИП-60 section, two stations", OneSip60Section(0), "50,00"},
      {"one СИП-60 section, 10 transits", OneSip60Section(10), "50,00"},
      {"one СИП-60 section, 11 transits", OneSip60Section(11), "48,00"},
      {"one САЦО", SectionChain({saco}), "55,00"},
      {"two САЦО", SectionChain(Sections(2, saco)), "56,99"},
      {"САЦО and САЦК", SectionChain({saco, sack}), "56,99"},
      {"one СИП-300", SectionChain({sip300}), "55,00"},
      {"two СИП-300", SectionChain(Sections(2, sip300)), "51,99"},
      {"two СИП-60", SectionChain(Sections(2, sip60)), "44,99"},
      {"three СИП-60", SectionChain(Sections(3, sip60)), "43,23"},
      {"four СИП-60", SectionChain(Sections(4, sip60)), "44,00"},
      {"seven СИП-60", SectionChain(Sections(7, sip60)), "44,00"},
      {"СИП-60 and СИП-300", SectionChain({sip60, sip300}), "47,21"},
      {"four СИП-60 and two СИП-300", SectionChain(Sections(4, sip60) + Sections(2, sip300)),
       "43,36"},
      {"СИП-60 and САЦО", SectionChain({sip60, saco}), "51,99"},
      {"three СИП-300 and three САЦК", SectionChain(Sections(3, sip300) + Sections(3, sack)),
       "47,22"},
      {"ten СИП-60 and ten САЦО", SectionChain(Sections(10, sip60) + Sections(10, saco)), "44,00"},
      {"СИП-60 sent, САЦО received: equipment 0", SectionChain({{kSip60, kSaco}}), "50,00"},
      {"an unchosen side is not counted", SectionChain({{-1, kSaco}, saco}), "55,00"},
      {"no section counted", SectionChain({{kSip60, -1}, {-1, kSaco}}), "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculatorRun run = RunCalculator(CalculateCrosstalkProtection, c.route);
    // Comparing the whole log, not just the cell's text, also fails on a second write or on a
    // write to another cell.
    EXPECT_EQ(run.log, (CellLog{{Cell::kCrosstalkProtection, c.text}}));
  }
}

TEST(CrosstalkProtection, TransitStationsWithoutTransitTypeAreNoTchPoints) {
  // Twelve stations between the terminals, none a ТЧ point: 11 or more
  // between them gives 48 for one СИП-60 section.
  std::vector<S> stations = OneSip60Section(12);
  // Indexes 1 to 12 of the 14 stations lose their type; the terminals keep theirs, so the route is
  // still one section.
  for (std::size_t k = 1; k + 1 < stations.size(); ++k) stations[k].transit = -1;
  EXPECT_EQ(RunCalculator(CalculateCrosstalkProtection, stations)
                .sheet.GetText(Cell::kCrosstalkProtection),
            "48,00");
}

}  // namespace
}  // namespace tch::test
