#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tch {

// How a text is broken into lines at blanks.
enum class Blanks {
  // The text's own blanks stay (the two after a clause number, the two that
  // lead a message); a break drops the blanks at it. A line that cannot be
  // broken within the width keeps the rest of the text (a refused table
  // field stays on one line with the words after it).
  kKept,
  // Words are set one blank apart, blanks before the first and after the
  // last dropped; a word wider than a line takes a line of its own.
  kFolded,
};

struct Wrapping {
  std::size_t indent = 0;  // blanks before each line after the first
  Blanks blanks = Blanks::kKept;
  std::size_t width = 80;  // columns a line may take (DisplayWidth)
};

// Appends `text` broken at blanks into lines of at most `wrapping.width`
// columns, each ending with a line end and no blank before it.
void AppendWrapped(std::string& out, std::string_view text, const Wrapping& wrapping);

}  // namespace tch
