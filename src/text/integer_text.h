#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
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

// A whole number not below zero in at least `width` digits, zeros filled in
// on the left (the day 05, the year 2026), whatever the process locale.
template <std::integral T>
std::string ZeroFilledText(T value, std::size_t width) {
  std::string digits = IntegerText(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// A byte as two upper-case hexadecimal digits: 0A, FF.
inline std::string HexDigits(unsigned char byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 0xF]};
}

}  // namespace tch
