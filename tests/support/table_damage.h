#pragma once

// A copy of the shipped norm tables to damage field by field.

#include <filesystem>
#include <string>
#include <string_view>

#include "support/fixtures.h"

namespace tch::test {

// A temporary data root holding a copy of the shipped DATA folder.
class ShippedTablesCopy {
 public:
  ShippedTablesCopy();
  const std::filesystem::path& root() const { return dir_.root(); }

  // The file a catalogue path reaches in the copy.
  std::filesystem::path FileOf(std::string_view catalogPath) const;
  // Field `field` (from 1) of line `line` (from 0) set to `text`.
  void SetField(std::string_view catalogPath, long long line, long long field,
                std::string_view text) const;
  // Line `line` cut right before field `field`: fields 1 .. field-1 stay.
  void CutBeforeField(std::string_view catalogPath, long long line, long long field) const;
  // The whole text of line `line` replaced.
  void SetLine(std::string_view catalogPath, long long line, std::string_view text) const;
  // Only the first `lines` lines kept.
  void KeepLines(std::string_view catalogPath, long long lines) const;
  void Remove(std::string_view catalogPath) const;
  // The file of a catalogue path as shipped again.
  void Restore(std::string_view catalogPath) const;

 private:
  TempDataDir dir_;
};

}  // namespace tch::test
