// Breaking a text into lines at blanks, the text's own blanks kept or folded.
#include "text/wrap.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace tch {
namespace {

std::string Wrapped(std::string_view text, Wrapping wrapping) {
  std::string out;
  AppendWrapped(out, text, wrapping);
  return out;
}

TEST(Wrap, BreaksAtTheLastBlankThatFitsAndCountsCharactersNotBytes) {
  const struct {
    const char* name;
    std::string text;
    Wrapping wrapping;
    std::string lines;
  } cases[] = {
      {"fits", "ab cd", {2, Blanks::kKept, 5}, "ab cd\n"},
      {"one column over", "ab cde", {2, Blanks::kKept, 5}, "ab\n  cde\n"},
      {"cyrillic counted by characters", "аб вг", {2, Blanks::kKept, 5}, "аб вг\n"},
      {"continuation indented", "aa bb cc dd", {1, Blanks::kKept, 5}, "aa bb\n cc\n dd\n"},
      {"blanks kept inside a line", "2.4  ab  cd", {0, Blanks::kKept, 9}, "2.4  ab\ncd\n"},
      {"leading blanks kept", "  ab", {0, Blanks::kKept, 5}, "  ab\n"},
      {"blanks folded", "a   b  c", {0, Blanks::kFolded, 80}, "a b c\n"},
      {"leading and trailing blanks dropped", "  ab  ", {0, Blanks::kFolded, 80}, "ab\n"},
      {"empty", "", {0, Blanks::kFolded, 80}, "\n"},
      {"no blank before a line end", "ab   cd", {0, Blanks::kKept, 4}, "ab\ncd\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wrapped(c.text, c.wrapping), c.lines) << c.name;
  }
}

// A word wider than the line: kept, it takes the rest of the text with it
// (a refused table field stays with the words after it); folded, it takes
// a line of its own and the words after it are wrapped again.
TEST(Wrap, AWordWiderThanTheLineStaysWhole) {
  EXPECT_EQ(Wrapped("ab wordtoolong cd ef", {1, Blanks::kKept, 6}), "ab\n wordtoolong cd ef\n");
  EXPECT_EQ(Wrapped("ab wordtoolong cd ef", {1, Blanks::kFolded, 6}), "ab\n wordtoolong\n cd ef\n");
  EXPECT_EQ(Wrapped("wordtoolong cd", {0, Blanks::kFolded, 6}), "wordtoolong\ncd\n");
  EXPECT_EQ(Wrapped("wordtoolong", {0, Blanks::kKept, 6}), "wordtoolong\n");
}

TEST(Wrap, NoLineIsWiderThanTheWidthWhenEveryWordFits) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += (i % 3 ? "слово " : "ab  ");
  for (const Blanks blanks : {Blanks::kKept, Blanks::kFolded}) {
    const std::string out = Wrapped(text, {5, blanks, 80});
    std::size_t start = 0, lines = 0;
    while (start < out.size()) {
      const std::size_t end = out.find('\n', start);
      const std::string_view line(out.data() + start, end - start);
      EXPECT_LE(DisplayWidth(line), 80u) << line;
      EXPECT_FALSE(line.ends_with(' ')) << line;
      // Each line takes as much as fits: the next line's first word would
      // not have fitted after it.
      const std::size_t next = out.find('\n', end + 1);
      if (next != std::string::npos) {
        const std::string_view following(out.data() + end + 1, next - end - 1);
        const std::string_view word = following.substr(5, following.find(' ', 5) - 5);
        EXPECT_GT(DisplayWidth(line) + 1 + DisplayWidth(word), 80u) << line;
      }
      start = end + 1;
      ++lines;
    }
    EXPECT_GT(lines, 3u);
  }
}

}  // namespace
}  // namespace tch
