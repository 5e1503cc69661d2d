#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "route/station.h"

namespace tch {

// The header line a route file is written with: the seven fields by name.
inline constexpr std::string_view kRouteFileHeader =
    "# number;kind;transit;receive;transmit;line;length";

// The stations of a Route as StationEntry values (the number as its decimal
// text), in route order.
std::vector<StationEntry> RouteEntries(const Station* head);

// Checks that `stations` make a route the route entry dialog could have
// produced, by the rules the route file reader applies; a station's line is
// its place from 1 (`firstLine` for the first). Raises RouteFileError naming
// `name`, the line and the field otherwise; a number that does not convert or
// is over 99999, and a length out of 0..1000 or a list index out of its list,
// are refused the same way.
void CheckRouteEntries(std::span<const StationEntry> stations, std::string_view name,
                       std::size_t firstLine = 1);

// The route file of `stations`: UTF-8, the header line, then one station a
// line, LF line ends, with the items of the lists by their texts (an empty
// field for nothing chosen), the kind as "Транзитная" or "Оконечная", the
// number without unfilled positions. A field holding '"' or ';' is quoted as
// a spreadsheet quotes it. The route is checked first (CheckRouteEntries), so
// that every file written reads back as the same stations.
std::string WriteRouteFile(std::span<const StationEntry> stations);

// Writes the route file of `stations` to `path`: into a new file beside it
// that then takes its place, so that a failed save leaves the old file whole
// (a symbolic link is followed to the file it names). A route that is refused,
// or a file that cannot be written, raises RouteFileError naming `path`.
void SaveRouteFile(const std::filesystem::path& path, std::span<const StationEntry> stations);

}  // namespace tch
