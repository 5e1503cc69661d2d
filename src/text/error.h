#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace tch {

// The one error type of the calculation: a failed table read, a field that is
// not a number, a station number that does not convert. Its message is the
// text the user reads in the error box, e.g. "List index out of bounds (0)".
// The detail, when there is one, says where it happened (the norm table, its
// line and field) and is shown on a line of its own under the message.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::string detail = {})
      : std::runtime_error(message), detail_(std::move(detail)) {}

  const std::string& detail() const { return detail_; }
  void setDetail(std::string detail) { detail_ = std::move(detail); }

 private:
  std::string detail_;
};

// The detail of an error when it is a tch::Error that has one, else empty.
std::string ErrorDetail(const std::exception& error);

// "List index out of bounds (%d)"
Error ListIndexError(long long index);
// "Range check error"
Error RangeCheckError();
// "'%s' is not a valid floating point value" (here and below a NUL byte of
// the text is written as U+FFFD, so that the message shows whole)
Error InvalidFloatError(const std::string& text);
// "Floating point overflow", or "Invalid floating point operation" for a
// result that is not a number: a norm value that single (or extended)
// precision cannot hold.
Error FloatingPointError(long double notFinite);
// "'%s' is not a valid integer value"
Error InvalidIntegerError(const std::string& text);

}  // namespace tch
