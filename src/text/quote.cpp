#include "text/quote.h"

#include "text/integer_text.h"
#include "text/utf8.h"

namespace tch {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += HexDigits(byte);
}

// Characters that reorder or break the line a terminal shows.
bool IsInvisibleControl(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The code point of one well-formed UTF-8 sequence.
char32_t CodePointOf(std::string_view sequence) {
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(sequence[i]));
  };
  switch (sequence.size()) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
             (byte(3) & 0x3F);
  }
}

// Appends `text` escaped so that it cannot steer a terminal; a line feed
// and a tab stay as they are where `layout` says so: they move no cursor
// but to the next line or column. After `maxCharacters` characters the
// text is cut with "…".
// The length of the run of characters at the start of `text` that stand as
// they are whatever the mode: printable ASCII, the line feed and tab where
// `layout` keeps them, and two-byte sequences of Latin, Greek, Cyrillic and
// the like (U+00C0..U+05FF: no control or mark that reorders a line among
// them). A long report is mostly such runs.
std::size_t PlainRun(std::string_view text, bool layout) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte >= 0x20 && byte < 0x7F) || (layout && (byte == '\n' || byte == '\t'))) {
      ++i;
    } else if (byte >= 0xC3 && byte <= 0xD7 && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

void AppendEscaped(std::string& out, std::string_view text, std::size_t maxCharacters,
                   bool layout) {
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (maxCharacters == std::string_view::npos) {
      const std::size_t run = PlainRun(text.substr(i), layout);
      out.append(text.substr(i, run));
      i += run;
      if (i == text.size()) break;
    }
    if (shown == maxCharacters) {
      out += "…";
      break;
    }
    ++shown;
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t len = Utf8SequenceLength(text.substr(i));
    if (layout && (byte == '\n' || byte == '\t')) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (len == 0 || (len == 1 && (byte < 0x20 || byte == 0x7F))) {
      AppendByteEscape(out, byte);
      ++i;
      continue;
    }
    const char32_t cp = CodePointOf(text.substr(i, len));
    if (IsInvisibleControl(cp)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
}

}  // namespace

std::string QuotedForMessage(std::string_view text, std::size_t maxCharacters) {
  std::string out = "\"";
  AppendEscaped(out, text, maxCharacters, false);
  return out + "\"";
}

std::string EscapedForTerminal(std::string_view text, std::size_t maxCharacters) {
  std::string out;
  AppendEscaped(out, text, maxCharacters, false);
  return out;
}

std::string TerminalSafeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, std::string_view::npos, true);
  return out;
}

std::string QuotedInError(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\0')
      out += "\xEF\xBF\xBD";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace tch
