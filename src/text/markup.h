#pragma once

#include <string>
#include <string_view>

namespace tch {

// Text escaped for HTML, XHTML and SVG: & < > " ' as entities, every other
// byte as it is.
std::string EscapeMarkup(std::string_view text);

}  // namespace tch
