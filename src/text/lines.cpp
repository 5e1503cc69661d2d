#include "text/lines.h"

#include <algorithm>

namespace tch {

std::vector<std::string_view> LineViews(std::string_view bytes) {
  std::vector<std::string_view> lines;
  // Room for every line at once (each line end counted, CR LF twice): a
  // long file's lines are not copied while the vector grows.
  lines.reserve(1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                             std::count(bytes.begin(), bytes.end(), '\r')));
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(bytes.substr(start, i - start));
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
