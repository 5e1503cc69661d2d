// Norm table files that are damaged or odd: each read gives the field, the
// list index error, the range error or the conversion error, and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "tables/norm_table.h"
#include "tables/number_text.h"
#include "text/error.h"

namespace tch {
namespace {

// The catalogue names a table with backslashes; kFile is the same table as a path below the test's
// data root.
constexpr const char* kPath = "DATA\\A_CH_H\\P1T2.TXT";
constexpr const char* kFile = "DATA/A_CH_H/P1T2.TXT";
// The message shows the catalogue path as it was asked for, not the path on disk.
const std::string kNotFound = "Файл \"DATA\\A_CH_H\\P1T2.TXT\" не найден!";

// The outcome of a read as text: the field itself, or "error: <message>" for
// a tch::Error. Any other exception fails the test.
std::string Field(const NormTable& table, long long line, long long field) {
  try {
    return ReadTableField(table, line, field);
  } catch (const Error& e) {
    return std::string("error: ") + e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "not a tch::Error: " << e.what();
    // No expected outcome is "?", so the comparison fails as well.
    return "?";
  }
}

// The same for a numeric field: the value in decimal, or the error.
std::string Number(const NormTable& table, long long line, long long field) {
  try {
    const float value = StrToFloat(ReadTableField(table, line, field));
    // A value that is accepted must be finite; texts such as "inf" or "1e39" have to end in the
    // conversion error instead.
    EXPECT_TRUE(std::isfinite(value));
    char text[32];
    // Nine significant digits tell any two floats apart, so the text pins down the exact value.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
  } catch (const Error& e) {
    return std::string("error: ") + e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "not a tch::Error: " << e.what();
    return "?";
  }
}

std::string ConversionError(const std::string& text) {
  return "error: '" + text + "' is not a valid floating point value";
}

// Lines count from 0 and fields from 1. `numeric` chooses between the plain text of the field and
// its conversion.
struct Read {
  long long line, field;
  bool numeric;
  std::string outcome;
};

// `lines` is the number of lines the loaded table must have, checked before the reads.
struct BadFile {
  const char* name;
  std::string bytes;
  std::size_t lines;
  std::vector<Read> reads;
};

TEST(BadTableFiles, GiveTheFieldOrTheTableErrorsOnly) {
  const std::string megabyteLine = [] {
    std::string s;
    for (int i = 0; i < (1 << 19); ++i) s += "1;";
    return s;  // 1 MiB, 524 288 fields, no line end
  }();
  const std::string megabyteDigits = std::string(1 << 20, '7');
  // The explicit length keeps the NUL; a string built from the bare literal would end after "1".
  const std::string nulField = std::string("1\0 2", 4);
  const std::string fffd = "\xEF\xBF\xBD";
  // A field needs its closing semicolon, so a line without one gives the range error, while a line
  // index past the end gives the list index error. In the case with long digits, 1 followed by
  // 2^20 ones and e-1048576 is 1.111..., whose nearest float prints as 1.11111116. NUL bytes at
  // the end of a number are dropped, but one inside it makes the conversion fail. Some literals
  // are split because a hex escape would otherwise take in the digit after it.
  const BadFile files[] = {
      {"empty", "", 0, {{0, 1, false, "error: List index out of bounds (0)"}}},
      {"a lone CR",
       "\r",
       1,
       {{0, 1, false, "error: Range check error"},
        {1, 1, false, "error: List index out of bounds (1)"}}},
      {"CR CR LF",
       "\r\r\n",
       2,
       {{1, 1, false, "error: Range check error"},
        {2, 1, false, "error: List index out of bounds (2)"}}},
      {"a line of 1 MiB",
       megabyteLine,
       1,
       {{0, 1, true, "1"},
        {0, 1 << 19, true, "1"},
        {0, (1 << 19) + 1, false, "error: Range check error"},
        {1, 1, false, "error: List index out of bounds (1)"}}},
      {"a numeric field of 1 MiB of digits",
       megabyteDigits + ";\r\n1" + std::string(1 << 20, '1') + "e-1048576;\r\n0," +
           std::string(1 << 20, '0') + "1;\r\n" + std::string(1 << 20, ' ') + ";",
       4,
       {{0, 1, true, ConversionError(megabyteDigits)},
        {1, 1, true, "1.11111116"},
        {2, 1, true, "0"},
        {3, 1, false, ""},
        {3, 1, true, ConversionError("")}}},
      {"NUL bytes in fields",
       std::string("1\0;\0\0;1\0 2;\r\n", 13),
       1,
       {{0, 1, true, "1"},
        {0, 2, true, ConversionError("")},
        {0, 3, false, nulField},
        {0, 3, true, ConversionError("1" + fffd + " 2")}}},
      {"0xFF bytes",
       "\xFF;\xFF\xFF"
       "1;1\xFF;\r\n\xFF\xFF\xFF",
       2,
       {{0, 1, false, "я"},
        {0, 1, true, ConversionError("я")},
        {0, 2, true, ConversionError("яя1")},
        {0, 3, true, ConversionError("1я")},
        {1, 1, false, "error: Range check error"}}},
      {"numbers out of single precision or not finite",
       "1e999;-1e999;1e39;-3,5e38;nan;NaN;inf;-INF;infinity;1e-999;-1e-50;3,4028234e38;",
       1,
       {{0, 1, true, ConversionError("1e999")},
        {0, 2, true, ConversionError("-1e999")},
        {0, 3, true, ConversionError("1e39")},
        {0, 4, true, ConversionError("-3,5e38")},
        {0, 5, true, ConversionError("nan")},
        {0, 6, true, ConversionError("NaN")},
        {0, 7, true, ConversionError("inf")},
        {0, 8, true, ConversionError("-INF")},
        {0, 9, true, ConversionError("infinity")},
        {0, 10, true, "0"},  // below the smallest float: zero, as the platform reads it
        {0, 11, true, "-0"},
        {0, 12, true, "3.40282347e+38"}}},
  };
  for (const BadFile& file : files) {
    SCOPED_TRACE(file.name);
    // Each file gets its own folder and bench, so messages from one case cannot reach the next.
    test::TempDataDir dir;
    dir.Write(kFile, file.bytes);
    test::Bench bench(dir.root());
    const NormTable table = bench.tables.LoadNormTable(kPath);
    EXPECT_TRUE(bench.messages.empty()) << "a readable file loads without a message";
    EXPECT_EQ(table.lines.size(), file.lines);
    for (const Read& read : file.reads) {
      const std::string outcome =
          read.numeric ? Number(table, read.line, read.field) : Field(table, read.line, read.field);
      // Compare sizes first: a 1 MiB difference is not worth printing.
      ASSERT_EQ(outcome.size(), read.outcome.size()) << read.line << ":" << read.field;
      // EXPECT_EQ would print both texts in full; this form shows the first 80 bytes of the
      // outcome.
      EXPECT_TRUE(outcome == read.outcome)
          << read.line << ":" << read.field << " " << outcome.substr(0, 80);
    }
  }
}

TEST(BadTableFiles, TheConversionErrorShowsANulByteAsAReplacementCharacter) {
  // The message is shown as a C string: a NUL would cut it short.
  try {
    // The length 2 carries the NUL into the string. The literal is in two parts because "\05"
    // would be read as a single octal escape.
    StrToFloat(
        std::string("\0"
                    "5",
                    2));
    FAIL() << "accepted";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "'\xEF\xBF\xBD"
                 "5' is not a valid floating point value");
  }
}

// What is not a regular file, and what the system does not let be read.
const std::string kNotRegular = "Файл \"DATA\\A_CH_H\\P1T2.TXT\" не прочитан: это не обычный файл";
const std::string kNoPermission = "Файл \"DATA\\A_CH_H\\P1T2.TXT\" не прочитан: нет прав доступа";

// Something that is not a readable regular file where the table should be:
// the message naming the table and why, an empty table, the list index
// error.
void ExpectNotLoaded(const test::TempDataDir& dir, const std::string& message = kNotFound) {
  test::Bench bench(dir.root());
  const NormTable table = bench.tables.LoadNormTable(kPath);
  EXPECT_TRUE(table.lines.empty());
  EXPECT_EQ(bench.messages, std::vector<std::string>{message});
  EXPECT_EQ(Field(table, 0, 1), "error: List index out of bounds (0)");
}

TEST(BadTableFiles, ADirectoryAFifoOrABrokenLinkIsNotATable) {
  {
    SCOPED_TRACE("a directory");
    test::TempDataDir dir;
    std::filesystem::create_directories(dir.root() / kFile);
    dir.Write("DATA/A_CH_H/P1T2.TXT/P1T2.TXT", "1;");
    ExpectNotLoaded(dir);
  }
  {
    SCOPED_TRACE("a FIFO (opening it would wait for a writer)");
    test::TempDataDir dir;
    std::filesystem::create_directories(dir.root() / "DATA/A_CH_H");
    ASSERT_EQ(::mkfifo((dir.root() / kFile).c_str(), 0644), 0);
    ExpectNotLoaded(dir, kNotRegular);
  }
  {
    SCOPED_TRACE("a link to nowhere");
    test::TempDataDir dir;
    std::filesystem::create_directories(dir.root() / "DATA/A_CH_H");
    std::filesystem::create_symlink("missing.txt", dir.root() / kFile);
    ExpectNotLoaded(dir);
  }
  {
    SCOPED_TRACE("a link to itself");
    test::TempDataDir dir;
    std::filesystem::create_directories(dir.root() / "DATA/A_CH_H");
    std::filesystem::create_symlink("P1T2.TXT", dir.root() / kFile);
    ExpectNotLoaded(dir);
  }
}

TEST(BadTableFiles, AFileWithoutReadPermissionIsNotATable) {
  test::TempDataDir dir;
  dir.Write(kFile, "1;");
  dir.Write("DATA/A_CH_H/P1T3.TXT", "2;");
  namespace fs = std::filesystem;
  for (const fs::path& p : {dir.root(), dir.root() / "DATA", dir.root() / "DATA/A_CH_H"})
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir.root() / kFile, fs::perms::none);
  if (::geteuid() != 0) {
    ExpectNotLoaded(dir, kNoPermission);
    return;
  }
  // Root reads any file: check as an unprivileged user in a child process.
  EXPECT_EXIT(
      {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
        int notices = 0;
        const NormTables tables(
            dir.root(), [&](const std::string& m) { notices += m == kNoPermission ? 1 : 100; });
        const bool readable = tables.LoadNormTable("DATA\\A_CH_H\\P1T3.TXT").lines.size() == 1;
        const bool refused = tables.LoadNormTable(kPath).lines.empty();
        std::_Exit(readable && refused && notices == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tch
