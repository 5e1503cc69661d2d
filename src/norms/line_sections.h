#pragma once

#include <cstdint>

#include "route/station.h"

namespace tch {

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
