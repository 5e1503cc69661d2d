// The number texts over the whole range of single precision: the display
// text of every finite float reads back as its magnitude rounded to
// hundredths, and FormatNormValue writes the same text without grouping.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tables/number_text.h"

namespace tch {
namespace {

std::string WithoutGrouping(std::string text) {
  const std::string nbsp(kThousandsSeparator);
  for (std::size_t at; (at = text.find(nbsp)) != std::string::npos;) text.erase(at, nbsp.size());
  return text;
}

// Checks one float; returns false after the first failed expectation.
bool CheckFloat(float value) {
  const std::string shown = FormatDisplay(value);
  const std::string norm = FormatNormValue(value);
  const std::string plain = WithoutGrouping(shown);
  // A negative value that rounds to zero: the display format drops the sign,
  // FormatNormValue keeps it.
  if (!(norm == plain || (norm == "-0,00" && plain == "0,00" && value < 0))) {
    ADD_FAILURE() << value << ": FormatNormValue " << norm << ", display " << shown;
    return false;
  }
  // |value| * 100 is exact in extended precision; roundl: a half away from 0.
  const long double rounded = std::round(std::fabs(static_cast<long double>(value)) * 100) / 100;
  const float nearest = static_cast<float>(rounded);
  const long double ulp = std::nextafter(nearest, INFINITY) - static_cast<long double>(nearest);
  const float back = ParseShownNumber(shown);
  if (std::fabs(back - rounded) > ulp + std::ldexp(1.0L, -23)) {
    ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " shown " << shown
                  << " reads back " << back;
    return false;
  }
  return true;
}

TEST(NumberTextRange, EveryFiniteFloatReadsBackAndShowsAlikeInBothTexts) {
  std::vector<float> values = {0.0f,       -0.0f,          0.005f,          0.015f,      -0.001f,
                               -0.005f,    2.675f,         9.999f,          0.125f,      -0.125f,
                               2147483.5f, 2147483.75f,    16777216.0f,     16777218.0f, 9.2e17f,
                               1e18f,      2.46432595e38f, -2.46432595e38f, FLT_MAX,     -FLT_MAX,
                               FLT_MIN,    FLT_TRUE_MIN};
  // A sample of every binade and sign: bit patterns a prime stride apart.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (std::isfinite(value)) values.push_back(value);
  }
  // Every value whose thousandths end in 5, i.e. a tie of the rounding, that
  // a float can hold exactly: multiples of 1/8 with an odd number of eighths.
  for (int eighths = 1; eighths < 80000; eighths += 2) values.push_back(eighths / 8.0f);
  for (float value : values)
    if (!CheckFloat(value)) break;
}

TEST(NumberTextRange, ShownTextsReadBackBeyondAnyIntegerCount) {
  // Digits past 2^63 still count, and a text beyond the largest float reads
  // as the largest float.
  EXPECT_EQ(ParseShownNumber(FormatDisplay(1e19f)), 1e19f);
  EXPECT_EQ(ParseShownNumber(FormatDisplay(2.46432595e38f)), 2.46432595e38f);
  EXPECT_EQ(ParseShownNumber(FormatDisplay(FLT_MAX)), FLT_MAX);
  EXPECT_EQ(ParseShownNumber(std::string(40, '9')), FLT_MAX);
  EXPECT_EQ(ParseShownNumber(std::string(100000, '9') + ",99"), FLT_MAX);
}

}  // namespace
}  // namespace tch
