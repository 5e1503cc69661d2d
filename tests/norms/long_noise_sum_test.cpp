// Clauses 2.5 and 3.2 on a route whose noise sum passes 65 536 pWOp, where a
// single-precision sum keeps steps of 1/128 pWOp only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norms/calculator_run.h"
#include "norms/calculator_test_support.h"
#include "norms/calculators.h"
#include "support/fixtures.h"

namespace tch::test {
namespace {

const std::string kSep = "\xC2\xA0";  // between groups of thousands

// 75 sections of "В-12-2" (a wire-line system), 997 km each, between ТЧ points
// without channel equipment, at 1,07 pWOp per km, a figure binary fractions
// cannot hold: the sections alone pass 65 536 pWOp, then every end adds 150.
// Each length × per-kilometre product enters the sum unrounded; rounding it to
// single precision first would show 102 509,20 in clause 2.5 and, through the
// text read back (1,79 times it, the route being of wire-line systems only),
// 183 491,47 in clause 3.2.
TEST(LongNoiseSum, EachSectionProductEntersTheSumUnrounded) {
  TempDataDir dir;
  dir.Write("DATA/Psof_M_Shum/P1T14.TXT", TableText(std::vector<std::string>(32, "1,07;")));
  Bench bench(dir.root());
  Route route;
  FillRoute(route, LineChain(75, 25, 997));
  CalculatePsophometricNoise(route.head(), bench.context);
  CalculateUnweightedNoise(route.head(), bench.context);
  EXPECT_EQ(bench.sheet.GetText(Cell::kPsophometricNoise), "102" + kSep + "509,23");
  EXPECT_EQ(bench.sheet.GetText(Cell::kUnweightedNoise), "183" + kSep + "491,52");
  EXPECT_TRUE(bench.messages.empty());
}

}  // namespace
}  // namespace tch::test
