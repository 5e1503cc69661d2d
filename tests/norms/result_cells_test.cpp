// The catalogue of clauses and result cells against the results window's own
// texts and layout, written out here.

#include "norms/result_cells.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tch {
namespace {

// One expected catalogue entry. Its fields are compared one by one with those of ClauseInfo, so a
// change to the catalogue has to be repeated here by hand.
struct ClauseCase {
  Clause clause;
  const char* number;
  const char* labelName;
  const char* label;
  Tab tab;
  Unit unit;
  LimitSense sense;
  std::vector<std::string> cells;  // display order
};

// Row i is compared with Clauses()[i], so the order is checked along with the content. A clause
// added, dropped or moved in the catalogue needs the same change in this list.
TEST(ResultCells, EveryClauseHasItsLabelTabUnitSenseAndCells) {
  using enum Tab;
  using enum Unit;
  using enum LimitSense;
  // The rows follow the tabs and not the clause numbers, which is why 3.8 stands before 2.5. In
  // clauses 2.4 and 3.8 the cells run along the excess row first and the decrease row after it.
  // Fixed cells are listed too: StaticText18, the fourth of clause 2.4, is one.
  const ClauseCase cases[] = {
      {Clause::k2_4,
       "2.4",
       "Label16",
       "2.4  Частотная характеристика остаточного затухания",
       kFrequencyResponseAndGroupDelay,
       kDecibel,
       kNotMore,
       {"StaticText1", "StaticText2", "StaticText3", "StaticText18", "StaticText4", "StaticText5",
        "StaticText6", "StaticText7", "StaticText8", "StaticText9", "StaticText10"}},
      {Clause::k3_8,
       "3.8",
       "Label17",
       "3.8  ГВП",
       kFrequencyResponseAndGroupDelay,
       kMillisecond,
       kNotMore,
       {"StaticText40", "StaticText41", "StaticText42", "StaticText43", "StaticText44",
        "StaticText45", "StaticText47", "StaticText48", "StaticText49", "StaticText50",
        "StaticText51", "StaticText52", "StaticText53", "StaticText54", "StaticText55",
        "StaticText56", "StaticText46", "StaticText58", "StaticText59", "StaticText74",
        "StaticText75", "StaticText76", "StaticText77", "StaticText78", "StaticText79",
        "StaticText80", "StaticText81", "StaticText82", "StaticText83", "StaticText84",
        "StaticText85", "StaticText86"}},
      {Clause::k2_5,
       "2.5",
       "Label1",
       "2.5  Среднеминутное значение псофометрической мощности шума, пВтОп",
       kMainCharacteristics,
       kPicowattPsophometric,
       kNotMore,
       {"StaticText60"}},
      {Clause::k2_6,
       "2.6",
       "Label2",
       "2.6  Превышение уровеня псофометрической мощности шума при \"разовых\" измерениях",
       kMainCharacteristics,
       kNone,
       kTimes,
       {"StaticText61"}},
      {Clause::k2_7,
       "2.7",
       "Label3",
       "2.7  Защищенность от внятных переходных влияний между прямым и  обратным направлениями "
       "передачи, дБ",
       kMainCharacteristics,
       kDecibel,
       kNotLess,
       {"StaticText62"}},
      {Clause::k2_9,
       "2.9",
       "Label4",
       "2.9  Защищенность сигнала от псофометрической мощности сопровождающих помех, дБ",
       kMainCharacteristics,
       kDecibel,
       kNotLess,
       {"StaticText63"}},
      {Clause::k3_2,
       "3.2",
       "Label5",
       "3.2  Уровень среднеминутной невзвешенной мощности шума, пВтО",
       kAdditionalCharacteristics,
       kPicowatt,
       kNotMore,
       {"StaticText64"}},
      {Clause::k3_3,
       "3.3",
       "Label6",
       "3.3  Превышение при \"разовых\" измерениях",
       kAdditionalCharacteristics,
       kNone,
       kTimes,
       {"StaticText65"}},
      {Clause::k3_4,
       "3.4",
       "Label7",
       "3.4  АХ (только  для каналов ТТ)",
       kAdditionalCharacteristics,
       kNone,
       kNotMore,
       {"StaticText66"}},
      {Clause::k3_5,
       "3.5",
       "Label8",
       "3.5  Коэффициенты нелинейных искажений (только для каналов ТТ)",
       kAdditionalCharacteristics,
       kPercent,
       kNotMore,
       {"StaticText67", "StaticText68", "StaticText69"}},
      {Clause::k3_6,
       "3.6",
       "Label12",
       "3.6  Защищенность от продуктов паразитной модуляции, дБ",
       kAdditionalCharacteristics,
       kDecibel,
       kNotLess,
       {"StaticText70", "StaticText87"}},
      {Clause::k3_7,
       "3.7",
       "Label13",
       "3.7  Измерение частоты, Гц",
       kAdditionalCharacteristics,
       kHertz,
       kNotMore,
       {"StaticText71"}},
      {Clause::k3_10,
       "3.10",
       "Label14",
       "3.10  ИП, КП (СА, СФ) для сеансов с превышением, %",
       kAdditionalCharacteristics,
       kPercent,
       kNotMore,
       {"StaticText72"}},
      {Clause::k3_14,
       "3.14",
       "Label15",
       "3.14  Дрожание фазы",
       kAdditionalCharacteristics,
       kDegree,
       kNotMore,
       {"StaticText73"}},
  };
  // An ASSERT, since the loop indexes Clauses() by the length of the local list and would run past
  // the end of a shorter catalogue.
  ASSERT_EQ(Clauses().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const ClauseCase& c = cases[i];
    const ClauseInfo& info = Clauses()[i];
    SCOPED_TRACE(c.number);
    EXPECT_EQ(info.id, c.clause);
    // Compares addresses, not contents: Info must hand out the catalogue's own entry, and a copy
    // with equal fields would fail.
    EXPECT_EQ(&Info(c.clause), &info);
    EXPECT_EQ(info.number, c.number);
    EXPECT_EQ(info.label.name, c.labelName);
    EXPECT_EQ(info.label.text, c.label);
    // Ties the separate number field to the label. The two spaces close the number, so that 3.1
    // could not pass for the start of 3.10.
    EXPECT_TRUE(info.label.text.starts_with(std::string(c.number) + "  "));
    EXPECT_EQ(info.tab, c.tab);
    EXPECT_EQ(info.unit, c.unit);
    EXPECT_EQ(info.sense, c.sense);
    // Compared as a sequence, so the order counts. It is not numeric: StaticText18 comes between 3
    // and 4, and StaticText46 after 56.
    std::vector<std::string> names;
    for (Cell cell : info.cells) names.emplace_back(ControlName(cell));
    EXPECT_EQ(names, c.cells);
  }
}

TEST(ResultCells, TabsHeadersAndCaptionsHaveTheWindowsTexts) {
  // Stops the test if a tab is missing, because Tabs()[2] is read below.
  ASSERT_EQ(Tabs().size(), 3u);
  EXPECT_EQ(Tabs()[0].caption, "АЧХ и ГВП");
  EXPECT_EQ(Tabs()[1].caption, "Основные  характеристики  канала");
  EXPECT_EQ(Tabs()[2].caption, "Дополнительные  характеристики  канала");
  EXPECT_EQ(Tabs()[2].name, "TabSheet3");
  // Columns are counted from zero: columns[3] below is the fourth frequency of the response table,
  // columns[8] the ninth of the delay table.
  const FrequencyTable& response = catalogue::kFrequencyResponseTable;
  const FrequencyTable& delay = catalogue::kGroupDelayTable;
  EXPECT_EQ(response.decreaseHeader.text, "Cнижение, дБ");
  EXPECT_EQ(delay.decreaseHeader.text, "Cнижение, мс");
  // The first letter of both is the Latin capital C.
  EXPECT_EQ(response.decreaseHeader.text[0], 'C');
  // One byte is enough to tell the letters apart: the Latin C is a single byte in UTF-8, while the
  // Cyrillic letter of the same shape takes two and begins with another value.
  EXPECT_EQ(delay.decreaseHeader.text[0], 'C');
  EXPECT_EQ(delay.excessHeader.name, "StaticText39");
  EXPECT_EQ(response.columns[3].header.name, "StaticText17");
  EXPECT_EQ(response.columns[3].header.text, "1020");
  EXPECT_EQ(delay.columns[8].header.text, "1900");
  EXPECT_EQ(Info(Cell::kDistortionProduct).caption, "по продукту 2 f1 - f2");
  EXPECT_EQ(Info(Cell::kDistortionProduct).captionName, "Label11");
}

// Lookups go both ways, from cell to name and back, and also from clause, row and frequency to
// cell. A lookup that finds nothing gives nullopt and raises no error.
TEST(ResultCells, NamesAndFrequenciesFindTheirCells) {
  std::set<std::string_view> names;
  for (Cell cell : ResultCells()) {
    EXPECT_FALSE(IsFixedCell(cell)) << ControlName(cell);
    EXPECT_EQ(FindCell(ControlName(cell)), cell);
    // The set drops repeats, so the size check after the loops fails if two result cells share a
    // name.
    names.insert(ControlName(cell));
  }
  // Fixed cells are found by name just like result cells, but they carry their text in the
  // catalogue and stay out of the name count.
  for (Cell cell : FixedCells()) {
    EXPECT_EQ(Info(cell).fixedText, "0");
    EXPECT_EQ(FindCell(ControlName(cell)), cell);
  }
  EXPECT_EQ(names.size(), kResultCellCount);
  EXPECT_EQ(FindCell("StaticText19"), std::nullopt);  // a row header
  EXPECT_EQ(FindCell("Label1"), std::nullopt);
  EXPECT_EQ(FindCell(""), std::nullopt);
  EXPECT_EQ(CellAt(Clause::k2_4, CellRow::kExcess, 1020), Cell::kResponseExcess1020);
  // Clause 2.4 has one decrease cell for the whole row, filed under frequency 0, so asking for it
  // at 300 Hz finds nothing.
  EXPECT_EQ(CellAt(Clause::k2_4, CellRow::kDecrease, 0), Cell::kResponseDecrease);
  EXPECT_EQ(CellAt(Clause::k2_4, CellRow::kDecrease, 300), std::nullopt);
  // The lookup is dereferenced unchecked, so 400 and 2200 have to be columns of the clause 3.8
  // table.
  EXPECT_EQ(ControlName(*CellAt(Clause::k3_8, CellRow::kDecrease, 400)), "StaticText58");
  EXPECT_EQ(ControlName(*CellAt(Clause::k3_8, CellRow::kExcess, 2200)), "StaticText50");
  EXPECT_EQ(Info(Cell::kDelayDecrease600).frequencyHz, 600);
  EXPECT_EQ(Info(Cell::kDelayDecrease600).row, CellRow::kDecrease);
  // A name met in code is looked up while compiling.
  constexpr CellName named = "StaticText87";
  static_assert(named.cell() == Cell::kParasiticModulationSecond);
  // The excess row of clause 3.8 has 16 columns, of which 15 are results. StaticText50, the 2200
  // Hz cell, is at index 9 of the full row and moves to 8 here.
  constexpr auto excess = ResultRow<15>(Clause::k3_8, CellRow::kExcess);
  static_assert(excess[8] == Cell::kDelayExcess2200);  // 1900 Hz left out
}

}  // namespace
}  // namespace tch
