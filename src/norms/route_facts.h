#pragma once

// The route facts explanations tell, in the domain's words: stations by their
// place on the route and number, simple sections and line sections with their
// equipment and length, counts by equipment.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "norms/explanation.h"
#include "norms/simple_sections.h"
#include "route/station.h"

namespace tch {

// "станция 2 (21154)": the place from 1 along the route, and the number;
// `word` is the noun in the case the sentence needs ("станции").
std::string StationPlace(const Station* head, const Station& station,
                         std::string_view word = "станция");
// "участок 1–2": the line section leaving the station at that place.
std::string LineSectionPlace(const Station* head, const Station& station);

// "станция 2 (21154)" and "участок 2–3" of the station at a place (from 1).
std::string StationPlaceText(std::int64_t place, std::int32_t number);
std::string SectionPlaceText(std::int64_t place);

std::string ChannelEquipmentName(std::int32_t equipment);  // "не выбрана" for -1
std::string LineEquipmentName(std::int32_t equipment);     // "нет" for -1
std::string TransitTypeName(std::int32_t transitType);

// One fact a simple section: from station to station, the equipment at both
// ends and the section equipment, the length; then the number of simple
// sections. Recorded as one fact of the explanation's route, its lines made
// when printed (ForEachSimpleSectionFact).
void AddSimpleSectionFacts(ClauseExplanation& explanation);
void ForEachSimpleSectionFact(const ExplainedRoute& route,
                              const std::function<void(const std::string&)>& line);
// One fact a line section: from station to station, line system and length;
// recorded as AddSimpleSectionFacts records its facts.
void AddLineSectionFacts(ClauseExplanation& explanation);
void ForEachLineSectionFact(const ExplainedRoute& route,
                            const std::function<void(const std::string&)>& line);
// "СИП-60: 2; СИП-300, …: 1; САЦО: 0; САЦК-1, САЦК-2: 0", under `what`.
void AddCountsFact(ClauseExplanation& explanation, const std::string& what,
                   const EquipmentCounts& counts);

}  // namespace tch
