#include "norms/result_sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tch {
namespace {

// Result cells by clause.
constexpr std::string_view kResultCells[] = {
    // 2.4: excess at 300 .. 3400 Hz (1020 Hz is fixed), decrease over the band
    "StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5",
    "StaticText6", "StaticText7", "StaticText8", "StaticText9", "StaticText10",
    // 3.8: excess row, 300 .. 3400 Hz without 1900 Hz
    "StaticText40", "StaticText41", "StaticText42", "StaticText43",
    "StaticText44", "StaticText45", "StaticText47", "StaticText48",
    "StaticText50", "StaticText51", "StaticText52", "StaticText53",
    "StaticText54", "StaticText55", "StaticText56",
    // 3.8: decrease row
    "StaticText46", "StaticText58", "StaticText59", "StaticText74",
    "StaticText75", "StaticText76", "StaticText77", "StaticText78",
    "StaticText80", "StaticText81", "StaticText82", "StaticText83",
    "StaticText84", "StaticText85", "StaticText86",
    // 2.5, 2.6, 2.7, 2.9, 3.2, 3.3, 3.4, 3.5 (three), 3.6 (first), 3.7, 3.10,
    // 3.14, 3.6 (second)
    "StaticText60", "StaticText61", "StaticText62", "StaticText63",
    "StaticText64", "StaticText65", "StaticText66", "StaticText67",
    "StaticText68", "StaticText69", "StaticText70", "StaticText71",
    "StaticText72", "StaticText73", "StaticText87"};

constexpr std::string_view kFixedCells[] = {"StaticText18", "StaticText49",
                                            "StaticText79"};

constexpr std::size_t kResultCount = std::size(kResultCells);
static_assert(kResultCount == 55);

[[noreturn]] void Misuse(const char* what, std::string_view cell) {
  std::fprintf(stderr, "ResultSheet: %s \"%.*s\"\n", what,
               static_cast<int>(cell.size()), cell.data());
  std::abort();
}

}  // namespace

ResultSheet::ResultSheet() {
  for (std::size_t i = kResultCount; i < kCells; ++i) texts_[i].assign(1, '0');
}

std::size_t ResultSheet::IndexOf(std::string_view cell) const {
  auto result = std::find(std::begin(kResultCells), std::end(kResultCells), cell);
  if (result != std::end(kResultCells)) return result - std::begin(kResultCells);
  auto fixed = std::find(std::begin(kFixedCells), std::end(kFixedCells), cell);
  if (fixed != std::end(kFixedCells))
    return kResultCount + (fixed - std::begin(kFixedCells));
  Misuse("unknown cell", cell);
}

void ResultSheet::SetText(std::string_view cell, std::string text) {
  const std::size_t index = IndexOf(cell);
  if (index >= kResultCount) Misuse("fixed cell cannot be set:", cell);
  texts_[index] = std::move(text);
  if (observer_) observer_(kResultCells[index], texts_[index]);
}

const std::string& ResultSheet::GetText(std::string_view cell) const {
  return texts_[IndexOf(cell)];
}

std::span<const std::string_view> ResultSheet::ResultCellNames() {
  return kResultCells;
}

std::span<const std::string_view> ResultSheet::FixedCellNames() {
  return kFixedCells;
}

bool ResultSheet::IsResultCell(std::string_view cell) {
  return std::find(std::begin(kResultCells), std::end(kResultCells), cell) !=
         std::end(kResultCells);
}

}  // namespace tch
