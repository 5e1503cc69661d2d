/*
 * Converts station numbers from entry text to integers, and a linked route into a vector of
 * entries whose numbers are decimal text again.
 */
#include "route/station.h"

#include "text/error.h"
#include "text/integer_text.h"
#include "text/messages.h"

namespace tch {

std::int32_t ParseStationNumber(const std::string& fieldText) {
  std::size_t start = 0;
  while (start < fieldText.size() && (fieldText[start] == ' ' || fieldText[start] == '_')) {
    ++start;
  }
  // Only leading fillers are dropped: "__123" leaves "123", while "12_" keeps its underscore and
  // is refused below.
  const std::string rest = fieldText.substr(start);
  // The conversion's own message, and under it what is wrong with the number.
  const auto notWhole = [&rest] {
    return Error(InvalidIntegerError(rest).what(), messages::StationNumberNotWhole(rest));
  };
  // Nine digits give at most 999999999, which fits std::int32_t, so the loop cannot overflow.
  // Leading zeros count towards the nine.
  if (rest.empty() || rest.size() > 9) throw notWhole();
  std::int32_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') throw notWhole();
    value = value * 10 + (c - '0');
  }
  return value;
}

std::vector<StationEntry> RouteEntries(const Station* head) {
  std::vector<StationEntry> entries;
  // Counting first lets the vector allocate once; a null head gives an empty vector.
  std::size_t count = 0;
  for (const Station* s = head; s != nullptr; s = s->next) ++count;
  entries.reserve(count);
  for (const Station* s = head; s != nullptr; s = s->next) {
    StationEntry e;
    e.lengthKm = s->lengthKm;
    e.numberText = IntegerText(s->number);
    e.transmitEquipment = s->transmitEquipment;
    e.receiveEquipment = s->receiveEquipment;
    e.lineEquipment = s->lineEquipment;
    e.isTerminal = s->isTerminal;
    e.transitType = s->transitType;
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace tch
