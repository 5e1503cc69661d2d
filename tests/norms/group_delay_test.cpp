// Clause 3.8: the group delay time variation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norms/calculator_test_support.h"
#include "norms/calculators.h"
#include "support/fixtures.h"

namespace tch::test {
namespace {

// Element j takes its value from line j of a table, so the order matters to each expected row. The
// two 1900 cells are left out because they show a plain "0" and are checked on their own.
const std::vector<Cell> kExcess = {
    Cell::kDelayExcess300,  Cell::kDelayExcess400,  Cell::kDelayExcess500,  Cell::kDelayExcess600,
    Cell::kDelayExcess800,  Cell::kDelayExcess1000, Cell::kDelayExcess1400, Cell::kDelayExcess1600,
    Cell::kDelayExcess2200, Cell::kDelayExcess2400, Cell::kDelayExcess2800, Cell::kDelayExcess3000,
    Cell::kDelayExcess3200, Cell::kDelayExcess3300, Cell::kDelayExcess3400};
// Keeps the column order of kExcess: the mixed tests compare both rows with one list of expected
// texts.
const std::vector<Cell> kDecrease = {
    Cell::kDelayDecrease300,  Cell::kDelayDecrease400,  Cell::kDelayDecrease500,
    Cell::kDelayDecrease600,  Cell::kDelayDecrease800,  Cell::kDelayDecrease1000,
    Cell::kDelayDecrease1400, Cell::kDelayDecrease1600, Cell::kDelayDecrease2200,
    Cell::kDelayDecrease2400, Cell::kDelayDecrease2800, Cell::kDelayDecrease3000,
    Cell::kDelayDecrease3200, Cell::kDelayDecrease3300, Cell::kDelayDecrease3400};

std::vector<Cell> AllCells() {
  std::vector<Cell> cells = kExcess;
  cells.insert(cells.end(), kDecrease.begin(), kDecrease.end());
  return cells;
}

std::string Tag(const std::string& tag, int line, int field) {
  return tag + ":" + std::to_string(line) + ":" + std::to_string(field);
}

// Sixteen lines whose field k reads "<tag>:<line>:<k>", three fields a line.
std::string TaggedTable(const std::string& tag) {
  std::vector<std::string> lines;
  for (int i = 0; i < 16; ++i) {
    std::string line;
    for (int k = 1; k <= 3; ++k) line += Tag(tag, i, k) + ";";
    lines.push_back(line);
  }
  return TableText(lines);
}

// Fifteen lines from `pattern`, "J" replaced by the line number; `first`, when
// given, replaces line 0 and `last` line 14.
std::string PerColumn(const std::string& pattern, const std::string& first = "",
                      const std::string& last = "") {
  std::vector<std::string> lines;
  for (int j = 0; j < 15; ++j) {
    std::string line = pattern;
    // Only the first J is replaced. The pattern must hold one: otherwise find() returns npos and
    // replace() throws std::out_of_range.
    line.replace(line.find('J'), 1, std::to_string(j));
    lines.push_back(line);
  }
  if (!first.empty()) lines.front() = first;
  if (!last.empty()) lines.back() = last;
  return TableText(lines);
}

class GroupDelayTest : public ::testing::Test {
 protected:
  GroupDelayTest() {
    // Uniform tables under their spelling and other texts under the mixed
    // case's spelling; the mixed tables are written by each test, with
    // texts that are no numbers under the uniform spelling.
    for (int t = 8; t <= 11; ++t) {
      dir.Write("DATA/G_V_P/P1T" + std::to_string(t) + ".TXT", TaggedTable(std::to_string(t)));
      // The "m" makes a wrong choice visible: a uniform route that read this spelling would show
      // "m10:0:1" instead of "10:0:1".
      dir.Write("data/G_V_P/p1t" + std::to_string(t) + ".txt",
                TaggedTable("m" + std::to_string(t)));
    }
    // The mixed case takes its means and deviations from the first four fields, so a run that
    // picked this spelling would stop at "bad". The J stands in a fifth field only because
    // PerColumn needs one.
    dir.Write("DATA/G_V_P/P1T12.TXT", PerColumn("bad;bad;bad;bad;J;"));
    dir.Write("DATA/G_V_P/P1T13.TXT", PerColumn("bad;bad;bad;bad;J;"));
  }
  // Successive calls share one bench: a later run overwrites the cells while messages pile up, so
  // a single check for no messages after a loop covers all its runs.
  void Run(const std::vector<S>& stations) {
    Route route;
    FillRoute(route, stations);
    CalculateGroupDelay(route.head(), bench.context);
  }
  std::vector<std::string> Excess() const { return CellTexts(bench.sheet, kExcess); }
  std::vector<std::string> Decrease() const { return CellTexts(bench.sheet, kDecrease); }

