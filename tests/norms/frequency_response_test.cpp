// Clause 2.4: the residual attenuation frequency response.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norms/calculator_test_support.h"
#include "norms/calculators.h"
#include "support/fixtures.h"

namespace tch::test {
namespace {

// Listed by table line: index 0 to 8 are the excesses and index 9 the decrease, so a cell's index
// is also the line its text comes from. The 1020 cell is left out because it shows a fixed "0"
// that no table supplies.
const std::vector<Cell> kCells = {Cell::kResponseExcess300,  Cell::kResponseExcess400,
                                  Cell::kResponseExcess600,  Cell::kResponseExcess1200,
                                  Cell::kResponseExcess1600, Cell::kResponseExcess2000,
                                  Cell::kResponseExcess2600, Cell::kResponseExcess3000,
                                  Cell::kResponseExcess3400, Cell::kResponseDecrease};

// Ten lines whose field k reads "<tag>:<line>:<k>", three fields a line.
std::string TaggedTable(const std::string& tag) {
  // Tag "3" gives a first line of "3:0:1;3:0:2;3:0:3;", so a shown text tells which table, line
  // and field it was read from.
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) {
    std::string line;
    for (int k = 1; k <= 3; ++k)
      line += tag + ":" + std::to_string(i) + ":" + std::to_string(k) + ";";
    lines.push_back(line);
  }
  return TableText(lines);
}

// The texts of field k of a tagged table, lines 0..9.
std::vector<std::string> TaggedTexts(const std::string& tag, int field) {
  std::vector<std::string> texts;
  for (int i = 0; i < 10; ++i)
    texts.push_back(tag + ":" + std::to_string(i) + ":" + std::to_string(field));
  return texts;
}

// Nine lines of "mean;deviation;mean;deviation;", `pattern` with "J" replaced
// by the line number.
std::string PerLine(const std::string& pattern) {
  std::vector<std::string> lines;
  for (int j = 0; j < 9; ++j) {
    std::string line = pattern;
    // Replaces the first "J" only, and a pattern without one would throw, since find then returns
    // npos. Patterns that need no line number therefore carry a "J" in a fifth field, which no
    // equipment uses.
    line.replace(line.find('J'), 1, std::to_string(j));
    lines.push_back(line);
  }
  return TableText(lines);
}

// Each test gets its own data directory, bench and route. The directory must stay declared before
// the bench, which is built from its root.
class FrequencyResponseTest : public ::testing::Test {
 protected:
  // The uniform tables under their uniform spelling; under the mixed
  // case's spelling other texts, so that the texts tell which was read.
  void WriteUniformTables() {
    for (const char* t : {"2", "3", "4", "5"}) {
      dir.Write(std::string("DATA/A_CH_H/P1T") + t + ".TXT", TaggedTable(t));
      dir.Write(std::string("data/a_ch_h/p1t") + t + ".txt", TaggedTable(std::string("m") + t));
    }
  }
  // The mixed tables under their spelling; a table that is not a number
  // under the other.
  void WriteMixedTables(const std::string& p1t6, const std::string& p1t7) {
    const std::string bad = PerLine("bad;bad;bad;bad;J;");
    // An empty text leaves that spelling unwritten. The lookup can then still reach the other
    // spelling, where "bad" fails conversion, so a test passing "" also shows that no number was
    // taken from that table.
    if (!p1t6.empty()) dir.Write("data/a_ch_h/p1t6.txt", p1t6);
    if (!p1t7.empty()) dir.Write("data/a_ch_h/p1t7.txt", p1t7);
    dir.Write("DATA/A_CH_H/P1T6.TXT", bad);
    dir.Write("DATA/A_CH_H/P1T7.TXT", bad);
  }
  void Run(std::initializer_list<S> stations) {
    FillRoute(route, stations);
    CalculateFrequencyResponse(route.head(), bench.context);
  }
  std::vector<std::string> Texts() const { return CellTexts(bench.sheet, kCells); }

