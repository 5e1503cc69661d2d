#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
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

// A sheet and tables over a data root, collecting the "not found" messages.
struct Bench {
  explicit Bench(const std::filesystem::path& root);
  ResultSheet sheet;
  std::vector<std::string> messages;
  NormTables tables;
  CalculationContext context{sheet, tables};
};

}  // namespace tch::test
