/*
 * Converts the text of a station number field to an integer, throwing InvalidIntegerError on
 * malformed text.
 */
#include "route/station.h"

#include "text/error.h"

namespace tch {

std::int32_t ParseStationNumber(const std::string& fieldText) {
  std::size_t start = 0;
  while (start < fieldText.size() && (fieldText[start] == ' ' || fieldText[start] == '_')) {
    ++start;
  }
  const std::string rest = fieldText.substr(start);
  // Nine digits at most reach 999999999, so value cannot overflow 32 bits.
  if (rest.empty() || rest.size() > 9) throw InvalidIntegerError(rest);
  std::int32_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') throw InvalidIntegerError(rest);
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace tch
