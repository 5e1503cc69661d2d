#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tch {

// Splits file bytes into lines: CR LF, a lone LF or a lone CR ends a line; a
// line end at the end of the file adds no empty line.
std::vector<std::string> SplitLines(std::string_view bytes);

// The same lines as views into `bytes`.
std::vector<std::string_view> LineViews(std::string_view bytes);

}  // namespace tch
