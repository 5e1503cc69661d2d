#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tch {

// The one reading of UTF-8 in the program: well-formed sequences only (no
// overlong forms, no surrogates, nothing above U+10FFFF).

// Length of the well-formed UTF-8 sequence `bytes` starts with, or 0 when it
// starts with a byte that breaks UTF-8 (or is empty).
std::size_t Utf8SequenceLength(std::string_view bytes);

// Whether the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Offset of the first byte that breaks UTF-8, or npos for valid UTF-8.
std::size_t FindUtf8Break(std::string_view bytes);

// How the bytes read as UTF-8: characters of two to four bytes that are well
// formed, and bytes that break UTF-8.
struct Utf8Census {
  std::size_t multiByteCharacters = 0;
  std::size_t breakingBytes = 0;
};
Utf8Census CountUtf8(std::string_view bytes);

// The code points of the bytes; each byte that breaks UTF-8 becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view bytes);

// Appends the UTF-8 form of `codePoint`.
void AppendUtf8(std::string& out, char32_t codePoint);

// The bytes with each byte that breaks UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view bytes);

// Columns a UTF-8 text takes on a terminal: one a character (every byte but
// a continuation byte), as the text reports count them.
std::size_t DisplayWidth(std::string_view text);

}  // namespace tch
