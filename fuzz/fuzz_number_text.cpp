// Number text over arbitrary bytes.
//
// - StrToFloat: the input as a numeric field. A text of the form
//   [sign] digits [, digits] [e [sign] digits] (at least one mantissa digit)
//   converts to the correctly rounded single-precision value, unless that is
//   not finite; anything else, and an overflow, raise the conversion error
//   with the text.
// - ParseShownNumber: never fails, is finite and not negative, and reads only
//   the digits and the first comma.
// - The round trip for a float taken from the input's bytes (and for the
//   converted field, when it converts): the display text read back by
//   ParseShownNumber is the magnitude rounded to hundredths within single
//   precision, and FormatNormValue writes the display text without grouping
//   (a small negative value that rounds to zero shows -0,00 there and 0,00 in
//   the display format).
// - FormatDisplay of an extended-precision value taken from the input agrees
//   with an exact rounding in quadruple precision.
#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_checks.h"
#include "fuzz_locale.h"
#include "tables/number_text.h"
#include "text/error.h"

namespace {

const std::string kNbsp = "\xC2\xA0";

using tch::fuzz::Fail;
using tch::fuzz::Quoted;

std::string Hex(const void* p, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<const unsigned char*>(p)[i];
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text has the numeric field form; `cText` gets it with a point.
bool NumericForm(const std::string& text, std::string& cText) {
  std::size_t i = 0;
  cText.clear();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) cText += text[i++];
  bool digit = false;
  for (; i < text.size() && IsDigit(text[i]); ++i, digit = true) cText += text[i];
  if (i < text.size() && text[i] == ',') {
    cText += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, digit = true) cText += text[i];
  }
  if (!digit) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    cText += text[i++];
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) cText += text[i++];
    bool exponentDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i, exponentDigit = true) cText += text[i];
    if (!exponentDigit) return false;
  }
  return i == text.size();
}

void CheckStrToFloat(const std::string& text, float* converted, bool* ok) {
  std::string cText;
  const bool form = NumericForm(text, cText);
  float expected = 0;
  bool finite = false;
  if (form) {
    errno = 0;
    expected = strtof_l(cText.c_str(), nullptr, tch::fuzz::CLocale());  // a point
    finite = std::isfinite(expected);
  }
  *ok = false;
  float got;
  try {
    got = tch::StrToFloat(text);
  } catch (const tch::Error& e) {
    if (form && finite)
      Fail("StrToFloat refused '" + text + "' (" + e.what() + "), expected " + Hex(&expected, 4));
    const std::string message = Quoted(text) + " is not a valid floating point value";
    if (std::string(e.what()) != message) Fail("message '" + std::string(e.what()) + "'");
    return;
  }
  if (!form || !finite) Fail("StrToFloat accepted '" + text + "'");
  if (std::memcmp(&got, &expected, sizeof got) != 0)
    Fail("StrToFloat('" + text + "') = " + Hex(&got, 4) + ", expected " + Hex(&expected, 4));
  *converted = got;
  *ok = true;
}

void CheckParseShownNumber(const std::string& text) {
  const float value = tch::ParseShownNumber(text);
  if (!std::isfinite(value) || value < 0) Fail("ParseShownNumber('" + text + "') out of range");
  // Only digits and the first comma count.
  std::string kept;
  bool comma = false;
  for (char c : text) {
    if (IsDigit(c)) kept += c;
    if (c == ',' && !comma) kept += c, comma = true;
  }
  const float again = tch::ParseShownNumber(kept);
  if (std::memcmp(&value, &again, sizeof value) != 0)
    Fail("ParseShownNumber('" + text + "') differs from the digits alone '" + kept + "'");
}

std::string WithoutGrouping(std::string text) {
  for (std::size_t at; (at = text.find(kNbsp)) != std::string::npos;) text.erase(at, kNbsp.size());
  return text;
}

