#include "tables/norm_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/fixtures.h"
#include "text/error.h"
#include "text/lines.h"

namespace tch {
namespace {

std::string ErrorOf(const NormTable& table, long long line, long long field) {
  try {
    ReadTableField(table, line, field);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

TEST(ReadTableField, CutsFieldsAtSemicolonsAndTrimsBlanks) {
  const NormTable table{{"0,9;1,1;1,6;", " 0,9 ;1,1;", ";5;", "1;;3;", "1;2;note",
                         std::string("\t\x01 a b \x00;", 9), "x;  ;"}};
  const struct {
    int line, field;
    std::string text;
  } cases[] = {{0, 1, "0,9"}, {0, 3, "1,6"}, {1, 1, "0,9"}, {1, 2, "1,1"}, {2, 1, ""}, {2, 2, "5"},
               {3, 2, ""},    {3, 3, "3"},   {4, 2, "2"},   {5, 1, "a b"}, {6, 2, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(ReadTableField(table, c.line, c.field), c.text) << c.line << ":" << c.field;
}

TEST(ReadTableField, MissingLinesAndFieldsRaiseThePlatformErrors) {
  const NormTable table{{"0,9;1,1;1,6;", "1;2;note", ""}};
  EXPECT_EQ(ErrorOf(table, 0, 4), "Range check error");
  EXPECT_EQ(ErrorOf(table, 1, 3), "Range check error");
  EXPECT_EQ(ErrorOf(table, 2, 1), "Range check error");
  EXPECT_EQ(ErrorOf(table, 3, 1), "List index out of bounds (3)");
  EXPECT_EQ(ErrorOf(table, -1, 1), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorOf(table, 2147483647, 1), "List index out of bounds (2147483647)");
  EXPECT_EQ(ErrorOf(NormTable{}, 0, 1), "List index out of bounds (0)");
  EXPECT_EQ(ErrorOf(table, 0, 2147483647), "Range check error");
}

TEST(SplitLines, EndsLinesAtCrLfLfOrCr) {
  using V = std::vector<std::string>;
  const struct {
    std::string bytes;
    V lines;
  } cases[] = {
      {"", V{}},
      {"a", V{"a"}},
      {"a\r\n", V{"a"}},
      {"a\r\nb", V{"a", "b"}},
      {"a\nb\rc\r\n", V{"a", "b", "c"}},
      {"a\r\n\r\nb\r\n", V{"a", "", "b"}},
      {"\r", V{""}},
      {"\r\r\n", V{"", ""}},
      {"\n\n", V{"", ""}},
      {std::string("a\0b\n", 4), V{std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.bytes;
}

TEST(LoadNormTable, FindsBothSpellingsOfACatalogueFile) {
  test::TempDataDir dir;
  dir.Write("DATA/A_CH_H/P1T2.TXT", "1,5;\r\n");
  dir.Write("DATA/Psof_M_Shum/P1T15a.TXT", "2;\r\n");
  test::Bench bench(dir.root());
  for (const char* path : {"DATA\\A_CH_H\\P1T2.TXT", "data\\a_ch_h\\p1t2.txt"}) {
    const NormTable table = bench.tables.LoadNormTable(path);
    ASSERT_EQ(table.lines.size(), 1u) << path;
    EXPECT_EQ(ReadTableField(table, 0, 1), "1,5");
  }
  EXPECT_EQ(bench.tables.LoadNormTable("DATA\\Psof_M_Shum\\P1T15a.TXT").lines.size(), 1u);
  EXPECT_TRUE(bench.messages.empty());
}

TEST(LoadNormTable, PrefersTheExactNameThenTheFirstInByteOrder) {
  test::TempDataDir dir;
  dir.Write("data/t.txt", "lower;");
  dir.Write("DATA/t.txt", "upper;");
  dir.Write("Data/t.txt", "mixed;");
  test::Bench bench(dir.root());
  EXPECT_EQ(ReadTableField(bench.tables.LoadNormTable("Data\\t.txt"), 0, 1), "mixed");
  EXPECT_EQ(ReadTableField(bench.tables.LoadNormTable("dAtA\\T.TXT"), 0, 1), "upper");
}

TEST(LoadNormTable, ConvertsWindows1251Text) {
  test::TempDataDir dir;
  dir.Write("DATA/x.txt", "\xD0\xE0\xE7;\xFF;\x98;\r\n");
  test::Bench bench(dir.root());
  const NormTable table = bench.tables.LoadNormTable("DATA\\x.txt");
  EXPECT_EQ(ReadTableField(table, 0, 1), "Раз");
  EXPECT_EQ(ReadTableField(table, 0, 2), "я");
  EXPECT_EQ(ReadTableField(table, 0, 3), "\xEF\xBF\xBD");
}

TEST(LoadNormTable, ReportsATableThatCannotBeLoadedAndLoadsItEmpty) {
  test::TempDataDir dir;
  dir.Write("DATA/A_CH_H/empty.txt", "");
  dir.Write("DATA/locked.txt", "1;");
  std::filesystem::create_directories(dir.root() / "DATA/P1T4.TXT");
  ::chmod((dir.root() / "DATA/locked.txt").c_str(), 0);
  const bool root = ::geteuid() == 0;  // root reads any file
  test::Bench bench(dir.root());

  EXPECT_TRUE(bench.tables.LoadNormTable("DATA\\A_CH_H\\empty.txt").lines.empty());
  EXPECT_TRUE(bench.messages.empty()) << "an empty file loads without a message";

  for (const char* path :
       {"data\\a_ch_h\\p1t6.txt", "", "DATA\\P1T4.TXT", "DATA\\A_CH_H\\", "DATA\\nowhere\\x.txt"}) {
    bench.messages.clear();
    EXPECT_TRUE(bench.tables.LoadNormTable(path).lines.empty()) << path;
    ASSERT_EQ(bench.messages.size(), 1u) << path;
    EXPECT_EQ(bench.messages[0], std::string("Файл \"") + path + "\" не найден!");
  }
  bench.messages.clear();
  const NormTable locked = bench.tables.LoadNormTable("DATA\\locked.txt");
  if (!root) {
    EXPECT_TRUE(locked.lines.empty());
    EXPECT_EQ(bench.messages, std::vector<std::string>{"Файл \"DATA\\locked.txt\" не найден!"});
  }
}

}  // namespace
}  // namespace tch
