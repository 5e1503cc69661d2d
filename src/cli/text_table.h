#pragma once

// A table for the terminal: columns as wide as their widest text (by the
// width the terminal shows, not by bytes), two blanks between them, a line
// of dashes under the header.

#include <string>
#include <vector>

namespace tch::cli {

class TextTable {
 public:
  explicit TextTable(std::vector<std::string> header);
  void Add(std::vector<std::string> row);
  std::string Text() const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace tch::cli
