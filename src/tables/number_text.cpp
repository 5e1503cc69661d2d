#include "tables/number_text.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "text/error.h"
#include "text/integer_text.h"

namespace tch {
namespace {

// Groups a string of integer digits in threes.
std::string GroupThousands(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += kThousandsSeparator;
    out += digits[i];
  }
  return out;
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

std::string NonFiniteText(long double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// The hundredths of `magnitude` (finite, not negative) by the exact decimal
// expansion: its digits to 40 places, the third decimal rounding the second
// half up. No value representable in extended precision lies so close below
// a half-hundredth that these places would round it up to the half.
std::string HundredthsByExpansion(long double magnitude) {
  // The largest extended value has 4933 integer digits. to_chars writes a
  // '.' whatever the process locale.
  std::array<char, 5000> buffer;
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                     std::chars_format::fixed, 40);
  const std::string text(buffer.data(), written.ptr);
  const std::size_t point = text.find('.');
  std::string hundredths = text.substr(0, point) + text.substr(point + 1, 2);
  if (text[point + 3] >= '5') Increment(hundredths);
  return hundredths;
}

__extension__ using Uint128 = unsigned __int128;

// The decimal digits of `n`, at least one.
std::string DecimalDigits(Uint128 n) {
  std::array<char, 40> buffer;  // 2^128 has 39 digits
  char* first = buffer.data() + buffer.size();
  do {
    *--first = static_cast<char>('0' + static_cast<int>(n % 10));
    n /= 10;
  } while (n != 0);
  return std::string(first, buffer.data() + buffer.size());
}

// The same hundredths computed in integers, for the x86 extended format:
// the magnitude is M * 2^-shift with a 64-bit integer M, so M * 100 / 2^shift
// is the hundredths count and its remainder says whether the rest reaches a
// half. Nothing when the magnitude is too large for 128-bit integers.
std::optional<std::string> HundredthsInIntegers(long double magnitude) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    return std::nullopt;
  } else {
    int exponent = 0;
    const long double fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1), or 0
    constexpr long double kTwoTo64 = 18446744073709551616.0L;       // exact: a power of two
    const auto mantissa = static_cast<std::uint64_t>(fraction * kTwoTo64);
    const int shift = 64 - exponent;
    // M * 100 < 2^71; a whole number (shift <= 0) times 100 must stay below 2^128.
    if (shift < 71 - 128) return std::nullopt;
    const Uint128 scaled = static_cast<Uint128>(mantissa) * 100;
    if (shift <= 0) return DecimalDigits(scaled << -shift);
    // Below 2^-63 the magnitude is far less than half a hundredth.
    if (shift >= 128) return "000";
    Uint128 hundredths = scaled >> shift;
    const Uint128 rest = scaled - (hundredths << shift);
    if (rest >= (static_cast<Uint128>(1) << (shift - 1))) ++hundredths;
    std::string digits = DecimalDigits(hundredths);
    // At least one integer digit before the two decimals, as the expansion gives.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
  }
}

}  // namespace

std::string FormatDisplay(long double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const bool negative = value < 0;
  const long double magnitude = std::fabs(value);
  std::optional<std::string> counted = HundredthsInIntegers(magnitude);
  const std::string hundredths = counted ? std::move(*counted) : HundredthsByExpansion(magnitude);
  const std::string integerDigits = hundredths.substr(0, hundredths.size() - 2);
  const std::string decimals = hundredths.substr(hundredths.size() - 2);
  const bool zero = hundredths.find_first_not_of('0') == std::string::npos;
  return std::string(negative && !zero ? "-" : "") + GroupThousands(integerDigits) + "," + decimals;
}

std::string GroupedInteger(std::int64_t value) {
  const std::string digits = IntegerText(value);
  if (digits.front() == '-') return "-" + GroupThousands(digits.substr(1));
  return GroupThousands(digits);
}

std::string FormatNormValue(float value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  std::string text;
  double magnitude = value;
  if (!(value >= 0)) {
    text = "-";
    magnitude = -magnitude;
  }
  if (magnitude >= 1e15) {
    // Floats this large are whole numbers: no decimals to round.
    std::array<char, 64> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::fixed, 0);
    return text + std::string(buffer.data(), written.ptr) + ",00";
  }
  const auto thousandths = static_cast<std::int64_t>(magnitude * 1000.0);
  const std::int64_t hundredths = (thousandths + 5) / 10;
  const std::int64_t fraction = hundredths % 100;
  text += IntegerText(hundredths / 100);
  text += ',';
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  return text;
}

float ParseShownNumber(std::string_view text) {
  // The integer part in extended precision: exact up to 2^64 and far closer
  // than a unit of single precision beyond, so that every finite float's
  // display text reads back; it stops growing past the largest float.
  constexpr long double kIntegerLimit = 1e39L;
  long double integerPart = 0;
  float fraction = 0;
  float weight = 1;
  bool commaSeen = false;
  for (char c : text) {
    if (c == ',') {
      commaSeen = true;
    } else if (c >= '0' && c <= '9') {
      const int digit = c - '0';
      if (!commaSeen) {
        if (integerPart <= kIntegerLimit) integerPart = integerPart * 10 + digit;
      } else {
        weight = static_cast<float>(weight * 0.1);
        fraction = static_cast<float>(fraction + digit * static_cast<double>(weight));
      }
    }
  }
  const long double value = integerPart + fraction;
  return value > FLT_MAX ? FLT_MAX : static_cast<float>(value);
}

float ToSingle(long double value) {
  const auto single = static_cast<float>(value);
  if (!std::isfinite(single)) throw FloatingPointError(single);
  return single;
}

long double CheckedExtended(long double value) {
  if (!std::isfinite(value)) throw FloatingPointError(value);
  return value;
}

float StrToFloat(std::string_view text) {
  const auto fail = [&]() { return InvalidFloatError(std::string(text)); };
  std::size_t i = 0;
  std::string number;  // the text rewritten for from_chars: '.' for ','
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (negative) number += '-';
  std::int64_t integerDigits = 0;  // significant digits before the comma
  std::int64_t leadingZeros = 0;   // zeros after the comma before a digit
  bool nonZeroSeen = false;
  bool anyDigit = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    anyDigit = true;
    nonZeroSeen = nonZeroSeen || text[i] != '0';
    if (nonZeroSeen) ++integerDigits;
    number += text[i];
  }
  if (i < text.size() && text[i] == ',') {
    number += '.';
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      anyDigit = true;
      if (!nonZeroSeen && text[i] == '0') ++leadingZeros;
      nonZeroSeen = nonZeroSeen || text[i] != '0';
      number += text[i];
    }
  }
  if (!anyDigit) throw fail();
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    number += 'e';
    ++i;
    bool exponentNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    if (exponentNegative) number += '-';
    bool exponentDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      exponentDigit = true;
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
      number += text[i];
    }
    if (!exponentDigit) throw fail();
    if (exponentNegative) exponent = -exponent;
  }
  if (i != text.size()) throw fail();

  float value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large for single precision is an error; too small reads as zero.
    const std::int64_t magnitude =
        integerDigits > 0 ? integerDigits - 1 + exponent : exponent - leadingZeros - 1;
    if (magnitude > 0) throw fail();
    return negative ? -0.0f : 0.0f;
  }
  if (result.ec != std::errc() || result.ptr != number.data() + number.size() ||
      !std::isfinite(value))
    throw fail();
  return value;
}

}  // namespace tch
