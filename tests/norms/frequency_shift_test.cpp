#include <gtest/gtest.h>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

TEST(FrequencyShift, RootOfTheNumberOfLineSectionsThatAreNotDigital) {
  struct Case {
    const char* name;
    std::vector<S> route;
    const char* text;
  };
  const Case cases[] = {
      {"one section", LineChain(1, 5, 10), "1,00"},
      {"one section of 1000 km", LineChain(1, 5, 1000), "1,00"},
      {"one of three digital",
       {{.line = 0, .length = 10}, {.transit = kGroupTransit, .line = 58}, {.line = 40}, {}},
       "1,41"},
      {"all digital", LineChain(4, 58, 100), "0,00"},
      {"unchosen lines count", LineChain(3, -1, 0), "1,73"},
      {"hundred sections", LineChain(100, 20, 100), "10,00"},
      // The last station has no line section, whatever it holds.
      {"the last station is not a section",
       {{.line = 0, .length = 10}, {.line = 0, .length = 10}},
       "1,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculatorRun run = RunCalculator(CalculateFrequencyShift, c.route);
    // Comparing the whole log also fails a case in which the calculator logs any further cell.
    EXPECT_EQ(run.log, (CellLog{{Cell::kFrequencyShift, c.text}}));
  }
}

}  // namespace
}  // namespace tch::test
