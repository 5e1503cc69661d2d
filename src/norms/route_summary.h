#pragma once

// What a route is in three figures, as the results window's status bar
// shows it under the norms: its stations, its simple sections and its
// length.

#include <cstdint>
#include <string>
#include <string_view>

#include "route/station.h"

namespace tch {

struct RouteSummary {
  std::int64_t stations = 0;
  std::int64_t simpleSections = 0;
  std::int64_t lengthKm = 0;  // the line sections' lengths added up
};

RouteSummary SummariseRoute(const Station* head);

// "Станций: 10 · простых участков: 4 · 2 360 км · трасса10.csv": the
// figures grouped by thousands as the cells are, then the route's file name
// when it has one.
std::string RouteSummaryText(const RouteSummary& summary, std::string_view fileName);

}  // namespace tch
