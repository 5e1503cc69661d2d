// Finding a list item by the text a route file gives for it.
#include <string>
#include <utility>

#include "route/route_file.h"
#include "text/utf8.h"

namespace tch {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Runs of blanks as one blank, none at the ends.
std::string FoldBlanks(std::string_view text) {
  // Most texts (a route file's every list field) are folded already.
  if (text.empty() ||
      (text.front() != ' ' && text.back() != ' ' && text.find('\t') == std::string_view::npos &&
       text.find("  ") == std::string_view::npos))
    return std::string(text);
  std::string out;
  bool pendingBlank = false;
  for (char c : text) {
    if (IsBlank(c)) {
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) out += ' ';
    pendingBlank = false;
    out += c;
  }
  return out;
}

// Whether `item` with runs of blanks as one blank, none at the ends, and
// without its quotes when `dropQuotes`, is `folded`; as comparing with
// FoldBlanks(WithoutQuotes(item)), without building it.
bool FoldsTo(std::string_view item, std::string_view folded, bool dropQuotes) {
  std::size_t at = 0;
  const auto next = [&](char c) { return at < folded.size() && folded[at++] == c; };
  bool pendingBlank = false;
  for (char c : item) {
    if (dropQuotes && c == '"') continue;
    if (IsBlank(c)) {
      pendingBlank = at > 0;
      continue;
    }
    if (pendingBlank && !next(' ')) return false;
    pendingBlank = false;
    if (!next(c)) return false;
  }
  return at == folded.size();
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

// Cyrillic letters that are drawn like Latin ones, mapped to those.
std::u32string LookAlike(std::string_view utf8) {
  static constexpr std::pair<char32_t, char32_t> kPairs[] = {
      {U'А', U'A'}, {U'В', U'B'}, {U'Е', U'E'}, {U'К', U'K'}, {U'М', U'M'},
      {U'Н', U'H'}, {U'О', U'O'}, {U'Р', U'P'}, {U'С', U'C'}, {U'Т', U'T'},
      {U'Х', U'X'}, {U'У', U'Y'}, {U'Ѕ', U'S'}, {U'І', U'I'}, {U'Ј', U'J'},
      {U'а', U'a'}, {U'е', U'e'}, {U'о', U'o'}, {U'р', U'p'}, {U'с', U'c'},
      {U'у', U'y'}, {U'х', U'x'}, {U'ѕ', U's'}, {U'і', U'i'}, {U'ј', U'j'}};
  std::u32string text = DecodeUtf8(utf8);
  for (char32_t& c : text)
    for (const auto& [cyrillic, latin] : kPairs)
      if (c == cyrillic) c = latin;
  return text;
}

// The first item whose text, or text without its quotes, answers to `name`
// (the text as found through `key`, which is applied once to the name).
template <class Key>
std::optional<std::size_t> FindItem(std::span<const char* const> items, std::string_view text,
                                    Key key) {
  const auto name = key(FoldBlanks(text));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string item = FoldBlanks(items[i]);
    if (name == key(item) || name == key(FoldBlanks(WithoutQuotes(item)))) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> FindListItem(std::span<const char* const> items, std::string_view text) {
  // A route file written by the program names every item by its exact text:
  // that is tried first. (No item folds to another's text, so the answer is
  // the one the folded comparison below gives.)
  for (std::size_t i = 0; i < items.size(); ++i)
    if (text == items[i]) return i;
  // As FindItem with the text as it is for the key, without building the
  // items' folded texts: a route file looks up every field of every station.
  const std::string name = FoldBlanks(text);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (FoldsTo(items[i], name, false) || FoldsTo(items[i], name, true)) return i;
  return std::nullopt;
}

std::optional<std::size_t> FindLookAlikeListItem(std::span<const char* const> items,
                                                 std::string_view text) {
  if (!IsValidUtf8(text)) return std::nullopt;
  return FindItem(items, text, [](const std::string& folded) { return LookAlike(folded); });
}

}  // namespace tch
