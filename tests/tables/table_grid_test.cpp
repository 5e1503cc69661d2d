// A norm table as a grid of fields and back to its bytes, and the check of
// one table's lines.
#include "tables/table_grid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "tables/norm_table.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

// Takes table bytes into a grid of fields and back, and checks that nothing is lost on the way.
// ReadTableGrid keeps the encoding, the line ends and any unterminated rest of a line, and
// TableGridBytes writes them out again or refuses with a reason. The later tests edit a grid and
// read it back through the ordinary table reader, check the lines of a single table, and copy a
// whole set.
TEST(TableGrid, ReadsAndWritesBackTheSameBytesInTheFilesOwnForm) {
  const std::vector<std::string> files = {
      "0,9;1,1;1,6;\r\n;5;\r\n\r\n1;2;note\r\n",  // CR LF, an empty line, a rest
      "0,9;1,1;\n2,0;",                           // LF, no line end at the end
      "\xEF\xBB\xBF"
      "\xD0\xA0-600;1,5;\r\n",              // UTF-8 after its mark
      "\xD0\xE0\xE4\xF3\xE3\xE0;3,0;\r\n",  // Windows-1251
      "",
  };
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes);
    const TableGrid grid = ReadTableGrid(bytes);
    std::string why;
    // The result is optional, and a refusal equals no string, so even the empty file must really
    // be written back.
    EXPECT_EQ(TableGridBytes(grid, why), bytes) << why;
  }
  const TableGrid grid = ReadTableGrid(files[0]);
  ASSERT_EQ(grid.rows.size(), 4u);
  EXPECT_EQ(grid.rows[0], (std::vector<std::string>{"0,9", "1,1", "1,6"}));
  EXPECT_EQ(grid.rows[1], (std::vector<std::string>{"", "5"}));
  EXPECT_TRUE(grid.rows[2].empty());
  EXPECT_EQ(grid.rests[3], "note");
  // The widest row decides; the unterminated "note" is a rest and not a third field of its row.
  EXPECT_EQ(grid.Columns(), 3u);
  EXPECT_EQ(ReadTableGrid(files[3]).rows[0][0], "Радуга");
}

TEST(TableGrid, AnEditedGridReadsBackFieldForFieldInWindows1251AndCrLf) {
  test::TempDataDir data;
  TableGrid grid = ReadTableGrid("1,5;\r\n2,0;\r\n");
  grid.rows[1][0] = "2,5";
  grid.rows[0].push_back("Радуга");
  std::string why;
  const std::optional<std::string> bytes = TableGridBytes(grid, why);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "1,5;\xD0\xE0\xE4\xF3\xE3\xE0;\r\n2,5;\r\n");
  data.Write("DATA/Psof_M_Shum/P1T14.TXT", *bytes);
  const std::optional<std::vector<std::string>> lines =
      ReadNormTableLines(data.root() / "DATA/Psof_M_Shum/P1T14.TXT");
  ASSERT_TRUE(lines);
  // Ties the two readers together: the file read as a norm table must give the very lines the grid
  // holds.
  EXPECT_EQ(*lines, grid.Lines());
  const NormTable table{*lines, "DATA\\Psof_M_Shum\\P1T14.TXT"};
  EXPECT_EQ(ReadTableField(table, 0, 2), "Радуга");
  EXPECT_EQ(ReadTableField(table, 1, 1), "2,5");

  // A character Windows-1251 lacks is refused, naming its line.
  grid.rows[1][0] = "2,5 ✓";
  EXPECT_FALSE(TableGridBytes(grid, why));
  EXPECT_TRUE(why.starts_with("строка 1: ")) << why;
}

TEST(TableGrid, OneTablesLinesAreCheckedAsTheSetCheckChecksThem) {
  // 32 lines are what this table needs, so the two spoiled ones are the only problems. The path is
  // given in lower case and comes back in the catalogue's spelling.
  std::vector<std::string> lines(32, "2,0;");
  lines[5] = "2.0;";
  lines[9] = ";";
  std::vector<std::string> places;
  for (const TableProblem& problem : CheckTableLines("data\\psof_m_shum\\p1t14.txt", lines))
    places.push_back(problem.Place());
  EXPECT_EQ(places, (std::vector<std::string>{"DATA\\Psof_M_Shum\\P1T14.TXT:5:1",
                                              "DATA\\Psof_M_Shum\\P1T14.TXT:9:1"}));
  lines.resize(30);
  EXPECT_EQ(CheckTableLines("DATA\\Psof_M_Shum\\P1T14.TXT", lines).size(), 2u + 2u);
}

TEST(TableGrid, ACopiedSetIsTheUsersOwnToWrite) {
  test::TempDataDir installed, own;
  installed.Write("DATA/A_CH_H/P1T2.TXT", "1;\r\n");
  // A copy that carried over the permissions of this read-only file could not be edited.
  fs::permissions(installed.root() / "DATA" / "A_CH_H" / "P1T2.TXT", fs::perms::owner_read);
  CopyTableSet(installed.root(), own.root() / "copy");
  const fs::path copied = own.root() / "copy" / "DATA" / "A_CH_H" / "P1T2.TXT";
  EXPECT_EQ(fs::status(copied).permissions() & fs::perms::owner_write, fs::perms::owner_write);
  // The target exists by now, and copying onto it must throw rather than mix two sets.
  EXPECT_THROW(CopyTableSet(installed.root(), own.root() / "copy"), fs::filesystem_error);
}

}  // namespace
}  // namespace tch
