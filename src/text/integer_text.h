#pragma once

#include <charconv>
#include <concepts>
#include <string>

namespace tch {

// A whole number as decimal digits, with a leading '-' when negative: no
// grouping and nothing else, whatever the process locale. Only integers are
// taken, so that a fractional value cannot slip into a text through here (it
// has the display format of its own).
template <std::integral T>
std::string IntegerText(T value) {
  char digits[24];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, written.ptr);
}

}  // namespace tch
