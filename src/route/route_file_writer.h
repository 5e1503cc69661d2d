#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "route/channel_details.h"
#include "route/station.h"

namespace tch {

// The header line a route file is written with: the seven fields by name.
inline constexpr std::string_view kRouteFileHeader =
    "# number;kind;transit;receive;transmit;line;length";

// Checks that `stations` make a route the route entry dialog could have
// produced, by the rules the route file reader applies; a station's line is
// its place from 1 (`firstLine` for the first). Raises RouteFileError naming
// `name`, the line and the field otherwise; a number that does not convert or
// is over 99999, and a length out of 0..1000 or a list index out of its list,
// are refused the same way.
void CheckRouteEntries(std::span<const StationEntry> stations, std::string_view name,
                       std::size_t firstLine = 1);

// The route file of `stations`: UTF-8, the channel's detail lines ("#@
// канал: …", see channel_details.h; none for empty details), then the
// file's own `leadingLines` (the lines before its first station,
// ParseRouteFile) or, when it has none, the header line, then one station a
// line, LF line ends, with the items of the lists by their texts (an empty
// field for nothing chosen), the kind as "Транзитная" or "Оконечная", the
// number without unfilled positions. A field holding '"' or ';' is quoted as
// a spreadsheet quotes it. Detail lines among `leadingLines` are written as
// they were when `details` is empty, and give way to the details' own lines
// otherwise. A leading line that would not read as a comment is written as
// one ("# " before it, its line breaks as blanks). The route is checked first
// (CheckRouteEntries), so that every file written reads back as the same
// stations.
std::string WriteRouteFile(std::span<const StationEntry> stations,
                           const ChannelDetails& details = {},
                           std::span<const std::string> leadingLines = {});

// Writes the route file of `stations`, `details` and `leadingLines` to
// `path`, whole or not at all, by the one write policy (io::OutputFile). A
// route that is refused raises RouteFileError naming `path`, before anything
// is written; a file that cannot be written raises io::WriteError.
void SaveRouteFile(const std::filesystem::path& path, std::span<const StationEntry> stations,
                   const ChannelDetails& details = {},
                   std::span<const std::string> leadingLines = {});

}  // namespace tch
