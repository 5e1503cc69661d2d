// The basics every reader shares: reading UTF-8, quoting a text for a
// message, and a code page conversion the system cannot make.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "text/blanks.h"
#include "text/code_page.h"
#include "text/csv.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/markup.h"
#include "text/quote.h"
#include "text/utf8.h"

namespace tch {
namespace {

using namespace std::string_literals;

// Each reader trims its own kind of blank, and only that kind.
TEST(Blanks, EachTrimDropsItsOwnBlanksAtBothEndsAndNothingInside) {
  // The length 15 takes in the literal's closing NUL, so the text begins with \x01 and ends with
  // NUL. Neither is a blank, tab or line end, which is why the first three predicates leave the
  // text whole.
  const std::string text = std::string("\x01\r\t  a \t b\n \t\x7f", 15);
  const struct {
    const char* name;
    bool (*blank)(char);
    std::string trimmed;
  } cases[] = {
      {"blank", IsBlank, text},
      {"blank or tab", IsBlankOrTab, text},
      {"blank or line end", IsBlankOrLineEnd, std::string("\x01\r\t  a \t b\n \t\x7f", 15)},
      {"blank or control", IsBlankOrControl, "a \t b\n \t\x7f"},
  };
  // IsBlankOrControl drops the NUL at the end but stops at \x7f, which it does not count as a
  // control; the blanks before \x7f therefore stay.
  for (const auto& c : cases) EXPECT_EQ(Trimmed(text, c.blank), c.trimmed) << c.name;
  EXPECT_EQ(Trimmed(" \t a b\t ", IsBlankOrTab), "a b");
  // TrimBlanks takes tabs as well as spaces, but not \r: the one at the end stays, and so do the
  // tab and the space before it.
  EXPECT_EQ(TrimBlanks(" \t a b\t \r"), "a b\t \r");
  EXPECT_EQ(Trimmed("  a b  ", IsBlank), "a b");
  EXPECT_EQ(Trimmed("\r\n a \n\r", IsBlankOrLineEnd), "a");
  // A text of nothing but blanks trims to an empty one.
  EXPECT_EQ(Trimmed(" \t\r\n", IsBlankOrControl), "");
  for (char c : std::string("0123456789")) EXPECT_TRUE(IsDigit(c)) << c;
  // '/' and ':' are the ASCII neighbours of '0' and '9', and \xd9 is a negative value where char
  // is signed.
  for (char c : std::string("/:a\xd9 ")) EXPECT_FALSE(IsDigit(c)) << c;
}

TEST(Utf8, FindsTheFirstBreakAndCountsCharactersAndBreakingBytes) {
  const struct {
    const char* name;
    std::string bytes;
    // A byte offset, not a character index: the stray byte after "Т" is at 2 because that letter
    // takes two bytes. It is npos when the text is valid.
    std::size_t firstBreak;
    // The first counts characters of two bytes or more, leaving ASCII out; the second counts
    // single bytes, so a surrogate's three bytes are three breaks. In \xAB\xD2\xD7\xBB the first
    // byte is stray and \xD2 lacks its continuation, but \xD7\xBB forms a valid pair: one
    // character, two breaking bytes.
    std::size_t multiByte, breaking;
  } cases[] = {
      {"ascii", "abc", std::string::npos, 0, 0},
      {"cyrillic", "ТЧ", std::string::npos, 2, 0},
      {"four bytes", "\xF0\x9F\x98\x80", std::string::npos, 1, 0},
      {"stray byte", "Т\xFFЧ", 2, 2, 1},
      {"overlong", "a\xC0\xAF", 1, 0, 2},
      {"surrogate", "\xED\xA0\x80", 0, 0, 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 0, 4},
      {"cut short at the end", "ok\xD0", 2, 0, 1},
      {"windows-1251 ТЧ", "\xD2\xD7", 0, 0, 2},
      {"windows-1251 «ТЧ» reads one character", "\xAB\xD2\xD7\xBB", 0, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindUtf8Break(c.bytes), c.firstBreak);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.firstBreak == std::string::npos);
    const Utf8Census census = CountUtf8(c.bytes);
    EXPECT_EQ(census.multiByteCharacters, c.multiByte);
    EXPECT_EQ(census.breakingBytes, c.breaking);
  }
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // \xFF escape. One breaking byte becomes one U+FFFD.
  EXPECT_EQ(DecodeUtf8("Т\xFF"
                       "a"),
            U"Т\uFFFDa");
  EXPECT_EQ(ValidUtf8("Т\xFF"
                      "a"),
            "Т\uFFFDa");
  std::string encoded;
  // These four characters take one, two, three and four bytes, one for each length UTF-8 has.
  for (char32_t c : std::u32string(U"aЖ€😀")) AppendUtf8(encoded, c);
  EXPECT_EQ(encoded, "aЖ€😀");
}

TEST(QuotedForMessage, EscapesWhatWouldSteerTheTerminalAndCutsLongTexts) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "К-60", "\"К-60\""},
      {"C0 and DEL", "a\x01\x1F\x7F", "\"a\\x01\\x1F\\x7F\""},
      {"NUL", "a\0b"s, "\"a\\x00b\""},
      {"C1", "a\u0085\u009B", "\"a\\u0085\\u009B\""},
      {"bidi override and isolate", "\u202Eabc\u2066\u2069", "\"\\u202Eabc\\u2066\\u2069\""},
      {"marks and separators", "\u200F\u061C\u2028\u2029", "\"\\u200F\\u061C\\u2028\\u2029\""},
      {"byte breaking UTF-8", "a\xFF", "\"a\\xFF\""},
      {"sixty characters whole", std::string(60, 'x'), "\"" + std::string(60, 'x') + "\""},
      {"sixty-one cut", std::string(61, 'x'), "\"" + std::string(60, 'x') + "…\""},
      {"cut counts characters", std::string(30, 'x') + "Ж" + std::string(40, 'y'),
       "\"" + std::string(30, 'x') + "Ж" + std::string(29, 'y') + "…\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QuotedForMessage(c.text), c.shown);
  }
  // The error form uses single quotes, puts U+FFFD for the NUL instead of an escape, and does not
  // cut at 60. The s suffix keeps the text after the NUL, where a plain literal would end.
  EXPECT_EQ(QuotedInError("1\0,5"s), "'1\uFFFD,5'");
  EXPECT_EQ(QuotedInError(std::string(100, '9')), "'" + std::string(100, '9') + "'");
}