void CheckRoundTrip(float value) {
  if (!std::isfinite(value)) return;
  const std::string shown = tch::FormatDisplay(value);
  const std::string norm = tch::FormatNormValue(value);
  const std::string bits = Hex(&value, 4);

  // Grouping: digits in threes from the comma, a no-break space between.
  const std::string plain = WithoutGrouping(shown);
  {
    const std::size_t comma = shown.find(',');
    const std::size_t start = shown[0] == '-' ? 1 : 0;
    if (comma == std::string::npos || shown.size() != comma + 3) Fail(bits + ": '" + shown + "'");
    std::size_t digits = 0;
    for (std::size_t i = comma; i-- > start;) {
      if (IsDigit(shown[i])) {
        ++digits;
        continue;
      }
      if (digits % 3 != 0 || i < start + 1 || shown.compare(i - 1, 2, kNbsp) != 0)
        Fail(bits + ": grouping of '" + shown + "'");
      --i;
    }
  }

  if (norm != plain && !(norm == "-0,00" && plain == "0,00"))
    Fail(bits + ": FormatNormValue '" + norm + "', display '" + shown + "'");

  // The magnitude rounded to hundredths, exactly: |value| * 100 is exact in
  // extended precision, and roundl rounds a half away from zero.
  const long double hundredths = std::round(std::fabs(static_cast<long double>(value)) * 100);
  const long double rounded = hundredths / 100;
  const float back = tch::ParseShownNumber(shown);
  // Single precision: the rounding of the sum to float (half a unit in the
  // last place) and of the two decimals accumulated below 1 (under 2^-23).
  const float nearest = static_cast<float>(rounded);
  const long double ulp = std::nextafterf(nearest, INFINITY) - static_cast<long double>(nearest);
  const long double tolerance = ulp + std::ldexp(1.0L, -23);
  if (std::fabs(back - rounded) > tolerance) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "read back %.9g, expected %.12Lg", back, rounded);
    Fail(bits + " shown '" + shown + "': " + buffer);
  }
}

// The display text of an extended value, by exact rounding in quadruple
// precision (113 bits hold |x| * 200 exactly); for |x| below 2^60.
std::string ReferenceDisplay(long double x) {
  const bool negative = x < 0;
  const __float128 twice = static_cast<__float128>(negative ? -x : x) * 200;
  // floor(|x| * 100 + 1/2) = floor((200 |x| + 1) / 2)
  const auto count = static_cast<unsigned __int128>((twice + 1) / 2);
  std::string digits;
  for (unsigned __int128 n = count / 100; n > 0 || digits.empty(); n /= 10)
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
  const int fraction = static_cast<int>(count % 100);
  std::string text = negative && count != 0 ? "-" : "";
  text += digits + ',' + static_cast<char>('0' + fraction / 10) +
          static_cast<char>('0' + fraction % 10);
  return text;
}

void CheckExtendedDisplay(long double x) {
  if (!std::isfinite(x)) return;
  const std::string shown = WithoutGrouping(tch::FormatDisplay(x));
  const std::size_t comma = shown.find(',');
  if (comma == std::string::npos || comma + 3 != shown.size() || comma == 0)
    Fail("FormatDisplay(" + Hex(&x, 10) + ") '" + shown.substr(0, 80) + "'");
  if (std::fabs(x) >= std::ldexp(1.0L, 60)) return;
  const std::string expected = ReferenceDisplay(x);
  if (shown != expected)
    Fail("FormatDisplay(" + Hex(&x, 10) + ") '" + shown + "', expected '" + expected + "'");
}

}  // namespace

// Fuzz in a comma-decimal locale, as users run the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tch::fuzz::UseCommaDecimalLocale();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  float converted = 0;
  bool ok = false;
  CheckStrToFloat(text, &converted, &ok);
  CheckParseShownNumber(text);
  if (ok) CheckRoundTrip(converted);

  FuzzedDataProvider in(data, size);
  float value;
  const std::string bits = in.ConsumeBytesAsString(sizeof value);
  if (bits.size() == sizeof value) {
    std::memcpy(&value, bits.data(), sizeof value);
    CheckRoundTrip(value);
  }
  long double extended = 0;
  const std::string wide = in.ConsumeBytesAsString(10);
  if (wide.size() == 10) {
    std::memcpy(&extended, wide.data(), 10);
    CheckExtendedDisplay(extended);
  }
  return 0;
}
