#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/fixtures.h"

namespace tch::test {

// The no-break space that groups thousands in the display format.
inline const std::string kNbsp = "\xC2\xA0";
// `count` table lines `line`, each ended by CR LF, as the norm tables are.
std::string TableLines(int count, const std::string& line);

// A mixed route of six stations and three simple sections, over small norm
// tables whose figures make every cell easy to follow by hand:
//   A (СИП-60) -К-60 100- ПГ transit -К-60 200- B (receive СИП-300, transmit
//   САЦО) -digital 300- ПЦТ transit -digital 100- C (receive САЦО, transmit
//   СИП-60) -"КУРС-4" 400- D (receive СИП-60).
// Section equipments: 0, 2, 0.
std::vector<S> MixedRoute();
// The same route as a route file.
std::string MixedRouteFile();
// Writes the norm tables the route reads under data/DATA.
void WriteMixedRouteTables(const TempDataDir& data);
// Every result cell the full run sets, in the order it sets them.
CellLog MixedRouteCells();

}  // namespace tch::test
