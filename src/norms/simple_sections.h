#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "route/station.h"
#include "route/station_lists.h"

namespace tch {

// A ТЧ point: a station where the channel is at voice frequency. The first
// and the last station of a complete Route always are; a transit station
// whose transit type was left unchosen (-1) is not.
inline bool IsTchPoint(const Station& station) { return station.transitType == 0; }

// The station after `station` that is a ТЧ point, or null when there is none.
inline const Station* NextTchPoint(const Station& station) {
  const Station* s = station.next;
  while (s != nullptr && !IsTchPoint(*s)) s = s->next;
  return s;
}

// Calls visit(start, end) for every simple section of the Route, from one ТЧ
// point to the next, the first station counting as a ТЧ point by position.
template <class Visit>
void ForEachSimpleSection(const Station* head, Visit visit) {
  const Station* start = head;
  while (start != nullptr) {
    const Station* end = NextTchPoint(*start);
    if (end == nullptr) return;
    visit(*start, *end);
    start = end;
  }
}

// Section equipment of a simple section: the lower (signed) of the transmit
// equipment where it starts and the receive equipment where it ends; -1 when
// one side was left unchosen.
inline std::int32_t SectionEquipment(const Station& start, const Station& end) {
  return std::min(start.transmitEquipment, end.receiveEquipment);
}

// Numbers of simple sections by a channel equipment index 0..3. Sections
// whose equipment is -1 (not chosen) are in none of the four.
struct EquipmentCounts {
  std::array<std::int64_t, kChannelEquipmentCount> byEquipment{};

  void Add(std::int32_t equipment) {
    if (equipment >= 0 && equipment < static_cast<std::int32_t>(kChannelEquipmentCount))
      ++byEquipment[equipment];
  }
  std::int64_t operator[](std::size_t k) const { return byEquipment[k]; }
  std::int64_t analog() const { return byEquipment[kSip60] + byEquipment[kSip300]; }
  std::int64_t digital() const { return byEquipment[kSaco] + byEquipment[kSack]; }
  std::int64_t total() const { return analog() + digital(); }
};

// Counts of simple sections by section equipment (clauses 2.4, 3.8, 2.7).
inline EquipmentCounts CountBySectionEquipment(const Station* head) {
  EquipmentCounts counts;
  ForEachSimpleSection(head, [&](const Station& start, const Station& end) {
    counts.Add(SectionEquipment(start, end));
  });
  return counts;
}

// Number of simple sections (ТЧ points after the first station).
inline std::int64_t CountSimpleSections(const Station* head) {
  std::int64_t n = 0;
  ForEachSimpleSection(head, [&](const Station&, const Station&) { ++n; });
  return n;
}

}  // namespace tch