  TempDataDir dir;
  Bench bench{dir.root()};
  Route route;
};

// The table is given by its tag, the digit in the P1T file name.
struct OneSectionCase {
  int transmit, receive;
  std::string table;
};

TEST_F(FrequencyResponseTest, OneSectionIsUniformOnTheLowerEndEquipment) {
  WriteUniformTables();
  // The table number is the lower equipment plus 2: ends 3 and 1 give table 3, ends 2 and 3 give
  // table 4. Swapped ends must give the same table.
  for (const auto& c : std::vector<OneSectionCase>{
           {3, 1, "3"}, {1, 3, "3"}, {0, 2, "2"}, {2, 2, "4"}, {3, 3, "5"}, {2, 3, "4"}}) {
    Route r;
    FillRoute(r, {{.transmit = c.transmit, .line = 0, .length = 10}, {.receive = c.receive}});
    CalculateFrequencyResponse(r.head(), bench.context);
    EXPECT_EQ(Texts(), TaggedTexts(c.table, 1)) << c.transmit << " " << c.receive;
  }
  EXPECT_EQ(bench.sheet.GetText(Cell::kResponseExcess1020), "0");
  EXPECT_TRUE(bench.messages.empty());
}

TEST_F(FrequencyResponseTest, TransitsThatAreNoTchPointLeaveOneSection) {
  WriteUniformTables();
  // The stations between have transit types other than 0, so their equipment 0 and 1 must not
  // count; otherwise a lower table or a higher field would be read. The ends 3 and 2 give table 4,
  // field 1.
  Run({{.transmit = 3},
       {.transit = 1, .receive = 0, .transmit = 0},
       {.transit = 5},
       {.transit = -1, .receive = 1, .transmit = 1},
       {.receive = 2}});
  EXPECT_EQ(Texts(), TaggedTexts("4", 1));
}

TEST_F(FrequencyResponseTest, SeveralSectionsOnOneEquipmentAreUniform) {
  WriteUniformTables();
  // The sections run from the first station to the second and from there to the last, as the type
  // 2 transit splits nothing. Two sections on equipment 2 read field 2 of table 4.
  Run({{.transmit = 2},
       {.transit = 0, .receive = 2, .transmit = 2},
       {.transit = 2},
       {.receive = 2}});
  EXPECT_EQ(Texts(), TaggedTexts("4", 2));
}

TEST_F(FrequencyResponseTest, UniformTextsAreShownAsTheTableHoldsThem) {
  // Windows-1251 "дБ", blanks around the field, a text that is no number.
  dir.Write("DATA/A_CH_H/P1T2.TXT",
            TableText({"  1,5 \xE4\xC1 ;", "1.5;", "-;", "0,9;", "1 000,25;", ";", "x;", "y;", "z;",
                       "\xD1\xED\xE8\xE6\xE5\xED\xE8\xE5;"}));
  Run({{.transmit = 0}, {.receive = 0}});
  // Outer blanks go and the bytes become UTF-8, but nothing is parsed as a number: "1.5" keeps its
  // point, "1 000,25" its inner blank, and an empty field gives an empty text.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1,5 дБ", "1.5", "-", "0,9", "1 000,25", "", "x",
                                               "y", "z", "Снижение"}));
}

TEST_F(FrequencyResponseTest, SetsItsTenCellsInOrder) {
  WriteUniformTables();
  std::vector<Cell> order;
  // The observer sees writes by control name, so each name is matched back to its cell. Comparing
  // the list with kCells checks the order and also catches a cell set twice; writes to cells
  // outside the list are ignored.
  bench.sheet.setObserver([&](std::string_view name, const std::string&) {
    for (Cell cell : kCells)
      if (ControlName(cell) == name) order.push_back(cell);
  });
  Run({{.transmit = 0}, {.receive = 0}});
  EXPECT_EQ(order, kCells);
}

// The texts are the nine computed excesses followed by the decrease, which is copied from a table.
struct MixedCase {
  const char* name;
  std::vector<S> stations;
  std::vector<std::string> texts;
};

