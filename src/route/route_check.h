#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "route/route_file.h"

namespace tch {

// Checks that the stations of a route file make a route the route entry
// dialog could have produced (the rules ParseRouteFile lists); raises
// RouteFileError naming `fileName`, the line and the field otherwise.
// `lineCount` is the number of lines of the file, named when it has no
// station.
void CheckRouteStations(const std::vector<RouteFileStation>& stations, std::size_t lineCount,
                        std::string_view fileName);

}  // namespace tch
