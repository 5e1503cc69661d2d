#pragma once

#include <string>
#include <string_view>

#include "text/utf8.h"

namespace tch {

// Each conversion raises tch::Error, saying so, when the system cannot
// convert between the two code pages at all (iconv_open fails, as on a
// system without the gconv modules), rather than give an empty text.

// Windows-1251 bytes to UTF-8. A byte without a character in the code page
// (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1251; returns false when the text is not valid UTF-8 or
// holds a character the code page lacks.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);

// Converts `in` from code page `from` to `to` (iconv names) into `out`; on a
// byte it cannot convert, appends `replacement` and skips one byte, or
// (replacement null) returns false.
bool ConvertCodePage(const char* to, const char* from, std::string_view in, std::string& out,
                     const char* replacement);

}  // namespace tch