TEST_F(FrequencyResponseTest, MixedCaseSumsMeansAndThreeRootsOfTheDeviations) {
  WriteUniformTables();
  // Equipment 0: mean J, deviation 0,3; equipment 1: 0,8 and 0,3;
  // equipment 2: 1,25 and 0,6; equipment 3: J and 0,8.
  WriteMixedTables(PerLine("J;0,3;0,8;0,3;"), PerLine("1,25;0,6;J;0,8;"));
  const std::vector<MixedCase> cases = {
      // Receives on 1 in the middle: mixed although every section is on 0.
      {"c=(2,0,0,0)",
       {{.transmit = 0}, {.receive = 1, .transmit = 0}, {.receive = 0}},
       // 2J + 3·√(2·0,09)
       {"1,27", "3,27", "5,27", "7,27", "9,27", "11,27", "13,27", "15,27", "17,27", "m2:9:2"}},
      {"c=(2,0,1,0)",
       {{.transmit = 0},
        {.receive = 0, .transmit = 0},
        {.receive = 0, .transmit = 2},
        {.receive = 2}},
       // 2J + 1,25 + 3·√(2·0,09 + 0,36)
       {"3,45", "5,45", "7,45", "9,45", "11,45", "13,45", "15,45", "17,45", "19,45", "m2:9:3"}},
      {"c=(0,0,1,1)",
       {{.transmit = 2}, {.receive = 2, .transmit = 3}, {.receive = 3}},
       // 1,25 + J + 3·√(0,36 + 0,64)
       {"4,25", "5,25", "6,25", "7,25", "8,25", "9,25", "10,25", "11,25", "12,25", "m3:9:2"}},
      {"c=(1,1,0,0) across a group transit",
       {{.transmit = 1}, {.transit = 1}, {.receive = 0, .transmit = 1}, {.receive = 1}},
       // J + 0,8 + 3·√(0,09 + 0,09)
       {"2,07", "3,07", "4,07", "5,07", "6,07", "7,07", "8,07", "9,07", "10,07", "m2:9:2"}},
      // The second section's receive equipment is unchosen: it counts in
      // none of the four, but the decrease reads field n = 2.
      {"c=(1,0,0,0) and a section on -1",
       {{.transmit = 0}, {.receive = 0, .transmit = 1}, {.receive = -1}},
       {"0,90", "1,90", "2,90", "3,90", "4,90", "5,90", "6,90", "7,90", "8,90", "m2:9:2"}},
  };
  for (const auto& c : cases) {
    Route r;
    FillRoute(r, c.stations);
    CalculateFrequencyResponse(r.head(), bench.context);
    EXPECT_EQ(Texts(), c.texts) << c.name;
  }
  EXPECT_EQ(bench.sheet.GetText(Cell::kResponseExcess1020), "0");
  EXPECT_TRUE(bench.messages.empty());
}

TEST_F(FrequencyResponseTest, MixedValueOfTheClauseExample) {
  WriteUniformTables();
  // One section of equipment 0 (1,2 and 0,4), one of equipment 1 (0,8 and
  // 0,3): M = 2, V = 0,25, 3·0,5 + 2 = 3,5.
  WriteMixedTables(TableText({"1,2;0,4;0,8;0,3;", "0;0;0;0;", "0;0;0;0;", "0;0;0;0;", "0;0;0;0;",
                              "0;0;0;0;", "0;0;0;0;", "0;0;0;0;", "0;0;0;0;"}),
                   "");
  Run({{.transmit = 0}, {.receive = 0, .transmit = 1}, {.receive = 1}});
  EXPECT_EQ(Texts(), (std::vector<std::string>{"3,50", "0,00", "0,00", "0,00", "0,00", "0,00",
                                               "0,00", "0,00", "0,00", "m2:9:2"}));
}

TEST_F(FrequencyResponseTest, MixedValueIsRoundedToSinglePrecisionBeforeItsText) {
  WriteUniformTables();
  // 3·√(0,04²) + 0,005 is 0,12499999837... at extended precision and 0,125
  // in single precision: the text shows the single-precision value.
  WriteMixedTables(PerLine("0,005;0,04;0;0;J;"), "");
  Run({{.transmit = 0}, {.receive = 0, .transmit = 1}, {.receive = 1}});
  EXPECT_EQ(Texts()[0], "0,13");
  EXPECT_EQ(Texts()[8], "0,13");
}

TEST_F(FrequencyResponseTest, EitherSpellingReachesTheOneFileThere) {
  dir.Write("DATA/A_CH_H/P1T2.TXT", TaggedTable("2"));
  dir.Write("DATA/A_CH_H/P1T6.TXT", PerLine("J;0,3;0,8;0,3;"));
  // This mixed route asks for the lower-case names while just the upper-case files exist. P1T7 is
  // absent under both spellings, and the empty message list shows it is not looked for when no
  // section is on equipment 2 or 3.
  Run({{.transmit = 0}, {.receive = 1, .transmit = 0}, {.receive = 0}});
  EXPECT_EQ(Texts()[0], "1,27");
  EXPECT_EQ(Texts()[9], "2:9:2");
  EXPECT_TRUE(bench.messages.empty());
}

