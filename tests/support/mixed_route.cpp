/*
 * Sets out one worked example whose parts must agree: the route as stations and as file text, the
 * norm tables for it, and the texts expected in the sheet. The expected texts are literals, not
 * computed here. Changing a length, an equipment or a table figure therefore means working out the
 * affected cells again.
 */
#include "support/mixed_route.h"

#include "norms/simple_sections.h"

namespace tch::test {

// `line` comes without its line end. A count of 0 gives an empty text.
std::string TableLines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

// A station's line and length describe the section leading to the next station, so the last one
// keeps the defaults -1 and 0. The lengths add up to 100 + 200 + 300 + 100 + 400 = 1100 km.
std::vector<S> MixedRoute() {
  return {
      {.transmit = kSip60, .line = 13, .length = 100},
      {.transit = 1, .line = 13, .length = 200},
      {.receive = kSip300, .transmit = kSaco, .line = 58, .length = 300},
      {.transit = 6, .line = 58, .length = 100},
      {.receive = kSaco, .transmit = kSip60, .line = 40, .length = 400},
      {.receive = kSip60},
  };
}

std::string MixedRouteFile() {
  return "# number;kind;transit;receive;transmit;line;length\r\n"
         "21153;Оконечная;ТЧ;;СИП-60;К-60;100\r\n"
         "21154;Транзитная;ПГ;;;К-60;200\r\n"
         "21155;Транзитная;ТЧ;СИП-300, VKM-300/600, СМК и АКП;САЦО;Цыфровые;300\r\n"
         "21156;Транзитная;ПЦТ;;;58;100\r\n"
         "21157;Транзитная;ТЧ;САЦО;СИП-60;\"\"\"КУРС-4\"\"\";400\r\n"
         "21158;Оконечная;ТЧ;СИП-60;;;0\r\n";
}

void WriteMixedRouteTables(const TempDataDir& data) {
  // Clause 2.4, per simple section: equipment 0 mean 1,2 deviation 0,4;
  // equipment 2 mean 0,5 deviation 0,3. Decrease for 1, 2, 3 sections.
  data.Write("DATA/A_CH_H/p1t6.txt", TableLines(9, "1,2;0,4;0,8;0,3;"));
  data.Write("DATA/A_CH_H/p1t7.txt", TableLines(9, "0,5;0,3;0,6;0,2;"));
  // The tenth line differs from the nines above it, so a figure read from another line would show
  // in the decrease cell, where three sections pick 1,6.
  data.Write("DATA/A_CH_H/P1T2.TXT", TableLines(9, "9;9;9;") + "0,9;1,1;1,6;\r\n");
  // Clause 3.8: equipment 0 mean 2 deviation 0,5; equipment 2 mean 1
  // deviation 0,2.
  data.Write("DATA/G_V_P/p1t12.txt", TableLines(15, "2;0,5;1,5;0,4;"));
  data.Write("DATA/G_V_P/p1t13.txt", TableLines(15, "1;0,2;1;0,2;"));
  // Clause 2.5: "К-60" (line 13) 2 pWOp/km, "КУРС-4" (line 14) 3 pWOp/km.
  data.Write("DATA/Psof_M_Shum/P1T14.TXT", TableLines(13, "1;") + "2;\r\n" + TableLines(18, "1;"));
  // Both tables hold 32 lines. Counted from zero, the differing figure is at index 13 in P1T14 and
  // at 14 in P1T15a.
  data.Write("DATA/Psof_M_Shum/P1T15a.TXT", TableLines(14, "1;") + "3;\r\n" + TableLines(17, "1;"));
}

CellLog MixedRouteCells() {
  using enum Cell;
  // CellRecorder logs in setting order, so comparing the two vectors catches a swapped pair as
  // well as a wrong text.
  CellLog cells;
  // 2.4: 2·1,2 + 0,5 + 3·√(2·0,4² + 0,3²) = 4,82; decrease field 3 of P1T2.
  for (Cell cell : {kResponseExcess300, kResponseExcess400, kResponseExcess600, kResponseExcess1200,
                    kResponseExcess1600, kResponseExcess2000, kResponseExcess2600,
                    kResponseExcess3000, kResponseExcess3400})
    cells.emplace_back(cell, "4,82");
  cells.emplace_back(kResponseDecrease, "1,6");
  // 3.8: 2·2 + 1 + 3·√(2·0,5² + 0,2²) = 7,20 in both rows.
  for (Cell cell : {kDelayExcess300,    kDelayExcess400,    kDelayExcess500,    kDelayExcess600,
                    kDelayExcess800,    kDelayExcess1000,   kDelayExcess1400,   kDelayExcess1600,
                    kDelayExcess2200,   kDelayExcess2400,   kDelayExcess2800,   kDelayExcess3000,
                    kDelayExcess3200,   kDelayExcess3300,   kDelayExcess3400,   kDelayDecrease300,
                    kDelayDecrease400,  kDelayDecrease500,  kDelayDecrease600,  kDelayDecrease800,
                    kDelayDecrease1000, kDelayDecrease1400, kDelayDecrease1600, kDelayDecrease2200,
                    kDelayDecrease2400, kDelayDecrease2800, kDelayDecrease3000, kDelayDecrease3200,
                    kDelayDecrease3300, kDelayDecrease3400})
    cells.emplace_back(cell, "7,20");
  // For 2.5 the lines give 600 + 480 + 1200 = 2280, equipment 550 and line ends 1000, together
  // 3830. The 700 km are the analog stretches 100 + 200 + 400, without the digital 300 + 100.
  cells.insert(cells.end(),
               {
                   // 2.5: 100·2 + 200·2 + 320 + 160 + 400·3 per kilometre and
                   // digital stretch, 150 + 100 + 150 + 150 equipment,
                   // 150 + 165 + 165 + 150 + 310 + 60 line ends.
                   {kPsophometricNoise, "3" + kNbsp + "830,00"},
                   {kPsophometricExceedance, "3 раза"},
                   {kUnweightedExceedance, "3 раза"},
                   {kPhaseJitter, "3,13"},                // 1,4·√5
                   {kTelegraphDistortionShare, "1,00"},   // 15·1100 div 12500
                   {kCrosstalkProtection, "50,23"},       // 55 − 10·lg 3
                   {kAccompanyingInterference, "23,00"},  // one digital, two analog sections
                   {kFrequencyShift, "1,73"},             // √3 analog line sections
                   {kAmplitudeCharacteristic, "0,71"},    // 0,5·√2
                   {kDistortionTotal, "1,5%"},
                   {kDistortionThirdHarmonic, "1%"},
                   {kDistortionProduct, "3,5%"},
                   {kParasiticModulationFirst, "51; 51,00"},  // 700 km, one digital simple section
                   {kParasiticModulationSecond, "45; 51,00"},
                   {kUnweightedNoise, "6" + kNbsp + "855,70"},  // 1,79 × 3830: two groups
               });
  return cells;
}

}  // namespace tch::test
