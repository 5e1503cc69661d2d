#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "norms/result_cells.h"

namespace tch {

// The texts of the result cells of the results window, addressed by `Cell`
// (or by a control name checked while compiling, see CellName). Result cells
// are empty at creation; the fixed cells show "0" and are never set. Texts
// are UTF-8.
//
// Setting a fixed cell is a programming error: it aborts with a message.
class ResultSheet {
 public:
  // Told the control name of the cell set and its new text.
  using Observer = std::function<void(std::string_view cell, const std::string& text)>;

  ResultSheet();

  void SetText(CellName cell, std::string text);
  const std::string& GetText(CellName cell) const;

  // Called after every SetText (the window shows the new text).
  void setObserver(Observer observer) { observer_ = std::move(observer); }

  // Whether a control name is that of a result cell (not a fixed cell, a
  // header or anything else).
  static bool IsResultCell(std::string_view controlName);

 private:
  std::array<std::string, kCellCount> texts_;
  Observer observer_;
};

}  // namespace tch
