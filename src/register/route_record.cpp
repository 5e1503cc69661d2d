/*
 * Turns a route's stations into the record kept for it: the route text plus the figures counted
 * from the stations. A route given as stations and one given as text go through the same count, so
 * equal stations give equal figures.
 */
#include "register/route_record.h"

#include <algorithm>
#include <vector>

#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "route/station_lists.h"

namespace tch::reg {
namespace {

// Adds to the sums in `record`, so it needs a freshly made one. Line systems are kept in the order
// of their first use.
void CountRoute(std::span<const StationEntry> stations, RouteRecord& record) {
  record.stations = static_cast<std::int64_t>(stations.size());
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const StationEntry& station = stations[i];
    if (i > 0 && station.transitType == kTchTransit) ++record.simpleSections;
    record.lengthKm += station.lengthKm;
    if (i + 1 == stations.size()) continue;  // the far end has no line section
    const std::int32_t line = station.lineEquipment;
    // An index outside the list gives an empty name, which is then listed once like any other.
    const std::string name = line >= 0 && static_cast<std::size_t>(line) < kLineEquipmentCount
                                 ? kLineEquipmentItems[line]
                                 : "";
    if (std::ranges::find(record.lineSystems, name) == record.lineSystems.end())
      record.lineSystems.push_back(name);
  }
}

}  // namespace

RouteRecord MakeRouteRecord(std::span<const StationEntry> stations, const ChannelDetails& details) {
  RouteRecord record;
  record.text = WriteRouteFile(stations, details);
  CountRoute(stations, record);
  return record;
}

RouteRecord RouteRecordOfText(const std::string& text) {
  std::vector<StationEntry> stations;
  for (RouteFileStation& station : ParseRouteFile(text, "route"))
    stations.push_back(std::move(station.entry));
  RouteRecord record;
  record.text = text;
  CountRoute(stations, record);
  return record;
}

}  // namespace tch::reg
