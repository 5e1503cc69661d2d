/*
 * Quotes text for messages in two ways: QuotedForMessage escapes and cuts it, QuotedInError keeps
 * it whole and replaces just NUL bytes.
 */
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

}  // namespace

std::string QuotedForMessage(std::string_view text, std::size_t maxCharacters) {
  std::string out = "\"";
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Tested before the next character is taken, so a text of exactly maxCharacters is not cut. An
    // escape counts as one character, however long it is written.
    if (shown == maxCharacters) {
      out += "…";
      break;
    }
    ++shown;
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t len = Utf8SequenceLength(text.substr(i));
    // A byte that starts no valid sequence is escaped alone, and reading resumes at the next byte.
    if (len == 0 || (len == 1 && (byte < 0x20 || byte == 0x7F))) {
      AppendByteEscape(out, byte);
      ++i;
      continue;
    }
    const std::u32string cp = DecodeUtf8(text.substr(i, len));
    if (IsInvisibleControl(cp[0])) {
      out += "\\u";
      // Four digits suffice, as the characters listed above all lie below 0x10000.
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp[0] >> shift) & 0xF];
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return out + "\"";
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
