/*
 * Masks each date-time match with a regex compiled once, on the first call.
 */
#include "support/date_time.h"

#include <regex>

namespace tch::test {

std::string WithoutDateTime(const std::string& text) {
  static const std::regex kDateTime(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)");
  return std::regex_replace(text, kDateTime, "DD.MM.YYYY hh:mm");
}

}  // namespace tch::test
