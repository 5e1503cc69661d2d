// Norm-table errors keep their texts and say where they happened: the
// table's catalogue path, the line (from 0), the field (from 1), and what the
// table or the line holds. A table saved as UTF-8 with a byte-order mark
// reads as UTF-8, every other table as Windows-1251.
#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "tables/norm_table.h"
#include "text/error.h"

namespace tch {
namespace {

// Provokes errors in reading norm tables and compares both halves of each: the short text of
// what() and the place given by detail(). RaisedBy runs a read and turns the error into a Raised,
// so that a case can state both strings as plain data. Some tables are built in memory and others
// are written to a temporary folder and loaded, which also covers the catalogue path and the
// choice of encoding.
struct Raised {
  std::string what, detail;
};

// A read that raises nothing yields "no error", which matches no expected text, so the case fails
// instead of passing unnoticed. Exceptions of other types are not caught and reach the test
// framework.
template <class Read>
Raised RaisedBy(Read read) {
  try {
    read();
  } catch (const Error& e) {
    return {e.what(), e.detail()};
  }
  return {"no error", ""};
}

TEST(TableErrorPlace, EveryFieldErrorNamesTableLineAndField) {
  NormTable table{{"0,9;1,1;1,6;", "1;2;note", "", "x1;;"}, "DATA\\A_CH_H\\P1T4.TXT"};
  const std::string at = "таблица DATA\\A_CH_H\\P1T4.TXT, ";
  const struct {
    const char* name;
    long long line, field;
    // Chooses the reader: ReadTableNumber when true, ReadTableField when false.
    bool number;
    std::string what, detail;
  } cases[] = {
      {"field beyond the line", 0, 4, false, "Range check error",
       at + "строка 0, поле 4 (полей в строке: 3)"},
      {"field not ended", 1, 3, false, "Range check error",
       at + "строка 1, поле 3 (полей в строке: 2)"},
      {"empty line", 2, 1, false, "Range check error", at + "строка 2, поле 1 (полей в строке: 0)"},
      {"line beyond the table", 4, 1, false, "List index out of bounds (4)",
       at + "строка 4, поле 1 (строк в таблице: 4)"},
      {"negative line", -1, 2, true, "List index out of bounds (-1)",
       at + "строка -1, поле 2 (строк в таблице: 4)"},
      {"not a number", 3, 1, true, "'x1' is not a valid floating point value",
       at + "строка 3, поле 1"},
      {"empty number", 3, 2, true, "'' is not a valid floating point value",
       at + "строка 3, поле 2"},
      {"number beyond the line", 3, 3, true, "Range check error",
       at + "строка 3, поле 3 (полей в строке: 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Raised raised = c.number ? RaisedBy([&] { ReadTableNumber(table, c.line, c.field); })
                                   : RaisedBy([&] { ReadTableField(table, c.line, c.field); });
    EXPECT_EQ(raised.what, c.what);
    EXPECT_EQ(raised.detail, c.detail);
  }
  // Compared with a float literal because the number is read in single precision; the double 1.1
  // would not be equal to it.
  EXPECT_EQ(ReadTableNumber(table, 0, 2), 1.1f);
}

TEST(TableErrorPlace, LoadedTablesCarryTheirCataloguePath) {
  test::TempDataDir dir;
  dir.Write("DATA/T/P1T6.TXT", "1,5;\r\n");
  const NormTables tables(dir.root());
  // The file on disk is in upper case and is asked for in lower case; the error must repeat the
  // spelling asked for.
  const Raised raised =
      RaisedBy([&] { ReadTableField(tables.LoadNormTable("data\\t\\p1t6.txt"), 0, 2); });
  EXPECT_EQ(raised.what, "Range check error");
  EXPECT_EQ(raised.detail, "таблица data\\t\\p1t6.txt, строка 0, поле 2 (полей в строке: 1)");
  const Raised missing =
      RaisedBy([&] { ReadTableField(tables.LoadNormTable("DATA\\none.txt"), 0, 1); });
  EXPECT_EQ(missing.what, "List index out of bounds (0)");
  EXPECT_EQ(missing.detail, "таблица DATA\\none.txt, строка 0, поле 1 (строк в таблице: 0)");
}

TEST(TableByteOrderMark, Utf8WithTheMarkReadsAsUtf8AndWindows1251AsBefore) {
  test::TempDataDir dir;
  // Where a digit follows the mark, the literal is split, or the digit would be taken into the hex
  // escape. The bytes D0 96 are valid UTF-8, yet without the mark they read as two Windows-1251
  // characters.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"utf-8 with the mark",
       "\xEF\xBB\xBF"
       "1,35;Ж;\r\n2;\r\n",
       {"1,35;Ж;", "2;"}},
      {"utf-8 mark, a byte breaking UTF-8",
       "\xEF\xBB\xBF"
       "1;\xFF;",
       {"1;\uFFFD;"}},
      {"windows-1251", "1,35;\xC6;\r\n", {"1,35;Ж;"}},
      {"windows-1251 that is also UTF-8", "\xD0\x96;", {"Р–;"}},
      {"mark after the start", "1;\xEF\xBB\xBF;", {"1;п»ї;"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("DATA/t.txt", c.bytes);
    const NormTable table = NormTables(dir.root()).LoadNormTable("DATA\\t.txt");
    EXPECT_EQ(table.lines, c.lines);
  }
  dir.Write("DATA/t.txt",
            "\xEF\xBB\xBF"
            "1,35;\r\n");
  // Parses only if the mark has been taken off; left in place, it would be part of the first
  // field.
  EXPECT_EQ(ReadTableNumber(NormTables(dir.root()).LoadNormTable("DATA\\t.txt"), 0, 1), 1.35f);
}

}  // namespace
}  // namespace tch
