/*
 * Builds Russian phrases for places, equipment and section facts from the linked list of stations.
 * Section facts work in two steps: an Add function pushes just a kind into the explanation, and
 * the matching ForEach function later walks the route and passes finished lines to a callback.
 * AddCountsFact differs, writing its text at once from counts already made.
 */
#include "norms/route_facts.h"

#include "norms/line_sections.h"
#include "route/station_lists.h"
#include "text/integer_text.h"

namespace tch {
namespace {

// Compares node addresses, not station numbers, so two stations with the same number keep separate
// places. The station must be in the list: otherwise the result is one more than the list's
// length.
std::int64_t PlaceOf(const Station* head, const Station& station) {
  std::int64_t place = 1;
  for (const Station* s = head; s != nullptr && s != &station; s = s->next) ++place;
  return place;
}

// N is deduced from the item array, so the range check follows the array's size. An index of -1
// and one past the end both give `none`.
template <std::size_t N>
std::string ItemName(const char* const (&items)[N], std::int32_t index, const char* none) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return none;
  return items[index];
}

}  // namespace

std::string StationPlaceText(std::int64_t place, std::int32_t number) {
  return "станция " + IntegerText(place) + " (" + IntegerText(number) + ")";
}

std::string SectionPlaceText(std::int64_t place) {
  return "участок " + IntegerText(place) + "–" + IntegerText(place + 1);
}

std::string StationPlace(const Station* head, const Station& station, std::string_view word) {
  return std::string(word) + " " + IntegerText(PlaceOf(head, station)) + " (" +
         IntegerText(station.number) + ")";
}

// Meant for a station with a successor, since the second number is simply the place plus one:
// place 3 gives "участок 3–4" even if the route ends at 3.
std::string LineSectionPlace(const Station* head, const Station& station) {
  return SectionPlaceText(PlaceOf(head, station));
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

void AddSimpleSectionFacts(ClauseExplanation& explanation) {
  explanation.facts.push_back({FactKind::kSimpleSections});
}

void ForEachSimpleSectionFact(const ExplainedRoute& route,
                              const std::function<void(const std::string&)>& line) {
  const auto place = [&](const Station& s) { return StationPlaceText(route.PlaceOf(s), s.number); };
  int n = 0;
  ForEachSimpleSection(route.head(), [&](const Station& start, const Station& end) {
    // lengthKm belongs to the section leaving a station, so the sum includes the start and stops
    // before the end. With lengths 100, 200 and 50 and ТЧ points at places 1 and 3, the section is
    // 300 km; the 50 goes to the next one.
    std::int64_t km = 0;
    for (const Station* s = &start; s != &end; s = s->next) km += s->lengthKm;
    line("простой участок " + IntegerText(++n) + ": " + place(start) + " → " + place(end) +
         ", передача " + ChannelEquipmentName(start.transmitEquipment) + ", приём " +
         ChannelEquipmentName(end.receiveEquipment) + ", аппаратура участка " +
         ChannelEquipmentName(SectionEquipment(start, end)) + ", " + IntegerText(km) + " км");
  });
  // Written even when no section was visited, giving a total of 0.
  line("простых участков: " + IntegerText(n));
}

void AddLineSectionFacts(ClauseExplanation& explanation) {
  explanation.facts.push_back({FactKind::kLineSections});
}

// Reads s.next without a check, so the walk must visit stations that have a successor.
void ForEachLineSectionFact(const ExplainedRoute& route,
                            const std::function<void(const std::string&)>& line) {
  ForEachLineSection(route.head(), [&](const Station& s) {
    const std::int64_t at = route.PlaceOf(s);
    line(SectionPlaceText(at) + ": " + StationPlaceText(at, s.number) + ", транзит " +
         TransitTypeName(s.transitType) + " → " + StationPlaceText(at + 1, s.next->number) + ", " +
         LineEquipmentName(s.lineEquipment) + ", " + IntegerText(s.lengthKm) + " км");
  });
}

// Equipment with a zero count is listed too. Sections with equipment -1 are in no count, so the
// figures can add up to less than the number of simple sections.
void AddCountsFact(ClauseExplanation& explanation, const std::string& what,
                   const EquipmentCounts& counts) {
  std::string text = what + ": ";
  for (std::size_t k = 0; k < kChannelEquipmentCount; ++k)
    text += (k == 0 ? "" : "; ") + std::string(kChannelEquipmentItems[k]) + " — " +
            IntegerText(counts[k]);
  explanation.Fact(text);
}

}  // namespace tch
