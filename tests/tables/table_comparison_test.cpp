// Double entry: two sets typed in apart, compared field by field as the
// calculators read them.
#include "tables/table_comparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/fixtures.h"

namespace tch {
namespace {

using tch::test::ReadBytes;
using tch::test::WriteBytes;

namespace fs = std::filesystem;

const fs::path kSource = TCH_SOURCE_DIR;

std::vector<std::string> Lines(const TableComparison& comparison) {
  std::vector<std::string> lines;
  for (const TableDifference& difference : comparison.differences)
    lines.push_back(difference.Line());
  return lines;
}

// Replaces the first `from` in line `line` of the file with `to`.
void Retype(const fs::path& file, std::size_t line, const std::string& from,
            const std::string& to) {
  std::string bytes = ReadBytes(file);
  std::size_t at = 0;
  for (std::size_t i = 0; i < line; ++i) at = bytes.find("\r\n", at) + 2;
  const std::size_t found = bytes.find(from, at);
  ASSERT_LT(found, bytes.find("\r\n", at)) << from << " on line " << line << " of " << file;
  bytes.replace(found, from.size(), to);
  WriteBytes(file, bytes);
}

class TableComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(kSource / "DATA", first.root() / "DATA", fs::copy_options::recursive);
    fs::copy(kSource / "DATA", second.root() / "DATA", fs::copy_options::recursive);
  }
  fs::path Second(const char* file) const { return second.root() / "DATA" / file; }

  test::TempDataDir first, second;
};

TEST_F(TableComparisonTest, TwoEqualSetsDifferNowhere) {
  const TableComparison comparison = CompareTableSets(first.root(), second.root());
  EXPECT_TRUE(comparison.same()) << Lines(comparison).front();
  // Every field of the fifteen tables: 40 fields on 10 and 16 lines of four
  // uniform tables each, 4 fields on 9 and 15 lines of two per-section
  // tables each, the 32 + 26 per-kilometre lines and the 7 length bands.
  EXPECT_EQ(comparison.fieldsCompared, 4 * 40 * 10 + 4 * 40 * 16 + 2 * 4 * 9 + 2 * 4 * 15 + 58 + 7);
}

TEST_F(TableComparisonTest, ListsExactlyTheFieldsTypedDifferentlyAndNotTheSameFigureInAnotherForm) {
  // Three slips: two digits swapped in a number and in a text shown
  // unchanged, a digit mistyped.
  Retype(Second("A_CH_H/p1t6.txt"), 0, "0,60;0,25;", "0,60;0,52;");
  Retype(Second("G_V_P/P1T9.TXT"), 15, ";0,35;", ";0,53;");
  Retype(Second("Psof_M_Shum/P1T14.TXT"), 12, "2,8;", "2,3;");
  // The same figures written otherwise.
  Retype(Second("Psof_M_Shum/P1T14.TXT"), 2, "2,0;", "2,00;");
  Retype(Second("Psof_M_Shum/P1T15a.TXT"), 0, "3,0;", " 3 ;");
  Retype(Second("Psof_M_Shum/P1T20.TXT"), 1, "3222,00;", "3,222e3;");
  Retype(Second("G_V_P/P1T9.TXT"), 15, "0,21;", "0,210;");
  const TableComparison comparison = CompareTableSets(first.root(), second.root());
  const std::vector<std::string> expected = {
      "data\\a_ch_h\\p1t6.txt:0:2: «0,25» ≠ «0,52»",
      "DATA\\G_V_P\\P1T9.TXT:15:2: «0,35» ≠ «0,53»",
      "DATA\\Psof_M_Shum\\P1T14.TXT:12:1: «2,8» ≠ «2,3»",
  };
  EXPECT_EQ(Lines(comparison), expected);
}

TEST_F(TableComparisonTest, AMissingFileOrLineIsNamedWithTheSetThatLacksIt) {
  fs::remove(first.root() / "DATA" / "A_CH_H" / "P1T4.TXT");
  std::string bytes = ReadBytes(Second("Psof_M_Shum/P1T20.TXT"));
  bytes.erase(bytes.rfind("\r\n", bytes.size() - 3) + 2);  // the last band
  WriteBytes(Second("Psof_M_Shum/P1T20.TXT"), bytes);
  EXPECT_EQ(Lines(CompareTableSets(first.root(), second.root())),
            (std::vector<std::string>{
                "DATA\\A_CH_H\\P1T4.TXT: нет файла в первом наборе",
                "DATA\\Psof_M_Shum\\P1T20.TXT:7: нет строки во втором наборе",
            }));
}

}  // namespace
}  // namespace tch
