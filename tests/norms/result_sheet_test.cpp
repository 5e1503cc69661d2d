#include "norms/result_sheet.h"

#include <gtest/gtest.h>

#include <set>

namespace tch {
namespace {

TEST(ResultSheet, StartsWithEmptyResultCellsAndFixedZeros) {
  ResultSheet sheet;
  const auto cells = ResultCells();
  EXPECT_EQ(cells.size(), 55u);
  std::set<std::string_view> names;
  for (Cell cell : cells) names.insert(ControlName(cell));
  EXPECT_EQ(names.size(), 55u);
  for (Cell cell : cells) EXPECT_EQ(sheet.GetText(cell), "") << ControlName(cell);
  for (Cell cell : FixedCells()) EXPECT_EQ(sheet.GetText(cell), "0");
  EXPECT_TRUE(ResultSheet::IsResultCell("StaticText87"));
  EXPECT_FALSE(ResultSheet::IsResultCell("StaticText18"));
  EXPECT_FALSE(ResultSheet::IsResultCell("StaticText57"));  // a row header
}

TEST(ResultSheet, SetReplacesTheWholeTextAndTellsTheObserver) {
  ResultSheet sheet;
  std::vector<std::string> seen;
  sheet.setObserver([&](std::string_view cell, const std::string& text) {
    seen.push_back(std::string(cell) + "=" + text);
  });
  sheet.SetText("StaticText60", "1 000,00");
  sheet.SetText("StaticText60", "5");
  EXPECT_EQ(sheet.GetText("StaticText60"), "5");
  EXPECT_EQ(seen, (std::vector<std::string>{"StaticText60=1 000,00", "StaticText60=5"}));
}

// An unknown control name written in code does not compile (see
// misspelt_cell.cpp); met at run time, by name, it is no cell at all.
TEST(ResultSheetDeathTest, UnknownOrFixedCellsAreProgrammingErrors) {
  ResultSheet sheet;
  EXPECT_EQ(FindCell("StaticText999"), std::nullopt);
  EXPECT_EQ(FindCell("StaticText57"), std::nullopt);  // a row header
  EXPECT_EQ(FindCell("StaticText18"), Cell::kResponseExcess1020);
  EXPECT_DEATH(sheet.SetText("StaticText18", "1"), "fixed cell");
}

}  // namespace
}  // namespace tch
