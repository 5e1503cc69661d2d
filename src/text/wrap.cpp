#include "text/wrap.h"

#include "text/utf8.h"

namespace tch {
namespace {

void AppendLine(std::string& out, std::string_view prefix, std::string_view text) {
  std::string line = std::string(prefix) + std::string(text);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

// The words of `text` one blank apart.
std::string FoldedBlanks(std::string_view text) {
  std::string folded;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) {
      if (!folded.empty()) folded += ' ';
      folded += text.substr(start, end - start);
    }
    start = end + 1;
  }
  return folded;
}

// Where the line that starts `text` ends: at the last run of blanks whose
// text before it fits `room` columns, or npos when none does.
std::size_t LastBreakWithin(std::string_view text, std::size_t room) {
  std::size_t cut = std::string_view::npos;
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (text[i] == ' ' && i > 0 && text[i - 1] != ' ' && columns <= room) cut = i;
    if (++columns > room + 1) break;
  }
  return cut;
}

// The first run of blanks after the first word, or npos for one word.
std::size_t FirstBreak(std::string_view text) {
  const std::size_t word = text.find_first_not_of(' ');
  return word == std::string_view::npos ? word : text.find(' ', word);
}

}  // namespace

void AppendWrapped(std::string& out, std::string_view text, const Wrapping& wrapping) {
  const std::string folded =
      wrapping.blanks == Blanks::kFolded ? FoldedBlanks(text) : std::string();
  if (wrapping.blanks == Blanks::kFolded) text = folded;
  const std::string indent(wrapping.indent, ' ');
  std::string_view prefix;
  // The columns of what is left of the text, counted once and then less
  // what each line takes, so that wrapping stays linear in the text.
  std::size_t remaining = DisplayWidth(text);
  while (prefix.size() + remaining > wrapping.width) {
    const std::size_t room = wrapping.width - std::min(prefix.size(), wrapping.width);
    std::size_t cut = LastBreakWithin(text, room);
    if (cut == std::string_view::npos && wrapping.blanks == Blanks::kFolded) cut = FirstBreak(text);
    if (cut == std::string_view::npos) break;
    std::size_t begin = cut;
    while (begin < text.size() && text[begin] == ' ') ++begin;
    AppendLine(out, prefix, text.substr(0, cut));
    remaining -= DisplayWidth(text.substr(0, begin));
    text.remove_prefix(begin);
    prefix = indent;
  }
  AppendLine(out, prefix, text);
}

}  // namespace tch
