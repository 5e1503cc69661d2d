#include <gtest/gtest.h>

#include <set>
#include <string>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

// The cells of the nine calculators that read no norm table.
const std::set<std::string> kTableFreeCells{
    "StaticText61", "StaticText62", "StaticText63", "StaticText65", "StaticText66",
    "StaticText67", "StaticText68", "StaticText69", "StaticText70", "StaticText71",
    "StaticText72", "StaticText73", "StaticText87"};

// The calculators that read no norm table run in the fixed order (2.6/3.3,
// 3.14, 3.10, 2.7, 2.9, 3.7, 3.4, 3.5, 3.6), each setting its cells in its
// own order, and 2.9 reads the clause 2.5 cell as it stands when 2.9 runs.
// The clause 2.5 text is set before the run; the data root is empty, so
// once the table-reading calculators run in it this test needs their norm
// tables written there first.
TEST(NormSequence, TableFreeCalculatorsRunInTheirFixedOrder) {
  TempDataDir data;
  Bench bench(data.root());
  bench.sheet.SetText("StaticText60",
                      "300\xC2\xA0"
                      "000\xC2\xA0"
                      "000,00");
  CellLog log;
  bench.sheet.setObserver([&](std::string_view cell, const std::string& text) {
    if (kTableFreeCells.count(std::string(cell)) != 0) log.emplace_back(std::string(cell), text);
  });
  Route route;
  // Simple sections: САЦО (digital line, 1000 km), then СИП-60 over a
  // radio-relay line of 1000 km through a group transit.
  FillRoute(route, {{.transmit = kSaco, .line = 58, .length = 1000},
                    {.receive = kSaco, .transmit = kSip60, .line = 40, .length = 500},
                    {.transit = 1, .line = 40, .length = 500},
                    {.receive = kSip60}});
  RunNormCalculators(route.head(), bench.context);
  EXPECT_EQ(log, (CellLog{
                     {"StaticText61", "3 раза"},
                     {"StaticText65", "3 раза"},
                     {"StaticText73", "2,42"},
                     {"StaticText72", "2,00"},
                     {"StaticText62", "51,99"},
                     {"StaticText63", "23,01"},
                     {"StaticText71", "1,41"},
                     {"StaticText66", "0,50"},
                     {"StaticText67", "1,5%"},
                     {"StaticText68", "1%"},
                     {"StaticText69", "3,5%"},
                     {"StaticText70", "51; 51,00"},
                     {"StaticText87", "45; 51,00"},
                 }));
}

}  // namespace
}  // namespace tch::test
