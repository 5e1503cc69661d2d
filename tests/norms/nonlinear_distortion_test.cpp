/*
 * Checks which of three fixed percentages the calculator writes for a route. The total and
 * third-harmonic cells depend on a station with a line below 58, the product cell on a digital
 * line, 58. A cell whose condition fails is not written at all, so the logs differ in length as
 * well as in content.
 */
#include <gtest/gtest.h>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

constexpr int kPrimaryDigitalTransit = 6;  // "ПЦТ"

TEST(NonlinearDistortion, FixedPercentagesAndTheDigitalProduct) {
  struct Case {
    const char* name;
    std::vector<S> route;
    CellLog cells;
  };
  const CellLog analog{{Cell::kDistortionTotal, "1,5%"}, {Cell::kDistortionThirdHarmonic, "1%"}};
  // The log is ordered, so the product must come after the other two.
  const CellLog all{{Cell::kDistortionTotal, "1,5%"},
                    {Cell::kDistortionThirdHarmonic, "1%"},
                    {Cell::kDistortionProduct, "3,5%"}};
  const Case cases[] = {
      {"no digital line", {{.line = 0, .length = 100}, {.line = 57, .length = 100}, {}}, analog},
      {"digital line only", LineChain(1, 58, 100), all},
      {"digital at a digital transit",
       {{.line = 0, .length = 100},
        {.transit = kPrimaryDigitalTransit, .line = 58, .length = 100},
        {}},
       all},
      // Only a station below 58 writes the first two: none here, the last
      // station included.
      {"digital everywhere, the last station too",
       {{.line = 58, .length = 100}, {.line = 58}},
       {{Cell::kDistortionProduct, "3,5%"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculatorRun run = RunCalculator(CalculateNonlinearDistortion, c.route);
    EXPECT_EQ(run.log, c.cells);
  }
}

// The cell is filled beforehand to show that the calculator does not clear it: a text from an
// earlier route stays. The check of the total proves that the run did write its own cells.
TEST(NonlinearDistortion, WithoutADigitalLineTheProductCellKeepsItsText) {
  const CalculatorRun run =
      RunCalculator(CalculateNonlinearDistortion, LineChain(2, 3, 100),
                    [](ResultSheet& sheet) { sheet.SetText(Cell::kDistortionProduct, "3,5%"); });
  EXPECT_EQ(run.sheet.GetText(Cell::kDistortionProduct), "3,5%");
  EXPECT_EQ(run.sheet.GetText(Cell::kDistortionTotal), "1,5%");
}

}  // namespace
}  // namespace tch::test
