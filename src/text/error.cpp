#include "text/error.h"

#include <cmath>

namespace tch {
namespace {

// A text quoted in a message: a NUL byte, which would end the message where
// it is shown, is written as U+FFFD.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\0')
      out += "\xEF\xBF\xBD";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace

Error ListIndexError(long long index) {
  return Error("List index out of bounds (" + std::to_string(index) + ")");
}

Error RangeCheckError() { return Error("Range check error"); }

Error InvalidFloatError(const std::string& text) {
  return Error(Quoted(text) + " is not a valid floating point value");
}

Error FloatingPointError(long double notFinite) {
  return Error(std::isnan(notFinite) ? "Invalid floating point operation"
                                     : "Floating point overflow");
}

Error InvalidIntegerError(const std::string& text) {
  return Error(Quoted(text) + " is not a valid integer value");
}

}  // namespace tch
