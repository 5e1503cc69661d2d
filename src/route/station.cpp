#include "route/station.h"

#include "text/error.h"
#include "text/messages.h"

namespace tch {

std::int32_t ParseStationNumber(const std::string& fieldText) {
  std::size_t start = 0;
  while (start < fieldText.size() && (fieldText[start] == ' ' || fieldText[start] == '_')) {
    ++start;
  }
  const std::string rest = fieldText.substr(start);
  // The conversion's own message, and under it what is wrong with the number.
  const auto notWhole = [&rest] {
    return Error(InvalidIntegerError(rest).what(), messages::StationNumberNotWhole(rest));
  };
  if (rest.empty() || rest.size() > 9) throw notWhole();
  std::int32_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') throw notWhole();
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace tch
