#pragma once

#include <string_view>

namespace tch {

// The characters the readers skip, each reader its own kind of blank.

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The blank itself: around the figures of a norm and a measured value.
constexpr bool IsBlank(char c) { return c == ' '; }

// A blank or a tab: around the fields of a route file and a channel's details.
constexpr bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// A blank, a tab or a line end: around the values of a table set's manifest
// and its worked examples, and the words of DATA/ILLUSTRATIVE.
constexpr bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A blank or any control character (up to U+0020): around a norm table's
// fields, as the tables' own reader trims them.
constexpr bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// `text` without the characters `blank` holds for at either end.
constexpr std::string_view Trimmed(std::string_view text, bool (*blank)(char)) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// `text` without blanks and tabs at either end.
constexpr std::string_view TrimBlanks(std::string_view text) { return Trimmed(text, IsBlankOrTab); }

}  // namespace tch
