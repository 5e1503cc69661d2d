/*
 * Checks that both exceedance cells read "3 раза" as soon as one section uses a radio-relay line,
 * and "ни разу" otherwise. The cases fix the range at 32 to 57 by testing both ends and their
 * neighbours 31 and 58. Neither the number of such sections nor a group transit at their start
 * changes the text.
 */
#include <gtest/gtest.h>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

TEST(NoiseExceedance, ThreeTimesOnlyWithARadioRelaySectionAnywhere) {
  struct Case {
    const char* name;
    std::vector<S> route;
    const char* text;
  };
  const Case cases[] = {
      {"cable and wire only",
       {{.line = 0, .length = 100}, {.line = 31, .length = 100}, {}},
       "ни разу"},
      {"digital only", LineChain(3, 58, 500), "ни разу"},
      {"nothing chosen", LineChain(2, -1, 100), "ни разу"},
      {"first radio-relay system, at a group transit",
       {{.line = 0, .length = 100}, {.transit = kGroupTransit, .line = 32, .length = 10}, {}},
       "3 раза"},
      {"last radio-relay system", {{.line = 57, .length = 10}, {}}, "3 раза"},
      {"ten radio-relay sections", LineChain(10, 40, 100), "3 раза"},
      {"digital next to cable",
       {{.line = 31, .length = 10}, {.line = 58, .length = 10}, {}},
       "ни разу"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculatorRun run = RunCalculator(CalculateNoiseExceedance, c.route);
    // Both cells carry the same text, the psophometric one being set first.
    EXPECT_EQ(run.log, (CellLog{{Cell::kPsophometricExceedance, c.text},
                                {Cell::kUnweightedExceedance, c.text}}));
  }
}

}  // namespace
}  // namespace tch::test
