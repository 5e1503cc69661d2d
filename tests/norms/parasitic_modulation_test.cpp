#include <gtest/gtest.h>

#include <string>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

constexpr int kPrimaryDigitalTransit = 6;  // "ПЦТ"
constexpr int kDigital = 58;

TEST(ParasiticModulation, NormByLineGroupsLengthAndDigitalSections) {
  struct Case {
    const char* name;
    std::vector<S> route;
    std::string first, second;
  };
  const Case cases[] = {
      {"К-5400 and К-3600 only",
       {{.line = 0, .length = 1000}, {.line = 1, .length = 1000}, {}},
       "51",
       "51"},
      {"second group, 1500 km",
       {{.line = 2, .length = 1000}, {.line = 0, .length = 500}, {}},
       "51",
       "45"},
      {"second group, 1501 km",
       {{.line = 2, .length = 1000}, {.line = 1, .length = 501}, {}},
       "45",
       "40"},
      {"an unchosen line's length counts",
       {{.line = 57, .length = 1000}, {.transit = kGroupTransit, .line = -1, .length = 501}, {}},
       "45",
       "40"},
      {"one digital section", {{.line = kDigital, .length = 100}, {}}, "51; 51,00", "51; 51,00"},
      {"two digital sections",
       {{.line = kDigital, .length = 100}, {.line = kDigital}, {}},
       "51; 47,99",
       "51; 47,99"},
      {"three digital sections", LineChain(3, kDigital, 100), "51; 46,23", "51; 46,23"},
      {"ten digital sections", LineChain(10, kDigital, 100), "51; 41,00", "51; 41,00"},
      // The walk resumes at the ТЧ point that ends the digital section.
      {"digital, then 2000 km of second group",
       {{.line = kDigital, .length = 100},
        {.line = 2, .length = 1000},
        {.line = 2, .length = 1000},
        {}},
       "45; 51,00",
       "40; 51,00"},
      // Stations inside a digital simple section add nothing.
      {"digital section through transits",
       {{.line = kDigital, .length = 100},
        {.transit = kPrimaryDigitalTransit, .line = 2, .length = 1000},
        {.transit = kPrimaryDigitalTransit, .line = 2, .length = 1000},
        {}},
       "51; 51,00",
       "51; 51,00"},
      // A digital line at a transit that is no ТЧ point adds neither a
      // section nor its length.
      {"digital at a group transit",
       {{.line = 3, .length = 1000},
        {.transit = kGroupTransit, .line = kDigital, .length = 1000},
        {}},
       "51",
       "45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculatorRun run = RunCalculator(CalculateParasiticModulation, c.route);
    // Both cells share the digital part; only the analog part can differ.
    EXPECT_EQ(run.log, (CellLog{{Cell::kParasiticModulationFirst, c.first},
                                {Cell::kParasiticModulationSecond, c.second}}));
  }
}

}  // namespace
}  // namespace tch::test
