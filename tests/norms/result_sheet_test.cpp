#include "norms/result_sheet.h"

#include <gtest/gtest.h>

#include <set>

namespace tch {
namespace {

TEST(ResultSheet, StartsWithEmptyResultCellsAndFixedZeros) {
  ResultSheet sheet;
  const auto names = ResultSheet::ResultCellNames();
  EXPECT_EQ(names.size(), 55u);
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 55u);
  for (auto name : names) EXPECT_EQ(sheet.GetText(name), "") << name;
  for (auto name : ResultSheet::FixedCellNames()) EXPECT_EQ(sheet.GetText(name), "0");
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

TEST(ResultSheetDeathTest, UnknownOrFixedCellsAreProgrammingErrors) {
  ResultSheet sheet;
  EXPECT_DEATH(sheet.GetText("StaticText999"), "unknown cell");
  EXPECT_DEATH(sheet.SetText("StaticText18", "1"), "fixed cell");
}

}  // namespace
}  // namespace tch
