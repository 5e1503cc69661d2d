#pragma once

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "norms/calculation_context.h"
#include "route/route.h"

namespace tch::test {

// A temporary data root that removes itself. Files are written as given
// (bytes), under a relative path with '/' separators.
class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void Write(const std::string& relativePath, std::string_view bytes) const;

 private:
  std::filesystem::path root_;
};

// One station of a test route. Lists default to "nothing chosen" (-1).
struct S {
  int transit = 0;
  int receive = -1;
  int transmit = -1;
  int line = -1;
  int length = 0;
};

// Appends the stations to `route` (first and last are terminal by position).
void FillRoute(Route& route, std::initializer_list<S> stations);
void FillRoute(Route& route, const std::vector<S>& stations);

// The cells set during one run, in order, with their texts.
using CellLog = std::vector<std::pair<Cell, std::string>>;

// Records in `log` every cell set on the sheet, for its lifetime.
class CellRecorder {
 public:
  explicit CellRecorder(ResultSheet& sheet) : sheet_(sheet) {
    sheet_.setObserver([this](std::string_view cell, const std::string& text) {
      log.emplace_back(FindCell(cell).value(), text);
    });
  }
  ~CellRecorder() { sheet_.setObserver({}); }
  CellRecorder(const CellRecorder&) = delete;
  CellRecorder& operator=(const CellRecorder&) = delete;

  CellLog log;

 private:
  ResultSheet& sheet_;
};

// A sheet and tables over a data root, collecting the "not found" messages.
struct Bench {
  explicit Bench(const std::filesystem::path& root);
  ResultSheet sheet;
  std::vector<std::string> messages;
  NormTables tables;
  CalculationContext context{sheet, tables};
};

}  // namespace tch::test

namespace tch {

// How a failed check names a cell: its control name and clause,
// "StaticText64 (3.2)".
inline void PrintTo(Cell cell, std::ostream* out) {
  *out << ControlName(cell) << " (" << Info(Info(cell).clause).number << ")";
}

}  // namespace tch
