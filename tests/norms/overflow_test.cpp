// Norm values that single precision cannot hold (finite table figures that
// add or multiply past its range) end the run with the platform's overflow
// error instead of showing INF in a cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "norms/calculator_test_support.h"
#include "norms/calculators.h"
#include "support/fixtures.h"

namespace tch::test {
namespace {

using Calculator = void (*)(const Station*, CalculationContext&);

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

// Two simple sections on СИП-60 whose middle ТЧ point receives on СИП-300:
// the mixed case, two sections of equipment 0.
const std::vector<S> kMixedTwoSections = {{.transmit = 0, .line = 0, .length = 1000},
                                          {.receive = 1, .transmit = 0, .line = 0, .length = 1000},
                                          {.receive = 0}};

TEST(Overflow, NormValuesBeyondSinglePrecisionAreAnErrorAndLeaveTheCell) {
  const struct {
    const char* what;
    Calculator calculator;
    std::vector<std::pair<std::string, std::string>> tables;
    std::vector<S> route;
    std::string clause25;
    Cell cell;
  } cases[] = {
      {"2.5: 3e38 pWOp/km over 1000 km",
       &CalculatePsophometricNoise,
       {{"DATA/Psof_M_Shum/P1T14.TXT", Lines(32, "3e38;")}},
       {{.transmit = 0, .line = 0, .length = 1000}, {.receive = 0}},
       "",
       Cell::kPsophometricNoise},
      {"2.4: two sections of mean 3e38",
       &CalculateFrequencyResponse,
       {{"DATA/A_CH_H/p1t6.txt", Lines(9, "3e38;1;3e38;1;")}},
       kMixedTwoSections,
       "",
       Cell::kResponseExcess300},
      {"3.8: a deviation whose square overflows",
       &CalculateGroupDelay,
       {{"DATA/G_V_P/p1t12.txt", Lines(15, "1;1e20;1;1e20;")}},
       kMixedTwoSections,
       "",
       Cell::kDelayExcess300},
      {"3.2: 1,79 times a clause 2.5 text of 3e38",
       &CalculateUnweightedNoise,
       {},
       {{.line = 25, .length = 10}, {}},
       "300 000 000 000 000 000 000 000 000 000 000 000 000,00",
       Cell::kUnweightedNoise},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir data;
    for (const auto& [path, text] : c.tables) data.Write(path, text);
    Bench bench(data.root());
    if (!c.clause25.empty()) bench.sheet.SetText(Cell::kPsophometricNoise, c.clause25);
    if (c.cell != Cell::kPsophometricNoise) bench.sheet.SetText(c.cell, "before");
    Route route;
    FillRoute(route, c.route);
    EXPECT_EQ(ErrorOf([&] { c.calculator(route.head(), bench.context); }),
              "Floating point overflow");
    EXPECT_TRUE(bench.messages.empty());
    EXPECT_EQ(bench.sheet.GetText(c.cell), c.cell == Cell::kPsophometricNoise ? "" : "before");
  }
}

}  // namespace
}  // namespace tch::test
