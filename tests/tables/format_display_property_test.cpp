// The display text of extended-precision values against the text made from
// the exact decimal expansion (40 places, the third decimal rounding the
// second half up), over random bit patterns of every exponent, values next
// to the half-hundredths, whole numbers, huge and tiny values and negative
// zero.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tables/number_text.h"

namespace tch {
namespace {

// The display text as the expansion gives it, written out here step by step.
std::string ExpansionText(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  std::vector<char> buffer(5100);
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                     std::chars_format::fixed, 40);
  const std::string text(buffer.data(), written.ptr);
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, 2);
  if (text[point + 3] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  const std::string integer = digits.substr(0, digits.size() - 2);
  std::string grouped;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0) grouped += kThousandsSeparator;
    grouped += integer[i];
  }
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  return (value < 0 && !zero ? "-" : "") + grouped + "," + digits.substr(digits.size() - 2);
}

// Fails once per run with the first value whose texts differ.
class Comparison {
 public:
  void Check(long double value) {
    ++checked_;
    if (failed_) return;
    const std::string shown = FormatDisplay(value);
    const std::string expected = ExpansionText(value);
    if (shown != expected) {
      failed_ = true;
      std::array<char, 64> hex;
      const auto end =
          std::to_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
      ADD_FAILURE() << std::string(hex.data(), end.ptr) << ": " << shown << ", expansion "
                    << expected;
    }
  }
  int checked() const { return checked_; }

 private:
  bool failed_ = false;
  int checked_ = 0;
};

TEST(FormatDisplay, MatchesTheExactExpansionOverRandomExtendedValues) {
  std::mt19937_64 random(20261218);
  Comparison compare;
  const auto exponent = [&](int first, int last) {
    return std::uniform_int_distribution<int>(first, last)(random);
  };
  const auto withSign = [&](long double v) { return (random() & 1) != 0 ? -v : v; };
  // A full 64-bit mantissa (top bit set) at exponents around the hundredths,
  // where the rounding is decided in the low bits, and out to where the
  // values are whole numbers of many digits.
  for (int i = 0; i < 60000; ++i) {
    const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
    compare.Check(withSign(std::ldexp(static_cast<long double>(mantissa), exponent(-140, 70))));
  }
  // Every exponent of the format, fewer of the huge ones (thousands of digits).
  for (int i = 0; i < 3000; ++i) {
    const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
    compare.Check(withSign(std::ldexp(static_cast<long double>(mantissa), exponent(-16445, 400))));
  }
  for (int i = 0; i < 200; ++i) {
    const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
    compare.Check(withSign(std::ldexp(static_cast<long double>(mantissa), exponent(400, 16320))));
  }
  // Short mantissas: the widened floats the calculators mostly display, and
  // values with few bits, whose expansions end early (exact halves included).
  for (int i = 0; i < 30000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    compare.Check(std::bit_cast<float>(bits));
    const auto few = static_cast<long double>(random() % 4096);
    compare.Check(withSign(std::ldexp(few, exponent(-16, 12))));
  }
  // Next to the half-hundredths: the nearest value to n + 0.005 and its
  // neighbours a few units in the last place either way.
  for (int i = 0; i < 20000; ++i) {
    const auto n = static_cast<long double>(random() % 100'000'000) / 100;
    long double v = n + 0.005L;
    for (int step = 0; step < 3; ++step) v = std::nextafter(v, -INFINITY);
    for (int step = 0; step < 7; ++step, v = std::nextafter(v, INFINITY))
      compare.Check(withSign(v));
    compare.Check(withSign(static_cast<float>(n + 0.005L)));
  }
  // Whole numbers, powers of two and ten, the ends of the range.
  for (int k = 0; k <= 200; ++k) {
    compare.Check(std::ldexp(1.0L, k));
    compare.Check(std::ldexp(1.0L, k) - 1);
    compare.Check(-std::ldexp(1.0L, k) + 1);
    compare.Check(std::ldexp(1.0L, -k));
    compare.Check(std::pow(10.0L, k / 4));
  }
  for (long double v : {0.0L,
                        -0.0L,
                        -0.004L,
                        -0.00499L,
                        -0.005L,
                        0.005L,
                        0.995L,
                        -0.995L,
                        999.995L,
                        std::numeric_limits<long double>::max(),
                        -std::numeric_limits<long double>::max(),
                        std::numeric_limits<long double>::min(),
                        std::numeric_limits<long double>::denorm_min(),
                        -std::numeric_limits<long double>::denorm_min(),
                        std::numeric_limits<long double>::epsilon(),
                        static_cast<long double>(FLT_MAX),
                        static_cast<long double>(DBL_MAX),
                        std::numeric_limits<long double>::infinity(),
                        -std::numeric_limits<long double>::infinity(),
                        std::numeric_limits<long double>::quiet_NaN()})
    compare.Check(v);
  EXPECT_GT(compare.checked(), 200000);
}

}  // namespace
}  // namespace tch
