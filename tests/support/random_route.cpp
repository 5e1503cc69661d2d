/*
 * Draws station entries one by one from the caller's generator, so the same generator state leads
 * to the same route. The position in the route decides which fields are drawn; the others keep
 * their defaults.
 */
#include "support/random_route.h"

#include <string>

namespace tch::test {

std::vector<StationEntry> RandomDialogRoute(std::mt19937& random, int maxStations) {
  const auto pick = [&](int first, int last) {
    return std::uniform_int_distribution<int>(first, last)(random);
  };
  // Both bounds are inclusive, so `maxStations` must be at least 2.
  const int count = pick(2, maxStations);
  std::vector<StationEntry> route;
  for (int i = 0; i < count; ++i) {
    StationEntry e;
    // Now and then a number with leading zeros as the number field holds it.
    const int number = pick(0, 99999);
    // One number in five is cut to its last three digits behind two blanks: 21153 becomes "  153".
    e.numberText = pick(0, 4) == 0 ? "  " + std::to_string(number % 1000) : std::to_string(number);
    const bool first = i == 0;
    const bool last = i + 1 == count;
    if (first) {
      e.isTerminal = true;
      e.transitType = 0;
      e.transmitEquipment = pick(-1, 3);
      e.lineEquipment = pick(-1, 58);
      e.lengthKm = pick(0, 1000);
    } else if (last) {
      e.isTerminal = true;
      e.transitType = 0;
      e.receiveEquipment = pick(-1, 3);
    } else {
      e.transitType = pick(-1, 9);
      // Type -1 may still have transmit equipment, but receive equipment needs type 0.
      if (e.transitType <= 0) e.transmitEquipment = pick(-1, 3);
      if (e.transitType == 0) e.receiveEquipment = pick(-1, 3);
      e.lineEquipment = pick(-1, 58);
      e.lengthKm = pick(0, 1000);
    }
    route.push_back(std::move(e));
  }
  return route;
}

}  // namespace tch::test
