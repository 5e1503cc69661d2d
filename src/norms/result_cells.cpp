#include "norms/result_cells.h"

namespace tch {
namespace {

using catalogue::kCells;
using catalogue::kClauses;

// The catalogue is indexed by Cell, with the result cells before the fixed ones.
consteval bool CellsInIdOrder() {
  for (std::size_t i = 0; i < kCells.size(); ++i) {
    if (static_cast<std::size_t>(kCells[i].id) != i) return false;
    if ((i < kResultCellCount) != kCells[i].fixedText.empty()) return false;
  }
  return true;
}
static_assert(CellsInIdOrder());

// Every clause in Clause order, and every cell listed once, by its own clause.
consteval bool ClausesHoldEveryCellOnce() {
  std::array<int, kCellCount> seen{};
  for (std::size_t k = 0; k < kClauses.size(); ++k) {
    if (static_cast<std::size_t>(kClauses[k].id) != k) return false;
    for (Cell cell : kClauses[k].cells) {
      if (Info(cell).clause != kClauses[k].id) return false;
      ++seen[static_cast<std::size_t>(cell)];
    }
  }
  for (int n : seen)
    if (n != 1) return false;
  return true;
}
static_assert(ClausesHoldEveryCellOnce());

// Control names are unique.
consteval bool NamesUnique() {
  for (std::size_t i = 0; i < kCells.size(); ++i)
    for (std::size_t j = i + 1; j < kCells.size(); ++j)
      if (kCells[i].name == kCells[j].name) return false;
  return true;
}
static_assert(NamesUnique());

// Every column of a frequency table has its excess cell, and in clause 3.8 its
// decrease cell, at its frequency.
consteval bool ColumnsHaveTheirCells(const FrequencyTable& table, bool decreasePerColumn) {
  for (const FrequencyColumn& column : table.columns) {
    if (!CellAt(table.clause, CellRow::kExcess, column.hz)) return false;
    if (decreasePerColumn && !CellAt(table.clause, CellRow::kDecrease, column.hz)) return false;
  }
  return true;
}
static_assert(ColumnsHaveTheirCells(catalogue::kFrequencyResponseTable, false));
static_assert(ColumnsHaveTheirCells(catalogue::kGroupDelayTable, true));
static_assert(CellAt(Clause::k2_4, CellRow::kDecrease, 0) == Cell::kResponseDecrease);

constexpr std::array<Cell, kCellCount> AllCells() {
  std::array<Cell, kCellCount> cells{};
  for (std::size_t i = 0; i < kCellCount; ++i) cells[i] = kCells[i].id;
  return cells;
}
constexpr std::array<Cell, kCellCount> kAllCells = AllCells();

}  // namespace

std::span<const Cell> ResultCells() {
  return std::span<const Cell>(kAllCells).first(kResultCellCount);
}

std::span<const Cell> FixedCells() {
  return std::span<const Cell>(kAllCells).last(kFixedCellCount);
}

std::span<const ClauseInfo> Clauses() { return kClauses; }

std::span<const TabInfo> Tabs() { return catalogue::kTabs; }

}  // namespace tch