struct MissingCase {
  const char* name;
  std::vector<S> stations;
  bool withP1t6, withP1t7;
  std::string message;
  // A missing table is reported and then read as one without lines, so the first line asked for
  // fails: 0 for most cases, 9 where only the decrease table is missing.
  std::string error = "List index out of bounds (0)";
};

TEST_F(FrequencyResponseTest, MissingTableNamesItsPathAndLeavesTheCells) {
  // With an unchosen end the lower equipment is −1, which has no table, so the message quotes an
  // empty name. The two decrease cases supply p1t6 and p1t7, so the nine excesses can be worked
  // out before the failure.
  const std::vector<MissingCase> cases = {
      {"uniform",
       {{.transmit = 3}, {.receive = 1}},
       false,
       false,
       "Файл \"DATA\\A_CH_H\\P1T3.TXT\" не найден!"},
      {"uniform, no equipment",
       {{.transmit = -1}, {.receive = 1}},
       false,
       false,
       "Файл \"\" не найден!"},
      {"mixed, equipment 0",
       {{.transmit = 0}, {.receive = 1, .transmit = 0}, {.receive = 0}},
       false,
       false,
       "Файл \"data\\a_ch_h\\p1t6.txt\" не найден!"},
      {"mixed, equipment 2 and 3",
       {{.transmit = 2}, {.receive = 2, .transmit = 3}, {.receive = 3}},
       false,
       false,
       "Файл \"data\\a_ch_h\\p1t7.txt\" не найден!"},
      {"mixed, decrease with equipment 0",
       {{.transmit = 0}, {.receive = 1, .transmit = 0}, {.receive = 0}},
       true,
       true,
       "Файл \"data\\a_ch_h\\p1t2.txt\" не найден!",
       "List index out of bounds (9)"},
      {"mixed, decrease without equipment 0",
       {{.transmit = 2}, {.receive = 2, .transmit = 3}, {.receive = 3}},
       true,
       true,
       "Файл \"data\\a_ch_h\\p1t3.txt\" не найден!",
       "List index out of bounds (9)"},
  };
  for (const auto& c : cases) {
    TempDataDir empty;
    if (c.withP1t6) empty.Write("data/a_ch_h/p1t6.txt", PerLine("J;0,3;0,8;0,3;"));
    if (c.withP1t7) empty.Write("data/a_ch_h/p1t7.txt", PerLine("1,25;0,6;J;0,8;"));
    // A new directory and bench for each case keep the files and messages of one case out of the
    // next.
    Bench b(empty.root());
    SetCells(b.sheet, kCells, "before");
    Route r;
    FillRoute(r, c.stations);
    EXPECT_EQ(ErrorOf([&] { CalculateFrequencyResponse(r.head(), b.context); }), c.error) << c.name;
    EXPECT_EQ(b.messages, std::vector<std::string>{c.message}) << c.name;
    ExpectCells(b.sheet, kCells, "before");
  }
}

TEST_F(FrequencyResponseTest, FieldErrorsLeaveTheCells) {
  WriteUniformTables();
  // The mean of equipment 3 stays valid and its deviation has a point instead of a comma, so the
  // error can come from that field alone.
  WriteMixedTables(PerLine("J;0,3;0,8;0,3;"), PerLine("1,25;0,6;J;1.5;"));
  SetCells(bench.sheet, kCells, "before");
  // Four sections, three fields a line.
  Route four;
  // Four sections on equipment 1 are uniform and ask for field 4 of a table with three fields a
  // line.
  FillRoute(four, {{.transmit = 1},
                   {.receive = 1, .transmit = 1},
                   {.receive = 1, .transmit = 1},
                   {.receive = 1, .transmit = 1},
                   {.receive = 1}});
  EXPECT_EQ(ErrorOf([&] { CalculateFrequencyResponse(four.head(), bench.context); }),
            "Range check error");
  ExpectCells(bench.sheet, kCells, "before");
  // A deviation written with a point.
  Route mixed;
  FillRoute(mixed, {{.transmit = 2}, {.receive = 2, .transmit = 3}, {.receive = 3}});
  EXPECT_EQ(ErrorOf([&] { CalculateFrequencyResponse(mixed.head(), bench.context); }),
            "'1.5' is not a valid floating point value");
  ExpectCells(bench.sheet, kCells, "before");
  // Unlike a missing file, a bad field or number raises an error without any message.
  EXPECT_TRUE(bench.messages.empty());
}

}  // namespace
}  // namespace tch::test
