/*
 * Builds the Error values for bad indexes, ranges and number texts; they are returned, not thrown,
 * so a caller can add detail first.
 */
#include "tables/error.h"

namespace tch {

Error ListIndexError(long long index) {
  return Error("List index out of bounds (" + std::to_string(index) + ")");
}

Error RangeCheckError() { return Error("Range check error"); }

Error InvalidFloatError(const std::string& text) {
  return Error("'" + text + "' is not a valid floating point value");
}

Error InvalidIntegerError(const std::string& text) {
  return Error("'" + text + "' is not a valid integer value");
}

}  // namespace tch