TEST(TerminalSafeText, EscapesAWholeReportKeepingItsLinesAndColumns) {
  EXPECT_EQ(TerminalSafeText("a\tb\nc\x1B]0;t\x07\n\u202Ed\xC0\n"),
            "a\tb\nc\\x1B]0;t\\x07\n\\u202Ed\\xC0\n");
  // A carriage return is escaped although line feeds are kept, since it would let later text
  // overwrite the line. \x9B alone breaks UTF-8, so it is shown as a byte.
  EXPECT_EQ(TerminalSafeText("\r\x9B"), "\\x0D\\x9B");
  // Uncut, where a quote is cut.
  EXPECT_EQ(TerminalSafeText(std::string(100, 'x')), std::string(100, 'x'));
  // The limit counts characters of the source, not of the result: ESC, "[2J" and two y make 6,
  // although the escape itself is four characters wide.
  EXPECT_EQ(EscapedForTerminal("\x1B[2J" + std::string(10, 'y'), 6), "\\x1B[2Jyy…");
  // A tab is escaped here, while TerminalSafeText keeps it for the columns.
  EXPECT_EQ(EscapedForTerminal("a\tb", 10), "a\\x09b");
}

// OWASP's rule for CSV injection: a field a spreadsheet would evaluate starts
// with an apostrophe, a number as the sheets show one stays a number.
TEST(CsvField, DisarmsFormulasAndKeepsNumbers) {
  // A leading sign is left alone when the whole field is a number: plain digits or groups of
  // three, then an optional decimal comma with digits, or a percent sign. "-1 23" has a short
  // group and "-1234 567" a long first one, so both get the apostrophe. Quoting comes on top of
  // it, as "\rx" shows, with the apostrophe inside the quotes.
  const struct {
    std::string text, field;
  } cases[] = {
      {"=HYPERLINK(\"http://x\",\"x\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"x\"\")\""},
      {"=1+1", "'=1+1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"+1+2", "'+1+2"},
      {"-1+2", "'-1+2"},
      {"-", "'-"},
      {"\tx", "'\tx"},
      {"\rx", "\"'\rx\""},
      {"-2,20", "-2,20"},
      {"+1,5", "+1,5"},
      {"-1\u00A0234,00", "-1\u00A0234,00"},
      {"-1 234,00", "-1 234,00"},
      {"-12345", "-12345"},
      {"-0,5%", "-0,5%"},
      {"-1 23", "'-1 23"},
      {"-1234 567", "'-1234 567"},
      {"-2,", "'-2,"},
      {"-2,2e5", "'-2,2e5"},
      {"a=b", "a=b"},
      {"2,5", "2,5"},
      {"К-60; К-300", "\"К-60; К-300\""},
      {"a\xFF", "a\uFFFD"},
      {"=\xFF", "'=\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
  std::string row;
  // The row disarms its fields in the same way, separates them with semicolons, so a decimal comma
  // needs no quotes, and ends in CR LF.
  AppendCsvRow(row, {"=1", "-2,20", "x"});
  EXPECT_EQ(row, "'=1;-2,20;x\r\n");
}

TEST(EscapeMarkup, KeepsTheDocumentWellFormedXml) {
  // XML 1.0 does not allow most C0 controls, U+FFFE or U+FFFF, even as character references, so
  // they become U+FFFD. Tab, line feed and carriage return are allowed and stay.
  const struct {
    std::string text, escaped;
  } cases[] = {
      {"<a href='x'>&\"</a>", "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;"},
      {"a\x01\x1F b", "a\uFFFD\uFFFD b"},
      {"a\tb\nc\r", "a\tb\nc\r"},
      {"\xFF\xC0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "\uFFFD\uFFFD"},
      {"Ж\u00A0€\U0001F600", "Ж\u00A0€\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeMarkup(c.text), c.escaped) << c.text;
}

TEST(CodePage, AConversionTheSystemCannotMakeIsAnErrorThatSaysSo) {
  std::string out;
  try {
    // The target encoding comes first and the source second, the reverse of their order in the
    // message.
    ConvertCodePage("UTF-8", "NO-SUCH-CODE-PAGE", "abc", out, nullptr);
    ADD_FAILURE() << "converted";
  } catch (const Error& error) {
    // Searching with rfind from position 0 can match only at the start, so this checks the prefix
    // and leaves the end of the message open.
    EXPECT_EQ(std::string(error.what())
                  .rfind("Текст не перевести из NO-SUCH-CODE-PAGE в UTF-8: в системе нет такого "
                         "преобразования (iconv_open: недопустимый аргумент)",
                         0),
              0u)
        << error.what();
  }
  EXPECT_EQ(Cp1251ToUtf8("\xD2\xD7"), "ТЧ");
}

}  // namespace
}  // namespace tch

// Whole numbers in explanations, messages and reports: digits only, never a
// locale's grouping (the locale runs of ctest repeat this under ru_RU and
// de_DE, whose grouping would write 1 234 567 or 1.234.567).
TEST(IntegerText, WritesPlainDigitsWhateverTheLocale) {
  EXPECT_EQ(tch::IntegerText(0), "0");
  EXPECT_EQ(tch::IntegerText(-7), "-7");
  EXPECT_EQ(tch::IntegerText(1234567), "1234567");
  // The lowest value has no positive counterpart in 64 bits, so code that negated it before
  // writing the digits would overflow.
  EXPECT_EQ(tch::IntegerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  // This value does not fit a signed 64-bit integer; passing through one would turn it into -1.
  EXPECT_EQ(tch::IntegerText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(tch::IntegerText(std::size_t{40}), "40");
}

TEST(IntegerText, FillsZerosAndWritesHexDigitsWhateverTheLocale) {
  // The second argument is a least width: 5 is filled to "05", while a longer number keeps its
  // digits.
  EXPECT_EQ(tch::ZeroFilledText(5, 2), "05");
  EXPECT_EQ(tch::ZeroFilledText(0, 2), "00");
  EXPECT_EQ(tch::ZeroFilledText(12, 2), "12");
  EXPECT_EQ(tch::ZeroFilledText(123, 2), "123");  // never cut
  EXPECT_EQ(tch::ZeroFilledText(2026, 4), "2026");
  EXPECT_EQ(tch::ZeroFilledText(987, 4), "0987");
  // A byte gives two upper-case digits, with the leading zero kept.
  EXPECT_EQ(tch::HexDigits(0x00), "00");
  EXPECT_EQ(tch::HexDigits(0x0A), "0A");
  EXPECT_EQ(tch::HexDigits(0x98), "98");
  EXPECT_EQ(tch::HexDigits(0xFF), "FF");
}
