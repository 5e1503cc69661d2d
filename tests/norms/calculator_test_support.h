#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_sheet.h"
#include "support/fixtures.h"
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

inline void SetCells(ResultSheet& sheet, const std::vector<Cell>& cells, const std::string& text) {
  for (Cell cell : cells) sheet.SetText(cell, text);
}

inline void ExpectCells(const ResultSheet& sheet, const std::vector<Cell>& cells,
                        const std::string& text) {
  for (Cell cell : cells) EXPECT_EQ(sheet.GetText(cell), text) << testing::PrintToString(cell);
}

inline std::vector<std::string> CellTexts(const ResultSheet& sheet,
                                          const std::vector<Cell>& cells) {
  std::vector<std::string> texts;
  for (Cell cell : cells) texts.push_back(sheet.GetText(cell));
  return texts;
}

}  // namespace tch::test
