/*
 * Applies the rules that hold between stations, which no single field can show. The reader and the
 * writer both call it after checking each field on its own, so list indexes are in range by then.
 * The station count is checked first, then each station in route order, the two ends by one set of
 * rules and the middle by another. The first breach raises the error, so later ones go unreported.
 */
#include "route/route_check.h"

#include <algorithm>
#include <string>

#include "route/route_refusal.h"
#include "route/station_lists.h"

namespace tch {

using namespace route_file;

void CheckRouteStations(const std::vector<RouteFileStation>& stations, std::size_t lineCount,
                        std::string_view fileName) {
  if (stations.size() < 2) {
    const std::size_t line =
        stations.empty() ? std::max<std::size_t>(lineCount, 1) : stations.front().line;
    Refuse(
        fileName, line,
        std::string(stations.empty() ? "the route has no station" : "the route has one station") +
            "; it needs at least two, from the terminal station where the channel "
            "starts to the far terminal station");
  }
  const std::string tch = kTransitTypeItems[0];
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const StationEntry& s = stations[i].entry;
    const std::size_t line = stations[i].line;
    const auto refuse = [&](std::size_t field, const std::string& what) {
      Refuse(fileName, line, field, what);
    };
    // At least two stations remain here, so no station is both first and last.
    const bool first = i == 0;
    const bool last = i + 1 == stations.size();
    if (first || last) {
      const std::string which = first ? "the first station" : "the last station";
      if (!s.isTerminal) refuse(kKind, which + " must be a terminal station (Оконечная)");
      if (s.transitType != 0) refuse(kTransit, which + " must have the transit type " + tch);
      if (first && s.receiveEquipment != -1)
        refuse(kReceive, "the first station has no receive equipment");
      if (last && s.transmitEquipment != -1)
        refuse(kTransmit, "the last station has no transmit equipment");
      if (last && s.lineEquipment != -1)
        refuse(kLine, "the last station has no line section, so no line equipment");
      if (last && s.lengthKm != 0)
        refuse(kLength, "the last station has no line section, so its length is 0");
      // The rules below are for the middle and would refuse an end for being terminal.
      continue;
    }
    if (s.isTerminal) {
      refuse(kKind,
             "a station between the first and the last must be a transit station "
             "(Транзитная); the route ends at the first terminal station after the first");
    }
    // Above 0 means a chosen type other than item 0; -1 must not reach the lookup.
    if (s.transitType > 0) {
      const std::string type = kTransitTypeItems[s.transitType];
      if (s.receiveEquipment != -1)
        refuse(kReceive, "a transit station of transit type " + type +
                             " has no receive equipment (only a ТЧ transit has)");
      if (s.transmitEquipment != -1)
        refuse(kTransmit, "a transit station of transit type " + type +
                              " has no transmit equipment (only a ТЧ transit has)");
    }
    // Transmit equipment is not tested here, so it is accepted without a transit type.
    if (s.transitType == -1 && s.receiveEquipment != -1) {
      refuse(kReceive,
             "a transit station without a transit type has no receive equipment "
             "(receive equipment makes it a ТЧ transit: give the transit type ТЧ)");
    }
  }
}

}  // namespace tch
