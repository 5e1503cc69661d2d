#pragma once

// The sheet's heading carries the date and time of the run to the minute, so
// two runs of one route compared as text may differ there and nowhere else.

#include <string>

namespace tch::test {

// `text` with every date and time of the heading's form ("02.01.2027 22:41")
// replaced by "DD.MM.YYYY hh:mm".
std::string WithoutDateTime(const std::string& text);

}  // namespace tch::test
