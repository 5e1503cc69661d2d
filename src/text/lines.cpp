#include "text/lines.h"

#include <cstring>

namespace tch {

namespace {

// Where `c` first stands in [from, to), or `to`.
const char* Find(const char* from, const char* to, char c) {
  if (from == to) return to;
  const void* found = std::memchr(from, c, static_cast<std::size_t>(to - from));
  return found != nullptr ? static_cast<const char*>(found) : to;
}

std::size_t Count(const char* from, const char* to, char c) {
  std::size_t count = 0;
  for (const char* p = Find(from, to, c); p != to; p = Find(p + 1, to, c)) ++count;
  return count;
}

}  // namespace

std::vector<std::string_view> LineViews(std::string_view bytes) {
  std::vector<std::string_view> lines;
  if (bytes.empty()) return lines;
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  // Room for every line at once (each line end counted, CR LF twice): a
  // long file's lines are not copied while the vector grows.
  lines.reserve(1 + Count(begin, end, '\n') + Count(begin, end, '\r'));
  // Each line end found by memchr: a LF, or a CR before it (CR LF, or a CR
  // alone).
  const char* start = begin;
  while (start != end) {
    const char* const lineFeed = Find(start, end, '\n');
    const char* const carriageReturn = Find(start, lineFeed, '\r');
    const char* const lineEnd = carriageReturn != lineFeed ? carriageReturn : lineFeed;
    if (lineEnd == end) {
      lines.emplace_back(start, static_cast<std::size_t>(end - start));
      break;
    }
    lines.emplace_back(start, static_cast<std::size_t>(lineEnd - start));
    start = lineEnd + (*lineEnd == '\r' && lineEnd + 1 == lineFeed && lineFeed != end ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  const std::vector<std::string_view> views = LineViews(bytes);
  return {views.begin(), views.end()};
}

}  // namespace tch
