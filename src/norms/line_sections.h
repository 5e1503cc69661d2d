#pragma once

#include <cstdint>

#include "route/station.h"

namespace tch {

// The calculators walk the Route in one of three ways: every station (this
// file), every line section (this file) or every simple section
// (simple_sections.h). A clause that walks otherwise says why.

// Calls visit(station) for every station of the Route, the last included.
template <class Visit>
void ForEachStation(const Station* head, Visit visit) {
  for (const Station* s = head; s != nullptr; s = s->next) visit(*s);
}

// Number of stations of the Route.
inline std::int64_t CountStations(const Station* head) {
  std::int64_t n = 0;
  ForEachStation(head, [&](const Station&) { ++n; });
  return n;
}

// Calls visit(station) for every line section of the Route, that is for every
// station that has a following one (the last station has no line section).
template <class Visit>
void ForEachLineSection(const Station* head, Visit visit) {
  for (const Station* s = head; s != nullptr && s->next != nullptr; s = s->next) visit(*s);
}

// Number of line sections: the number of stations less one.
inline std::int64_t CountLineSections(const Station* head) {
  std::int64_t n = 0;
  ForEachLineSection(head, [&](const Station&) { ++n; });
  return n;
}

}  // namespace tch
