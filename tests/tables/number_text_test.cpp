/*
 * Checks the conversions between numbers and their texts with a decimal comma, on values picked by
 * hand. FormatNormValue and FormatDisplay both write two decimals but differ in grouping and in
 * the sign of a negative that rounds to zero. The two readers differ in strictness:
 * ParseShownNumber skips what it does not know, while StrToFloat throws an Error quoting the text.
 * One test sends displayed values back through ParseShownNumber.
 */
#include "tables/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "text/error.h"

namespace tch {
namespace {

// UTF-8 for the no-break space U+00A0, which separates the thousands.
const std::string kNbsp = "\xC2\xA0";

// An exact tie goes up, 0.125 to 0,13, but 2.675f is held just below its tie and gives 2,67. The
// minus survives rounding to zero, and large values keep every digit, ungrouped.
TEST(FormatNormValue, RoundsTheThousandthsCountAsTheClauseTextsNeed) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0,00"},          {1.5f, "1,50"},
      {0.005f, "0,00"},        {0.015f, "0,01"},
      {0.125f, "0,13"},        {0.29f, "0,29"},
      {3.3f, "3,30"},          {2.675f, "2,67"},
      {9.999f, "10,00"},       {10.0f, "10,00"},
      {10.5f, "10,50"},        {100.0f, "100,00"},
      {1000.0f, "1000,00"},    {-0.3f, "-0,30"},
      {-10.0f, "-10,00"},      {-0.001f, "-0,00"},
      {51.0f, "51,00"},        {2147483.75f, "2147483,75"},
      {3e9f, "3000000000,00"}, {FLT_MAX, "340282346638528859811704183484516925440,00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNormValue(c.value), c.text) << c.value;
}

// Rounding comes before grouping: 999.996 first becomes 1000,00 and only then gets its separator.
// Float literals widened to long double keep their single-precision error, so 0.015f still lies
// under the tie.
TEST(FormatDisplay, RoundsTheExactValueHalfAwayFromZeroAndGroupsThousands) {
  const struct {
    long double value;
    std::string text;
  } cases[] = {
      {7.0f, "7,00"},
      {0.125f, "0,13"},
      {0.375f, "0,38"},
      {0.5f, "0,50"},
      {0.005f, "0,00"},  // held just below 0.005
      {0.015f, "0,01"},  // held just below
      {2.675f, "2,67"},  // held just below
      {1.005L, "1,00"},  // held just below in extended precision too
      {-0.125f, "-0,13"},
      {-0.001f, "0,00"},  // rounds to zero: no sign
      {999.996f, "1" + kNbsp + "000,00"},
      {1000.0f, "1" + kNbsp + "000,00"},
      {18000.0f, "18" + kNbsp + "000,00"},
      {1234567.0f, "1" + kNbsp + "234" + kNbsp + "567,00"},
      {-1234.5f, "-1" + kNbsp + "234,50"},
      {123.0f, "123,00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDisplay(c.value), c.text) << (double)c.value;
  EXPECT_EQ(FormatDisplay(INFINITY), "INF");
  EXPECT_EQ(FormatDisplay(NAN), "NAN");
}

// Digits before the first comma form the whole part and later ones the fraction; signs, dots,
// blanks and further commas are dropped. So "12.50" reads as 1250, "1,5,7" as 1.57 and "-3,50" as
// 3.5, and a text without digits gives 0.
TEST(ParseShownNumber, ReadsDigitsAroundTheFirstCommaAndSkipsTheRest) {
  const struct {
    std::string text;
    float value;
  } cases[] = {
      {"12,50", 12.5f},
      {"12,34", 12.34f},
      {"0,00", 0.0f},
      {"320,00", 320.0f},
      {"1" + kNbsp + "000,00", 1000.0f},
      {"10 000,00", 10000.0f},
      {"10.000,00", 10000.0f},
      {"-", 0.0f},
      {"", 0.0f},
      {"-3,50", 3.5f},
      {"1,5,7", 1.57f},
      {"12.50", 1250.0f},
  };
  // Single precision all the way: within a few units in the last place.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ParseShownNumber(c.text), c.value) << c.text;
  // A digit string longer than any count stays a large finite number.
  const float huge = ParseShownNumber(std::string(40, '9'));
  // Forty nines exceed the largest float, so a plain conversion would give infinity.
  EXPECT_TRUE(std::isfinite(huge) && huge > 9e17f);
}

// The step of 7 shares no factor with 100, so every pair of decimals occurs. From 1000 on the text
// has a separator to skip: h = 123452 shows 1234,52 with a no-break space after the 1.
TEST(ParseShownNumber, ReadsBackEveryDisplayedHundredth) {
  for (int h = 0; h < 200000; h += 7) {
    const float value = static_cast<float>(h / 100.0);
    EXPECT_FLOAT_EQ(ParseShownNumber(FormatDisplay(value)), value) << h;
  }
}

// Either side of the comma may be empty, but not both. A value too small for a float becomes 0,
// and a zero mantissa stays 0 under any exponent listed here.
TEST(StrToFloat, AcceptsDecimalCommaSignAndExponent) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"0,9", 0.9f},
      {"1,1", 1.1f},
      {"-3", -3.0f},
      {"+2,5", 2.5f},
      {"1,", 1.0f},
      {",5", 0.5f},
      {"1e3", 1000.0f},
      {"1,5E-2", 0.015f},
      {"2e+1", 20.0f},
      {"007", 7.0f},
      {"1e-50", 0.0f},
      {"0e99999", 0.0f},
      {"340282346638528859811704183484516925440", FLT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
}

// Well-formed numbers beyond the float range, such as "-1e39", are refused too. Blanks are not
// trimmed and grouping is not accepted, so a displayed 1000 cannot be read this way.
TEST(StrToFloat, RefusesAnythingElseWithTheFieldText) {
  for (const char* text : {"",
                           "1.5",
                           "1 000",
                           "1"
                           "\xC2\xA0"
                           "000",
                           "abc",
                           "-",
                           "+",
                           ",",
                           "e5",
                           "1e",
                           "1e+",
                           "1,5,7",
                           "0x10",
                           "nan",
                           "inf",
                           "1e999",
                           "-1e39",
                           " 1",
                           "1 ",
                           "1;"}) {
    try {
      StrToFloat(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const Error& e) {
      // The message holds the text unchanged, outer blanks included.
      EXPECT_EQ(std::string(e.what()),
                std::string("'") + text + "' is not a valid floating point value");
    }
  }
}

}  // namespace
}  // namespace tch
