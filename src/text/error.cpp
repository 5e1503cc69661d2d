/*
 * Builds the calculation's errors with their fixed message texts; the functions return the error
 * and leave throwing to the caller, who can add a detail first.
 */
#include "text/error.h"

#include <cmath>

#include "text/integer_text.h"
#include "text/quote.h"

namespace tch {

std::string ErrorDetail(const std::exception& error) {
  // The cast gives null for an exception of another type, which then has no detail.
  const auto* own = dynamic_cast<const Error*>(&error);
  return own ? own->detail() : std::string();
}

Error ListIndexError(long long index) {
  return Error("List index out of bounds (" + IntegerText(index) + ")");
}

Error RangeCheckError() { return Error("Range check error"); }

Error InvalidFloatError(const std::string& text) {
  return Error(QuotedInError(text) + " is not a valid floating point value");
}

Error FloatingPointError(long double notFinite) {
  return Error(std::isnan(notFinite) ? "Invalid floating point operation"
                                     : "Floating point overflow");
}

Error InvalidIntegerError(const std::string& text) {
  return Error(QuotedInError(text) + " is not a valid integer value");
}

}  // namespace tch
