#pragma once

#include <random>
#include <vector>

#include "route/station.h"

namespace tch::test {

// A random complete route that the route entry dialog can produce (and the
// route file reader accepts): 2 to `maxStations` stations, the first a
// terminal ТЧ point without receive equipment, the last one without a line
// section, transit stations between them whose lists follow the dialog's
// rules (a transit type other than ТЧ clears both equipment lists, receive
// equipment comes with ТЧ), numbers 0..99999, lengths 0..1000.
std::vector<StationEntry> RandomDialogRoute(std::mt19937& random, int maxStations = 12);

}  // namespace tch::test
