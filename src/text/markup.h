#pragma once

#include <string>
#include <string_view>

namespace tch {

// Text escaped for HTML, XHTML and SVG: & < > " ' as entities; a byte that
// breaks UTF-8, and a character XML allows nowhere (a C0 control other than
// tab and line ends, U+FFFE, U+FFFF), as U+FFFD; every other character as it
// is, so that the document stays well-formed XML.
std::string EscapeMarkup(std::string_view text);

}  // namespace tch
