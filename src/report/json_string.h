#pragma once

// A text as a JSON string, as nlohmann's dump (ensure_ascii off, a byte that
// is not UTF-8 as U+FFFD) writes it, without building a value: the writers
// of the JSON report and of a batch's lines write hundreds of short texts a
// route, so the usual case, a text written as it is between its quotes, is
// decided and written here inline.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace tch::report {

namespace json_string {

// Whether eight bytes are all ASCII that nlohmann writes as it is: none
// with the high bit, none below 0x20, no '"' (0x22) and no '\\' (0x5C). The
// tests on whole words may flag a byte wrongly after one that is flagged
// rightly, never miss one; a flagged word is looked at byte by byte.
inline bool PlainAsciiWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto hasZero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
  const std::uint64_t below20 = (word - kOnes * 0x20) & ~word & kHighs;
  return ((word & kHighs) | below20 | hasZero(word ^ (kOnes * '"')) |
          hasZero(word ^ (kOnes * '\\'))) == 0;
}

// Whether a byte is ASCII that nlohmann writes as it is.
inline constexpr bool PlainAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

inline constexpr std::array<bool, 256> kPlainAscii = [] {
  std::array<bool, 256> plain{};
  for (std::size_t byte = 0; byte < plain.size(); ++byte)
    plain[byte] = PlainAscii(static_cast<unsigned char>(byte));
  return plain;
}();

// Whether nlohmann's dump (ensure_ascii off) writes the text between its
// quotes unchanged: valid UTF-8 with no byte below 0x20, no '"' and no '\\'.
// Runs of ASCII are looked at eight bytes at a time, then byte by byte, and
// runs of the two-byte characters of Cyrillic text without a call, since
// every line holds hundreds of short texts of both.
inline bool WrittenUnchanged(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  for (;;) {
    std::uint64_t word;
    while (end - p >= 8 && (std::memcpy(&word, p, sizeof word), PlainAsciiWord(word))) p += 8;
    while (p != end && kPlainAscii[*p]) ++p;
    if (p == end) return true;
    if (*p < 0x80) return false;  // a control byte, '"' or '\\'
    do {
      if (*p >= 0xC2 && *p <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
        p += 2;
      } else {
        const std::size_t length = Utf8SequenceLength(
            std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
        if (length == 0) return false;
        p += length;
      }
    } while (p != end && *p >= 0x80);
  }
}

}  // namespace json_string

// `text` escaped or repaired as nlohmann writes it, quotes included.
void AppendEscapedJsonString(std::string& out, std::string_view text);

// Appends `text` as a JSON string: quoted as it is when it is valid UTF-8
// without a control byte, '"' or '\\'; otherwise as nlohmann writes it.
inline void AppendJsonString(std::string& out, std::string_view text) {
  if (!json_string::WrittenUnchanged(text)) {
    AppendEscapedJsonString(out, text);
    return;
  }
  // The quotes and the text in one growth of `out`.
  const std::size_t at = out.size();
  out.resize(at + text.size() + 2);
  char* const quoted = out.data() + at;
  quoted[0] = '"';
  if (!text.empty()) std::memcpy(quoted + 1, text.data(), text.size());
  quoted[text.size() + 1] = '"';
}

}  // namespace tch::report
