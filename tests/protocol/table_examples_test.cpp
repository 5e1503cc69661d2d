// The check of a set by its worked examples: each example computed, a cell
// that differs named with the fields it was computed from.
#include "protocol/table_examples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/fixtures.h"

namespace tch::protocol {
namespace {

using tch::test::ReadBytes;

namespace fs = std::filesystem;

const fs::path kSource = TCH_SOURCE_DIR;

// Line `line` of a table file replaced by `text`.
void SetLine(const fs::path& file, std::size_t line, const std::string& text) {
  // Lines are counted from 0 and end in CRLF, and the file must have more than `line` of them.
  // Only the text between two line ends is replaced, so `text` is given without one.
  std::string bytes = ReadBytes(file);
  std::size_t at = 0;
  for (std::size_t i = 0; i < line; ++i) at = bytes.find("\r\n", at) + 2;
  bytes.replace(at, bytes.find("\r\n", at) - at, text);
  // The temporary stream closes at the end of the statement, so the tables are complete on disk
  // before the check opens them.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives path:line:field and the text read, in the order of the reads. Lines count from 0 and
// fields from 1; paths keep the spelling of the check, with backslashes, whatever the case of the
// name on disk.
std::vector<std::string> ReadPlaces(const ExampleDifference& difference) {
  std::vector<std::string> places;
  for (const TableRead& read : difference.reads)
    places.push_back(read.path + ":" + std::to_string(read.line) + ":" +
                     std::to_string(read.field) + " " + read.text);
  return places;
}

class TableExamplesTest : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test, so every one starts from a fresh copy of the
  // shipped tables and can damage it without touching the source tree or another test.
  void SetUp() override {
    fs::copy(kSource / "DATA", data.root() / "DATA", fs::copy_options::recursive);
  }
  // The reference points into `check`, which must outlive it. An unknown name fails the test but
  // still returns the first example, so the list must not be empty.
  const ExampleResult& Example(const ExamplesCheck& check, const std::string& name) {
    for (const ExampleResult& example : check.examples)
      if (example.name == name) return example;
    ADD_FAILURE() << "no example " << name;
    return check.examples.front();
  }
  test::TempDataDir data;
};

TEST_F(TableExamplesTest, AMistypedFieldIsNamedByTheCellItSpoils) {
  // p1t7.txt line 2 (600 Hz), field 1: the mean of САЦО, 0,11 typed 0,41.
  SetLine(data.root() / "DATA/A_CH_H/p1t7.txt", 2, "0,41;0,06;0,09;0,05;");
  const ExamplesCheck check = CheckTableExamples(data.root());
  EXPECT_FALSE(check.passed());
  for (const ExampleResult& example : check.examples) {
    // The one example expected to differ; all the others have to pass, which shows that the damage
    // spoils nothing else.
    if (example.name == "mixed_radio_relay") continue;
    EXPECT_TRUE(example.passed()) << example.name;
  }
  const ExampleResult& mixed = Example(check, "mixed_radio_relay");
  // Ends the test unless there is exactly one difference, as the next line takes the first.
  ASSERT_EQ(mixed.differences.size(), 1u) << ExamplesCheckText(check);
  const ExampleDifference& difference = mixed.differences[0];
  EXPECT_EQ(difference.key, "2.4;600");
  // The line in the file of expected figures, not in the table: the text below prints it after the
  // name of that file.
  EXPECT_EQ(difference.line, 4u);
  // The fields of that frequency's line, and only those.
  EXPECT_EQ(ReadPlaces(difference), (std::vector<std::string>{
                                        "data\\a_ch_h\\p1t6.txt:2:1 0,15",
                                        "data\\a_ch_h\\p1t6.txt:2:2 0,08",
                                        "data\\a_ch_h\\p1t7.txt:2:1 0,41",
                                        "data\\a_ch_h\\p1t7.txt:2:2 0,06",
                                    }));
  const std::string text = ExamplesCheckText(check);
  EXPECT_NE(text.find("  mixed_radio_relay.expected.txt:4: 2.4;600: в документе «"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("data\\a_ch_h\\p1t7.txt:2:1 «0,41»"), std::string::npos) << text;
}

TEST_F(TableExamplesTest, ANoiseFigureNamesTheNoiseFieldOfItsLine) {
  // К-60 (line 13) per kilometre, 3,0 typed 3,5.
  SetLine(data.root() / "DATA/Psof_M_Shum/P1T14.TXT", 13, "3,5;");
  const ExamplesCheck check = CheckTableExamples(data.root());
  const ExampleResult& uniform = Example(check, "uniform_2");
  ASSERT_EQ(uniform.differences.size(), 1u) << ExamplesCheckText(check);
  EXPECT_EQ(uniform.differences[0].key, "2.5");
  EXPECT_EQ(ReadPlaces(uniform.differences[0]),
            std::vector<std::string>{"DATA\\Psof_M_Shum\\P1T14.TXT:13:1 3,5"});
  // The damaged figure does not reach this example, so a single wrong field is not blamed on the
  // whole set.
  EXPECT_TRUE(Example(check, "mixed_radio_relay").passed());
}

TEST_F(TableExamplesTest, FilesThatDoNotReadAreNamedAndControlNamesCompareTheText) {
  const fs::path folder = data.root() / "DATA" / "EXAMPLES";
  // The route is that of uniform_0, so the computed figures are known and only the expected file
  // is at fault.
  std::ofstream(folder / "own.csv") << ReadBytes(folder / "uniform_0.csv");
  std::ofstream(folder / "own.expected.txt")
      << "# свой пример\n"
         "StaticText1;1,350\n"  // 2: the text differs from 1,35 though the figure is the same
         "2.4;300;1,350\n"      // 3: the same figure
         "2.4;250;1,0\n"        // 4: no such frequency
         "просто строка\n"      // 5
         "2.5;много\n";         // 6
  // A route with no file of expected figures beside it.
  std::ofstream(folder / "lonely.csv") << ReadBytes(folder / "uniform_0.csv");
  const ExamplesCheck check = CheckTableExamples(data.root());
  const ExampleResult& own = Example(check, "own");
  // Only the line with a control name differs: it is compared as text, "1,350" against "1,35",
  // while the line with a clause key is compared as a figure and agrees.
  ASSERT_EQ(own.differences.size(), 1u) << ExamplesCheckText(check);
  EXPECT_EQ(own.differences[0].key, "StaticText1");
  EXPECT_EQ(own.differences[0].computed, "1,35");
  EXPECT_EQ(own.cellsCompared, 2u);
  ASSERT_EQ(own.problems.size(), 3u);
  EXPECT_TRUE(own.problems[0].starts_with("own.expected.txt:4: ")) << own.problems[0];
  EXPECT_TRUE(own.problems[1].starts_with("own.expected.txt:5: ")) << own.problems[1];
  EXPECT_TRUE(own.problems[2].starts_with("own.expected.txt:6: ")) << own.problems[2];
  // A route without expected figures is reported, not passed over in silence.
  EXPECT_EQ(Example(check, "lonely").problems,
            std::vector<std::string>{"lonely.expected.txt: нет файла с числами примера"});
}

TEST(TableExamples, ASetWithoutExamplesHasNone) {
  test::TempDataDir data;
  // Creates the DATA folder with a table in it but no EXAMPLES folder.
  data.Write("DATA/A_CH_H/P1T2.TXT", "");
  EXPECT_TRUE(CheckTableExamples(data.root()).examples.empty());
  // With no examples the check passes, so a caller who must know that something was compared has
  // to look at `examples` as well.
  EXPECT_TRUE(CheckTableExamples(data.root()).passed());
}

}  // namespace
}  // namespace tch::protocol
