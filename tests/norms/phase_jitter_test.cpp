/*
 * Checks that phase jitter is 1,4·√n for n line sections, digital ones included, and is capped at
 * 15.
 */
#include <gtest/gtest.h>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

TEST(PhaseJitter, GrowsWithTheRootOfTheLineSectionsUpToFifteen) {
  struct Case {
    std::size_t sections;
    int line;
    const char* text;
  };
  // The cap falls between 114 sections (14,95) and 115, where 1,4·√115 would be 15,01.
  const Case cases[] = {
      {1, 0, "1,40"},    {2, 58, "1,98"},   {4, 40, "2,80"},    {100, 0, "14,00"},
      {114, 0, "14,95"}, {115, 0, "15,00"}, {116, 58, "15,00"}, {1000, 0, "15,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sections);
    const CalculatorRun run =
        RunCalculator(CalculatePhaseJitter, LineChain(c.sections, c.line, 100));
    EXPECT_EQ(run.log, (CellLog{{Cell::kPhaseJitter, c.text}}));
  }
}

}  // namespace
}  // namespace tch::test
