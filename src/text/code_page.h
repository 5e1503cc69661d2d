#pragma once

#include <string>
#include <string_view>

namespace tch {

// Windows-1251 bytes to UTF-8. A byte without a character in the code page
// (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1251; returns false when the text is not valid UTF-8 or
// holds a character the code page lacks.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);

// Whether the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace tch
