/*
 * Turns a route, a linked list of stations, into Russian phrases and facts for a clause
 * explanation. The section functions number the stations once in a RoutePlaces, then walk the
 * sections and look up each end by its address. Equipment and transit indices become names through
 * one bounds-checked lookup.
 */
#include "norms/route_facts.h"

#include "norms/line_sections.h"
#include "route/station_lists.h"
#include "text/integer_text.h"

namespace tch {
namespace {

// Stations are matched by address, not by number, so a copy of a station is not found; the count
// then runs past the end, giving 4 on a route of three.
std::int64_t PlaceOf(const Station* head, const Station& station) {
  std::int64_t place = 1;
  for (const Station* s = head; s != nullptr && s != &station; s = s->next) ++place;
  return place;
}

template <std::size_t N>
std::string ItemName(const char* const (&items)[N], std::int32_t index, const char* none) {
  // N comes from the item array itself, so -1 and an index past the last item both give `none`.
  if (index < 0 || static_cast<std::size_t>(index) >= N) return none;
  return items[index];
}

}  // namespace

std::string StationPlace(const Station* head, const Station& station, std::string_view word) {
  return std::string(word) + " " + IntegerText(PlaceOf(head, station)) + " (" +
         IntegerText(station.number) + ")";
}

std::string LineSectionPlace(const Station* head, const Station& station) {
  const std::int64_t place = PlaceOf(head, station);
  return "участок " + IntegerText(place) + "–" + IntegerText(place + 1);
}

RoutePlaces::RoutePlaces(const Station* head) {
  std::int64_t place = 1;
  // The keys are the stations' addresses, so the map holds only while the list stays as it was
  // here.
  for (const Station* s = head; s != nullptr; s = s->next) place_.emplace(s, place++);
}

std::string RoutePlaces::Of(const Station& station) const {
  const auto found = place_.find(&station);
  // A station that was not on the route gets place 0, and SectionOf then gives 0–1.
  return "станция " + IntegerText(found != place_.end() ? found->second : 0) + " (" +
         IntegerText(station.number) + ")";
}

std::string RoutePlaces::SectionOf(const Station& station) const {
  const auto found = place_.find(&station);
  const std::int64_t place = found != place_.end() ? found->second : 0;
  return "участок " + IntegerText(place) + "–" + IntegerText(place + 1);
}

std::string ChannelEquipmentName(std::int32_t equipment) {
  return ItemName(kChannelEquipmentItems, equipment, "не выбрана");
}

std::string LineEquipmentName(std::int32_t equipment) {
  return ItemName(kLineEquipmentItems, equipment, "нет");
}

std::string TransitTypeName(std::int32_t transitType) {
  return ItemName(kTransitTypeItems, transitType, "не выбран");
}

void AddSimpleSectionFacts(ClauseExplanation& explanation, const Station* head) {
  const RoutePlaces places(head);
  int n = 0;
  ForEachSimpleSection(head, [&](const Station& start, const Station& end) {
    std::int64_t km = 0;
    // A station's length belongs to the line leaving it, so `end` is left out: with 10 km and 20
    // km before it the section has 30 km.
    for (const Station* s = &start; s != &end; s = s->next) km += s->lengthKm;
    explanation.Fact(
        "простой участок " + IntegerText(++n) + ": " + places.Of(start) + " → " + places.Of(end) +
        ", передача " + ChannelEquipmentName(start.transmitEquipment) + ", приём " +
        ChannelEquipmentName(end.receiveEquipment) + ", аппаратура участка " +
        ChannelEquipmentName(SectionEquipment(start, end)) + ", " + IntegerText(km) + " км");
  });
  // Added even when no section was visited, as for a null head; the count is then 0.
  explanation.Fact("простых участков: " + IntegerText(n));
}

void AddLineSectionFacts(ClauseExplanation& explanation, const Station* head) {
  const RoutePlaces places(head);
  ForEachLineSection(head, [&](const Station& s) {
    // Reading `*s.next` relies on each visited station having a successor.
    explanation.Fact(places.SectionOf(s) + ": " + places.Of(s) + ", транзит " +
                     TransitTypeName(s.transitType) + " → " + places.Of(*s.next) + ", " +
                     LineEquipmentName(s.lineEquipment) + ", " + IntegerText(s.lengthKm) + " км");
  });
}

void AddCountsFact(ClauseExplanation& explanation, const std::string& what,
                   const EquipmentCounts& counts) {
  std::string text = what + ": ";
  // Zero counts are listed too, while sections without chosen equipment are in none of the four.
  for (std::size_t k = 0; k < kChannelEquipmentCount; ++k)
    text += (k == 0 ? "" : "; ") + std::string(kChannelEquipmentItems[k]) + " — " +
            IntegerText(counts[k]);
  explanation.Fact(text);
}

}  // namespace tch
