#include <gtest/gtest.h>

#include <string>

#include "norms/calculator_run.h"
#include "tables/error.h"

namespace tch::test {
namespace {

const std::string kNbsp = "\xC2\xA0";

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

// Small tables whose figures make every cell of the run below easy to
// follow by hand.
void WriteFixtureTables(const TempDataDir& data) {
  // Clause 2.4, per simple section: equipment 0 mean 1,2 deviation 0,4;
  // equipment 2 mean 0,5 deviation 0,3. Decrease for 1, 2, 3 sections.
  data.Write("DATA/A_CH_H/p1t6.txt", Lines(9, "1,2;0,4;0,8;0,3;"));
  data.Write("DATA/A_CH_H/p1t7.txt", Lines(9, "0,5;0,3;0,6;0,2;"));
  data.Write("DATA/A_CH_H/P1T2.TXT", Lines(9, "9;9;9;") + "0,9;1,1;1,6;\r\n");
  // Clause 3.8: equipment 0 mean 2 deviation 0,5; equipment 2 mean 1
  // deviation 0,2.
  data.Write("DATA/G_V_P/p1t12.txt", Lines(15, "2;0,5;1,5;0,4;"));
  data.Write("DATA/G_V_P/p1t13.txt", Lines(15, "1;0,2;1;0,2;"));
  // Clause 2.5: "К-60" (line 13) 2 pWOp/km, "КУРС-4" (line 14) 3 pWOp/km.
  data.Write("DATA/Psof_M_Shum/P1T14.TXT", Lines(13, "1;") + "2;\r\n" + Lines(18, "1;"));
  data.Write("DATA/Psof_M_Shum/P1T15a.TXT", Lines(14, "1;") + "3;\r\n" + Lines(17, "1;"));
}

// A mixed route of six stations and three simple sections:
//   A (СИП-60) -К-60 100- ПГ transit -К-60 200- B (receive СИП-300, transmit
//   САЦО) -digital 300- ПЦТ transit -digital 100- C (receive САЦО, transmit
//   СИП-60) -"КУРС-4" 400- D (receive СИП-60).
// Section equipments: 0, 2, 0.
const std::vector<S> kMixedRoute = {
    {.transmit = kSip60, .line = 13, .length = 100},
    {.transit = 1, .line = 13, .length = 200},
    {.receive = kSip300, .transmit = kSaco, .line = 58, .length = 300},
    {.transit = 6, .line = 58, .length = 100},
    {.receive = kSaco, .transmit = kSip60, .line = 40, .length = 400},
    {.receive = kSip60},
};

TEST(NormSequence, ComputesEveryCellOfAMixedRouteInTheFixedOrder) {
  TempDataDir data;
  WriteFixtureTables(data);
  Bench bench(data.root());
  CellLog log;
  bench.sheet.setObserver([&](std::string_view cell, const std::string& text) {
    log.emplace_back(std::string(cell), text);
  });
  Route route;
  FillRoute(route, kMixedRoute);
  RunNormCalculators(route.head(), bench.context);

  CellLog expected;
  // 2.4: 2·1,2 + 0,5 + 3·√(2·0,4² + 0,3²) = 4,82; decrease field 3 of P1T2.
  for (int i = 1; i <= 9; ++i) expected.emplace_back("StaticText" + std::to_string(i), "4,82");
  expected.emplace_back("StaticText10", "1,6");
  // 3.8: 2·2 + 1 + 3·√(2·0,5² + 0,2²) = 7,20 in both rows.
  for (const char* cell :
       {"40", "41", "42", "43", "44", "45", "47", "48", "50", "51", "52", "53", "54", "55", "56",
        "46", "58", "59", "74", "75", "76", "77", "78", "80", "81", "82", "83", "84", "85", "86"})
    expected.emplace_back(std::string("StaticText") + cell, "7,20");
  expected.insert(expected.end(),
                  {
                      // 2.5: 100·2 + 200·2 + 320 + 160 + 400·3 per kilometre and digital
                      // stretch, 150 + 100 + 150 + 150 equipment, 150 + 165 + 165 + 150
                      // + 310 + 60 line ends.
                      {"StaticText60", "3" + kNbsp + "830,00"},
                      {"StaticText61", "3 раза"},
                      {"StaticText65", "3 раза"},
                      {"StaticText73", "3,13"},   // 1,4·√5
                      {"StaticText72", "1,00"},   // 15·1100 div 12500
                      {"StaticText62", "50,23"},  // 55 − 10·lg 3
                      {"StaticText63", "23,00"},  // one digital, two analog sections
                      {"StaticText71", "1,73"},   // √3 analog line sections
                      {"StaticText66", "0,71"},   // 0,5·√2
                      {"StaticText67", "1,5%"},
                      {"StaticText68", "1%"},
                      {"StaticText69", "3,5%"},
                      {"StaticText70", "51; 51,00"},  // 700 km, one digital simple section
                      {"StaticText87", "45; 51,00"},
                      {"StaticText64", "6" + kNbsp + "855,70"},  // 1,79 × 3830: two groups
                  });
  EXPECT_EQ(log, expected);
}

std::string RunUntilError(Bench& bench, const std::vector<S>& stations) {
  Route route;
  FillRoute(route, stations);
  try {
    RunNormCalculators(route.head(), bench.context);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

TEST(NormSequence, AMissingTableEndsTheRunInsideItsCalculator) {
  TempDataDir data;
  Bench bench(data.root());
  EXPECT_EQ(RunUntilError(bench, kMixedRoute), "List index out of bounds (0)");
  EXPECT_EQ(bench.messages, std::vector<std::string>{"Файл \"data\\a_ch_h\\p1t6.txt\" не найден!"});
  for (auto cell : ResultSheet::ResultCellNames()) EXPECT_EQ(bench.sheet.GetText(cell), "") << cell;
}

TEST(NormSequence, CellsSetBeforeTheErrorKeepTheirTextsAndLaterCalculatorsDoNotRun) {
  TempDataDir data;
  WriteFixtureTables(data);
  std::filesystem::remove(data.root() / "DATA/Psof_M_Shum/P1T15a.TXT");
  Bench bench(data.root());
  bench.sheet.SetText("StaticText64", "earlier");
  EXPECT_EQ(RunUntilError(bench, kMixedRoute), "List index out of bounds (14)");
  EXPECT_EQ(bench.messages,
            std::vector<std::string>{"Файл \"DATA\\Psof_M_Shum\\P1T15a.TXT\" не найден!"});
  EXPECT_EQ(bench.sheet.GetText("StaticText1"), "4,82");
  EXPECT_EQ(bench.sheet.GetText("StaticText86"), "7,20");
  EXPECT_EQ(bench.sheet.GetText("StaticText60"), "");
  EXPECT_EQ(bench.sheet.GetText("StaticText73"), "");
  EXPECT_EQ(bench.sheet.GetText("StaticText64"), "earlier");
}

}  // namespace
}  // namespace tch::test