  // Must be declared before bench, whose initializer takes the root of this directory; members are
  // built in declaration order.
  TempDataDir dir;
  Bench bench{dir.root()};
};

struct UniformCase {
  const char* name;
  std::vector<S> stations;
  std::string table;
  // The number of simple sections on the route, which selects the field of each table line.
  int field;
};

// When all simple sections have the same equipment, the cells get the table's texts unconverted,
// which is why tags that are no numbers can pass. A section's equipment is the lower of the
// transmit value at its start and the receive value at its end, and the table number is 8 plus
// that: transmit 2 and receive 3 give P1T10. Values at a transit between the two ends are ignored.
TEST_F(GroupDelayTest, UniformRowsAreTheTableTexts) {
  const std::vector<UniformCase> cases = {
      {"one section, lower end", {{.transmit = 2}, {.receive = 3}}, "10", 1},
      {"one section, lower end is the last", {{.transmit = 3}, {.receive = 0}}, "8", 1},
      {"no ТЧ point between",
       {{.transmit = 3}, {.transit = 4, .receive = 0}, {.receive = 3}},
       "11",
       1},
      {"three sections on 1",
       {{.transmit = 1},
        {.receive = 1, .transmit = 1},
        {.transit = 2},
        {.receive = 1, .transmit = 1},
        {.receive = 1}},
       "9",
       3},
  };
  for (const auto& c : cases) {
    Run(c.stations);
    std::vector<std::string> excess;
    for (int j = 0; j < 15; ++j) excess.push_back(Tag(c.table, j, c.field));
    EXPECT_EQ(Excess(), excess) << c.name;
    // Unlike the excess row, all fifteen decrease cells repeat one text, that of the table's last
    // line.
    EXPECT_EQ(Decrease(), std::vector<std::string>(15, Tag(c.table, 15, c.field))) << c.name;
  }
  EXPECT_EQ(bench.sheet.GetText(Cell::kDelayExcess1900), "0");
  EXPECT_EQ(bench.sheet.GetText(Cell::kDelayDecrease1900), "0");
  EXPECT_TRUE(bench.messages.empty());
}

TEST_F(GroupDelayTest, MixedValueKeepsExtendedPrecisionUpToItsText) {
  // Column 0: 3·√(0,04²) + 0,005 = 0,12499999837... (0,125 in single
  // precision); columns 1..13: J + 1 + 3·√(0,09 + 0,16); column 14 groups
  // its thousands.
  dir.Write("data/G_V_P/p1t12.txt",
            PerColumn("J;0,3;1;0,4;", "0,005;0,04;0;0;", "1000;0,3;1;0,4;"));
  // One section on equipment 0 and one on 1, so each mean and each squared deviation of p1t12
  // enters once. Column 1 gives 1 + 1 + 3·√0,25 = 3,50.
  Run({{.transmit = 0}, {.receive = 0, .transmit = 1}, {.receive = 1}});
  std::vector<std::string> expected = {"0,12"};
  for (int j = 1; j <= 13; ++j) expected.push_back(std::to_string(j + 2) + ",50");
  expected.push_back(
      "1\xC2\xA0"
      "002,50");
  EXPECT_EQ(Excess(), expected);
  // The mixed case has no separate line for the decreases: both rows show the same values.
  EXPECT_EQ(Decrease(), expected);
  EXPECT_TRUE(bench.messages.empty());
}

TEST_F(GroupDelayTest, MixedCountsWeighTheSectionsOfEachEquipment) {
  dir.Write("data/G_V_P/p1t12.txt", PerColumn("J;0,3;1;0,4;"));
  dir.Write("data/G_V_P/p1t13.txt", PerColumn("1,25;0,6;J;0,8;"));
  // c = (2, 0, 1, 0): 2J + 1,25 + 3·√(2·0,09 + 0,36).
  Run({{.transmit = 0},
       {.receive = 0, .transmit = 0},
       {.receive = 0, .transmit = 2},
       {.receive = 2}});
  std::vector<std::string> expected;
  // 3·√0,54 is about 2,2045, so column 0 is 1,25 + 2,2045 = 3,45 and each further column adds 2,
  // the mean of equipment 0 being taken twice.
  for (int j = 0; j < 15; ++j) expected.push_back(std::to_string(2 * j + 3) + ",45");
  EXPECT_EQ(Excess(), expected);
  EXPECT_EQ(Decrease(), expected);
}

TEST_F(GroupDelayTest, MixedReadsOnlyTheTablesOfTheEquipmentPresent) {
  // A directory of its own is needed, since the fixture's already holds a table 12. Here an
  // attempt to open that table would leave a message and fail the last check.
  TempDataDir only13;
  only13.Write("data/G_V_P/p1t13.txt", PerColumn("1,25;0,6;J;0,8;"));
  Bench b(only13.root());
  Route route;
  // Sections on 3 and on 2: c = (0, 0, 1, 1), 1,25 + J + 3·√(0,36 + 0,64).
  FillRoute(route, {{.transmit = 3}, {.receive = 3, .transmit = 2}, {.receive = 3}});
  CalculateGroupDelay(route.head(), b.context);
  std::vector<std::string> expected;
  for (int j = 0; j < 15; ++j) expected.push_back(std::to_string(j + 4) + ",25");
  EXPECT_EQ(CellTexts(b.sheet, kExcess), expected);
  EXPECT_EQ(CellTexts(b.sheet, kDecrease), expected);
  EXPECT_TRUE(b.messages.empty());
}

TEST_F(GroupDelayTest, SetsTheExcessRowThenTheDecreaseRow) {
  std::vector<Cell> order;
  // The observer also hears of cells outside the two rows, such as the 1900 pair; the loop keeps
  // only the thirty under test. A cell set twice would appear twice and break the comparison.
  bench.sheet.setObserver([&](std::string_view name, const std::string&) {
    for (Cell cell : AllCells())
      if (ControlName(cell) == name) order.push_back(cell);
  });
  Run({{.transmit = 2}, {.receive = 2}});
  EXPECT_EQ(order, AllCells());
}

struct FailureCase {
  const char* name;
  std::vector<S> stations;
  std::string message;  // of the table that is not found, if any
  std::string error;
};

TEST_F(GroupDelayTest, FailuresLeaveAllThirtyCells) {
  const std::vector<FailureCase> cases = {
      {"uniform, first station without equipment",
       {{.transmit = -1}, {.receive = 2}},
       "Файл \"\" не найден!",
       "List index out of bounds (0)"},
      {"uniform",
       {{.transmit = 1}, {.receive = 1}},
       "Файл \"DATA\\G_V_P\\P1T9.TXT\" не найден!",
       "List index out of bounds (0)"},
      {"mixed, equipment 0 and 1",
       {{.transmit = 0}, {.receive = 0, .transmit = 1}, {.receive = 1}},
       "Файл \"data\\G_V_P\\p1t12.txt\" не найден!",
       "List index out of bounds (0)"},
      {"mixed, equipment 2 and 3",
       {{.transmit = 3}, {.receive = 3, .transmit = 2}, {.receive = 3}},
       "Файл \"data\\G_V_P\\p1t13.txt\" не найден!",
       "List index out of bounds (0)"},
  };
  for (const auto& c : cases) {
    // With no tables at all, the one expected message names the first table the calculator asks
    // for.
    TempDataDir empty;
    Bench b(empty.root());
    SetCells(b.sheet, AllCells(), "before");
    Route route;
    FillRoute(route, c.stations);
    EXPECT_EQ(ErrorOf([&] { CalculateGroupDelay(route.head(), b.context); }), c.error) << c.name;
    EXPECT_EQ(b.messages, std::vector<std::string>{c.message}) << c.name;
    ExpectCells(b.sheet, AllCells(), "before");
  }

  // A deviation written with a point, in the last column.
  dir.Write("data/G_V_P/p1t12.txt", PerColumn("J;0,3;1;0,4;", "", "1;1.5;1;1;"));
  // Columns 0 to 13 are valid here and only column 14 fails, so untouched cells prove that all the
  // values are worked out before the first cell is set.
  SetCells(bench.sheet, AllCells(), "before");
  Route route;
  FillRoute(route, {{.transmit = 0}, {.receive = 0, .transmit = 1}, {.receive = 1}});
  EXPECT_EQ(ErrorOf([&] { CalculateGroupDelay(route.head(), bench.context); }),
            "'1.5' is not a valid floating point value");
  ExpectCells(bench.sheet, AllCells(), "before");
}

}  // namespace
}  // namespace tch::test
