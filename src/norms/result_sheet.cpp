/*
 * Keeps one text per catalogue cell in an array indexed by the cell's id; setting a cell stores
 * the text first and then hands the stored string to the observer, if one is set.
 */
#include "norms/result_sheet.h"

#include <cstdio>
#include <cstdlib>

namespace tch {
namespace {

[[noreturn]] void Misuse(const char* what, std::string_view cell) {
  // The length is passed explicitly because a string_view need not end in a null character.
  std::fprintf(stderr, "ResultSheet: %s \"%.*s\"\n", what, static_cast<int>(cell.size()),
               cell.data());
  std::abort();
}

std::size_t IndexOf(Cell cell) { return static_cast<std::size_t>(cell); }

}  // namespace

ResultSheet::ResultSheet() {
  // Fixed texts are written straight into the array, since SetText aborts on these cells.
  for (Cell cell : FixedCells()) texts_[IndexOf(cell)] = Info(cell).fixedText;
}

void ResultSheet::SetText(CellName cell, std::string text) {
  if (IsFixedCell(cell)) Misuse("fixed cell cannot be set:", ControlName(cell));
  std::string& stored = texts_[IndexOf(cell)];
  stored = std::move(text);
  if (observer_) observer_(ControlName(cell), stored);
}

const std::string& ResultSheet::GetText(CellName cell) const { return texts_[IndexOf(cell)]; }

bool ResultSheet::IsResultCell(std::string_view controlName) {
  const std::optional<Cell> cell = FindCell(controlName);
  return cell && !IsFixedCell(*cell);
}

}  // namespace tch
