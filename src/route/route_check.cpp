/*
 * Tests parsed stations against the rules that depend on their place in the route, which a single
 * line cannot show. The two ends follow one set of rules and the stations between them another.
 * The first breach found is raised through Refuse, so the order of the tests decides which one the
 * user sees.
 */
#include "route/route_check.h"

#include <algorithm>
#include <string>

#include "route/route_refusal.h"
#include "route/station_lists.h"
#include "text/messages.h"

namespace tch {

using namespace route_file;

void CheckRouteStations(const std::vector<RouteFileStation>& stations, std::size_t lineCount,
                        std::string_view fileName) {
  if (stations.size() < 2) {
    const std::size_t line =
        stations.empty() ? std::max<std::size_t>(lineCount, 1) : stations.front().line;
    Refuse(fileName, line, messages::RouteTooShort(stations.size()));
  }
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const StationEntry& s = stations[i].entry;
    const std::size_t line = stations[i].line;
    const auto refuse = [&](std::size_t field, std::string_view what) {
      Refuse(fileName, line, field, std::string(what));
    };
    const bool first = i == 0;
    const bool last = i + 1 == stations.size();
    if (first || last) {
      if (!s.isTerminal) refuse(kKind, messages::EndMustBeTerminal(first));
      if (s.transitType != 0) refuse(kTransit, messages::EndMustBeTchTransit(first));
      if (first && s.receiveEquipment != -1) refuse(kReceive, messages::FirstHasNoReceive());
      if (last && s.transmitEquipment != -1) refuse(kTransmit, messages::LastHasNoTransmit());
      if (last && s.lineEquipment != -1) refuse(kLine, messages::LastHasNoLineEquipment());
      if (last && s.lengthKm != 0) refuse(kLength, messages::LastHasNoLength());
      continue;
    }
    if (s.isTerminal) refuse(kKind, messages::MiddleMustBeTransit());
    // -1 stands for nothing chosen, so only a positive type indexes the list here; the caller must
    // keep it within the list's size.
    if (s.transitType > 0) {
      const std::string_view type = kTransitTypeItems[s.transitType];
      if (s.receiveEquipment != -1) refuse(kReceive, messages::GroupTransitHasNoReceive(type));
      if (s.transmitEquipment != -1) refuse(kTransmit, messages::GroupTransitHasNoTransmit(type));
    }
    // Type 0 may have both equipments; with no type only the receive side is refused.
    if (s.transitType == -1 && s.receiveEquipment != -1)
      refuse(kReceive, messages::UntypedTransitHasNoReceive());
  }
}

}  // namespace tch
