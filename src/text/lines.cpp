/*
 * Cuts bytes into lines in one pass; SplitLines copies the views LineViews finds, so its result
 * outlives the input.
 */
#include "text/lines.h"

namespace tch {

std::vector<std::string_view> LineViews(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(bytes.substr(start, i - start));
      // CR LF counts as one end: "a\r\n\nb" gives a, an empty line and b.
      i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  const std::vector<std::string_view> views = LineViews(bytes);
  return {views.begin(), views.end()};
}

}  // namespace tch
