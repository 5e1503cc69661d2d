#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_sheet.h"
#include "text/error.h"

namespace tch::test {

// The text of a norm table: the lines joined by CR LF.
inline std::string TableText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The message of the tch::Error that `run` raises, or "(no error)".
inline std::string ErrorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

// The cell of a control name held in a test's table; a name that no cell of
// the catalogue has ends the test program with the name.
inline Cell CellOf(std::string_view controlName) {
  const std::optional<Cell> cell = FindCell(controlName);
  if (!cell) {
    ADD_FAILURE() << "no cell is named " << controlName;
    std::abort();
  }
  return *cell;
}

inline void SetCells(ResultSheet& sheet, const std::vector<std::string_view>& cells,
                     const std::string& text) {
  for (auto cell : cells) sheet.SetText(CellOf(cell), text);
}

inline void ExpectCells(const ResultSheet& sheet, const std::vector<std::string_view>& cells,
                        const std::string& text) {
  for (auto cell : cells) EXPECT_EQ(sheet.GetText(CellOf(cell)), text) << cell;
}

inline std::vector<std::string> CellTexts(const ResultSheet& sheet,
                                          const std::vector<std::string_view>& cells) {
  std::vector<std::string> texts;
  for (auto cell : cells) texts.push_back(sheet.GetText(CellOf(cell)));
  return texts;
}

}  // namespace tch::test
