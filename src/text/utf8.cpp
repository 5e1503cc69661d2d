/*
 * Strict UTF-8 decoding, checking, repair and encoding over byte views. Sequence holds the rules
 * of what is well formed, and the checks, counts and conversions below rest on it, so they agree
 * on where a character ends. Its result 0 marks a broken byte; FindUtf8Break stops there, while
 * the census, DecodeUtf8 and ValidUtf8 step over that one byte and go on. AppendUtf8 and
 * DisplayWidth check nothing.
 */
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace tch {
namespace {

// The sequence at `p` (`n` bytes left): its length and code point, or 0.
std::size_t Sequence(const unsigned char* p, std::size_t n, char32_t& codePoint) {
  // Read before `n` is looked at, so a caller must have at least one byte left.
  const unsigned char c = p[0];
  if (c < 0x80) {
    codePoint = c;
    return 1;
  }
  std::size_t len;
  char32_t cp;
  // C0 and C1 could begin only overlong forms, so two-byte sequences need no range check below.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (n < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  // Overlong forms and surrogates pass the bit tests: E0 80 AF gives 0x2F, ED A0 80 gives 0xD800.
  if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  codePoint = cp;
  return len;
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// The length of the sequence at byte `i` of `bytes`: 1 for an ASCII byte, 0
// where a byte breaks UTF-8.
std::size_t LengthAt(std::string_view bytes, std::size_t i) {
  char32_t ignored;
  return Sequence(Bytes(bytes) + i, bytes.size() - i, ignored);
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view bytes) {
  return bytes.empty() ? 0 : LengthAt(bytes, 0);
}

std::size_t FindUtf8Break(std::string_view bytes) {
  const unsigned char* const p = Bytes(bytes);
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    // Runs of ASCII eight bytes at a time: most of a route file or a table.
    std::uint64_t word;
    while (n - i >= 8 && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080u) == 0)) i += 8;
    // The word loop also stops at a word with a high bit anywhere in it, so byte `i` may still be
    // ASCII.
    if (i == n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    // A two-byte character (Cyrillic) without a call.
    if (p[i] >= 0xC2 && p[i] <= 0xDF && n - i >= 2 && (p[i + 1] & 0xC0) == 0x80) {
      i += 2;
      continue;
    }
    const std::size_t len = LengthAt(bytes, i);
    if (len == 0) return i;
    i += len;
  }
  return std::string_view::npos;
}

bool IsValidUtf8(std::string_view bytes) { return FindUtf8Break(bytes) == std::string_view::npos; }

Utf8Census CountUtf8(std::string_view bytes) {
  Utf8Census census;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = LengthAt(bytes, i);
    if (len == 0) {
      // One byte at a time, so that a good character after a cut one is kept: E2 82 41 counts two
      // breaks, then "A".
      ++census.breakingBytes;
      ++i;
    } else {
      if (len > 1) ++census.multiByteCharacters;
      i += len;
    }
  }
  return census;
}

std::u32string DecodeUtf8(std::string_view bytes) {
  std::u32string out;
  // Enough for any input, since a code point takes at least one byte.
  out.reserve(bytes.size());
  const unsigned char* p = Bytes(bytes);
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const std::size_t len = Sequence(p + i, bytes.size() - i, cp);
    out += len == 0 ? U'\uFFFD' : cp;
    i += len == 0 ? 1 : len;
  }
  return out;
}

// `cp` must be a valid code point. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string ValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = Utf8SequenceLength(bytes.substr(i));
    if (len == 0) {
      // U+FFFD takes three bytes for one, so the result may outgrow the reserve.
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::size_t DisplayWidth(std::string_view text) {
  std::size_t columns = 0;
  // Continuation bytes add nothing: "км" is four bytes and two columns.
  for (unsigned char c : text) columns += (c & 0xC0) != 0x80;
  return columns;
}

}  // namespace tch
