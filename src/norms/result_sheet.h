#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tch {

// The result cells of the results window, addressed by control name. Result
// cells are empty at creation; the fixed cells StaticText18, StaticText49 and
// StaticText79 show "0" and are never set. Texts are UTF-8.
//
// An unknown cell name, or setting a fixed cell, is a programming error: it
// aborts with a message.
class ResultSheet {
 public:
  using Observer = std::function<void(std::string_view cell, const std::string& text)>;

  ResultSheet();

  void SetText(std::string_view cell, std::string text);
  const std::string& GetText(std::string_view cell) const;

  // Called after every SetText (the window shows the new text).
  void setObserver(Observer observer) { observer_ = std::move(observer); }

  // The names of the result cells, in the order of the clauses: 2.4, 3.8
  // (excess row, then decrease row), 2.5 .. 3.14 as StaticText60..73, 87.
  static std::span<const std::string_view> ResultCellNames();
  // The fixed cells, which always show "0".
  static std::span<const std::string_view> FixedCellNames();
  static bool IsResultCell(std::string_view cell);

 private:
  static constexpr std::size_t kCells = 58;  // 55 result cells + 3 fixed
  std::size_t IndexOf(std::string_view cell) const;

  std::array<std::string, kCells> texts_;
  Observer observer_;
};

}  // namespace tch
