/*
 * Supplies one worked example in matching forms: the route as station structs and as file text,
 * the small norm tables it reads, and the result cells expected from them. The forms depend on
 * each other, so a changed length, equipment or table figure has to be carried through to the
 * others and to the sums in the cell list.
 */
#include "support/mixed_route.h"

#include "norms/simple_sections.h"

namespace tch::test {

std::string TableLines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

std::vector<S> MixedRoute() {
  // Omitted members keep the defaults of S: transit type 0, nothing chosen in the lists and length
  // 0. The last station therefore has receive equipment only.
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
  // Station 21156 gives its line as index 58 and station 21155 gives the same item by its text, so
  // reading this file covers both spellings.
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
  // Nine filler lines put the decreases on line index 9. Three simple sections select its third
  // field, 1,6; a read from a wrong line would show up as 9.
  data.Write("DATA/A_CH_H/P1T2.TXT", TableLines(9, "9;9;9;") + "0,9;1,1;1,6;\r\n");
  // Clause 3.8: equipment 0 mean 2 deviation 0,5; equipment 2 mean 1
  // deviation 0,2.
  data.Write("DATA/G_V_P/p1t12.txt", TableLines(15, "2;0,5;1,5;0,4;"));
  data.Write("DATA/G_V_P/p1t13.txt", TableLines(15, "1;0,2;1;0,2;"));
  // Clause 2.5: "К-60" (line 13) 2 pWOp/km, "КУРС-4" (line 14) 3 pWOp/km.
  data.Write("DATA/Psof_M_Shum/P1T14.TXT", TableLines(13, "1;") + "2;\r\n" + TableLines(18, "1;"));
  // Fourteen filler lines put the 3 on line index 14, and 14 + 1 + 17 gives 32 lines, as many as
  // the 13 + 1 + 18 of P1T14.
  data.Write("DATA/Psof_M_Shum/P1T15a.TXT", TableLines(14, "1;") + "3;\r\n" + TableLines(17, "1;"));
}

std::vector<std::pair<std::string, std::string>> MixedRouteCells() {
  std::vector<std::pair<std::string, std::string>> cells;
  // 2.4: 2·1,2 + 0,5 + 3·√(2·0,4² + 0,3²) = 4,82; decrease field 3 of P1T2.
  for (int i = 1; i <= 9; ++i) cells.emplace_back("StaticText" + std::to_string(i), "4,82");
  cells.emplace_back("StaticText10", "1,6");
  // 3.8: 2·2 + 1 + 3·√(2·0,5² + 0,2²) = 7,20 in both rows.
  for (const char* cell :
       {"40", "41", "42", "43", "44", "45", "47", "48", "50", "51", "52", "53", "54", "55", "56",
        "46", "58", "59", "74", "75", "76", "77", "78", "80", "81", "82", "83", "84", "85", "86"})
    cells.emplace_back(std::string("StaticText") + cell, "7,20");
  // The noise sum of cell 60 is 2280 for the lines, 550 for the equipment and 1000 for the line
  // ends, together 3830. Cell 64 builds on it, so a change to any of these terms alters both
  // cells.
  cells.insert(cells.end(),
               {
                   // 2.5: 100·2 + 200·2 + 320 + 160 + 400·3 per kilometre and
                   // digital stretch, 150 + 100 + 150 + 150 equipment,
                   // 150 + 165 + 165 + 150 + 310 + 60 line ends.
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
  return cells;
}

}  // namespace tch::test
