/*
 * Runs the calculator over routes of known length and expects 15 % for each 12500 km of the summed
 * length, cut to a whole percent.
 */
#include <gtest/gtest.h>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

TEST(TelegraphDistortionShare, FifteenPercentPer12500KmInWholePercent) {
  struct Case {
    const char* name;
    std::vector<S> route;
    const char* text;
  };
  // The share is cut, not rounded: 833 km gives 833 × 15 / 12500 = 0,9996 and shows 0, while 834
  // km gives 1,0008 and shows 1.
  const Case cases[] = {
      {"833 km", {{.line = 0, .length = 833}, {}}, "0,00"},
      {"834 km", {{.line = 0, .length = 834}, {}}, "1,00"},
      {"1000 km", LineChain(1, 0, 1000), "1,00"},
      {"2500 km", LineChain(5, 40, 500), "3,00"},
      {"12500 km", LineChain(25, 0, 500), "15,00"},
      {"25000 km, digital lines count", LineChain(25, 58, 1000), "30,00"},
      {"sixteen times 12500 km", LineChain(200, 3, 1000), "240,00"},
      {"834000 km", LineChain(834, 3, 1000),
       "1\xC2\xA0"
       "000,00"},
      // The sum takes every station, the last included.
      {"length at the last station", {{.line = 0}, {.length = 834}}, "1,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculatorRun run = RunCalculator(CalculateTelegraphDistortionShare, c.route);
    // The whole log is compared, so a second write or a write to another cell fails too.
    EXPECT_EQ(run.log, (CellLog{{Cell::kTelegraphDistortionShare, c.text}}));
  }
}

}  // namespace
}  // namespace tch::test
