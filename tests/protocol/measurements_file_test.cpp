// The measurements file: every result cell has a key that reads back, the
// shipped example reads in both code pages, and a faulty line refuses the
// whole file naming the file and the line.
#include "protocol/measurements_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "protocol/measurement_keys.h"
#include "support/fixtures.h"
#include "text/code_page.h"

namespace tch::protocol {
namespace {

// The views point into the strings of `texts`, so that vector must outlive the result. Both
// callers keep it alive until CellOfKey has returned.
std::vector<std::string_view> Fields(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

TEST(MeasurementKeys, EveryResultCellHasAKeyThatReadsBack) {
  std::vector<std::string> seen;
  for (Cell cell : ResultCells()) {
    SCOPED_TRACE(ControlName(cell));
    const std::vector<std::string> fields = KeyFields(cell);
    std::string why;
    // The round trip: KeyFields splits the cell's key into fields and CellOfKey must find the same
    // cell from them. On a mismatch `why` is printed with the failure.
    EXPECT_EQ(CellOfKey(Fields(fields), why), cell) << why;
    seen.push_back(KeyText(cell));
  }
  // Sorting brings equal keys side by side, so adjacent_find reaches the end only when no two
  // cells share a key.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(KeyText(Cell::kDelayDecrease300), "3.8;300;снижение");
  EXPECT_EQ(KeyText(Cell::kResponseDecrease), "2.4;снижение");
  // The first value of 3.6 is written without a row word, though reading also accepts "первое";
  // the second value needs its word to be told apart.
  EXPECT_EQ(KeyText(Cell::kParasiticModulationFirst), "3.6");
  EXPECT_EQ(KeyText(Cell::kParasiticModulationSecond), "3.6;второе");
}

TEST(MeasurementKeys, ReadsTheCaptionsOfClause3_5AndTheFirstValueOf3_6) {
  std::string why;
  // The fields are taken by value so that the strings behind the views live for the whole call.
  const auto cellOf = [&](std::vector<std::string> fields) {
    return CellOfKey(Fields(fields), why);
  };
  EXPECT_EQ(cellOf({"3.5", "по 3-й гармонике"}), Cell::kDistortionThirdHarmonic);
  EXPECT_EQ(cellOf({"3.5", "3-я гармоника"}), Cell::kDistortionThirdHarmonic);
  EXPECT_EQ(cellOf({"3.5", "по продукту 2 f1 - f2"}), Cell::kDistortionProduct);
  EXPECT_EQ(cellOf({"3.5", "2 f1 - f2"}), Cell::kDistortionProduct);
  EXPECT_EQ(cellOf({"3.6", "первое"}), Cell::kParasiticModulationFirst);
  // Blanks around a field do not count: " 2.7 " is read as 2.7.
  EXPECT_EQ(cellOf({" 2.7 "}), Cell::kCrosstalkProtection);
}

TEST(MeasurementsFile, ReadsTheShippedExampleInUtf8AndWindows1251) {
  const std::filesystem::path path =
      std::filesystem::path(TCH_SOURCE_DIR) / "examples" / "mixed_analog_digital_measured.txt";
  const std::vector<Measurement> utf8 = LoadMeasurementsFile(path, "example");
  // Fatal, because the lines below index into the vector.
  ASSERT_EQ(utf8.size(), 19u);
  EXPECT_EQ(utf8[0].cell, Cell::kResponseExcess300);
  EXPECT_FLOAT_EQ(utf8[0].value, 2.1f);
  EXPECT_EQ(utf8[0].text, "2,1");

  std::string bytes;
  {
    // Binary mode keeps the line ends as they are on disk, so both readings start from the same
    // bytes.
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string cp1251;
  ASSERT_TRUE(Utf8ToCp1251(bytes, cp1251));
  // If the example were plain ASCII, the conversion would change nothing and the second reading
  // would prove nothing about Windows-1251.
  ASSERT_NE(cp1251, bytes);
  // No code page is passed in: the parser has to tell it from the bytes alone.
  const std::vector<Measurement> windows = ParseMeasurementsFile(cp1251, "example");
  ASSERT_EQ(windows.size(), utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    EXPECT_EQ(windows[i].cell, utf8[i].cell);
    EXPECT_EQ(windows[i].value, utf8[i].value);
    EXPECT_EQ(windows[i].line, utf8[i].line);
  }
}

TEST(MeasurementsFile, ReadsCommentsPointsGroupsAndAByteOrderMark) {
  // The literal is split after \xA0 because a hex escape would otherwise take the digits 152 into
  // itself. The last line has no line end and must still be read.
  const std::vector<Measurement> m = ParseMeasurementsFile(
      "\xEF\xBB\xBF# a comment\r\n\r\n  2.5 ; 7\xC2\xA0"
      "152.84 \r\n"
      "3.2;12 345\n3.8;300;снижение;-6,0\n3.3;ни разу\n  # indented comment\n3.7;+1,5",
      "m.txt");
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].cell, Cell::kPsophometricNoise);
  EXPECT_FLOAT_EQ(m[0].value, 7152.84f);
  EXPECT_EQ(m[0].line, 3u);
  EXPECT_FLOAT_EQ(m[1].value, 12345.0f);
  EXPECT_FLOAT_EQ(m[2].value, -6.0f);
  EXPECT_EQ(m[3].cell, Cell::kUnweightedExceedance);
  // The words "ни разу" stand for a count of 0.
  EXPECT_EQ(m[3].value, 0.0f);
  EXPECT_FLOAT_EQ(m[4].value, 1.5f);
}

TEST(MeasurementsFile, WritesWhatItReadsBack) {
  const std::vector<Measurement> m =
      ParseMeasurementsFile("3.6;второе;52\n2.4;снижение;0,5\n2.6;0\n", "m.txt");
  const std::string text = WriteMeasurementsFile(m);
  // The first line written is skipped here; the rest must be in clause order, so 3.6, given first,
  // comes out last. Parsing the whole text again shows that the first line is accepted too.
  EXPECT_EQ(text.substr(text.find('\n') + 1), "2.4;снижение;0,5\n2.6;0\n3.6;второе;52\n");
  const std::vector<Measurement> again = ParseMeasurementsFile(text, "again.txt");
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[2].cell, Cell::kParasiticModulationSecond);
}

using namespace std::string_view_literals;

struct Refusal {
  // A view with its own length, since one case holds a NUL byte at which a plain C string would
  // end.
  std::string_view bytes;
  const char* message;
};

const Refusal kRefusals[] = {
    {"2.7;52\n2.7\n", "m.txt:2: no value: a line is clause;[frequency;][row;]value, as 2.7;52"},
    {"9.9;1\n",
     "m.txt:1: unknown key: '9.9' is no clause of the norm sheet (2.4, 3.8, 2.5 ... "
     "3.14)"},
    {"2.4;1020;0\n",
     "m.txt:1: unknown key: the 1020 Hz cell of clause 2.4 is the reference, always 0: no "
     "measurement"},
    {"2.4;700;1\n",
     "m.txt:1: unknown key: clause 2.4 has no measured value at '700' Hz (300, "
     "400, 600, 1200, 1600, 2000, 2600, 3000, 3400)"},
    {"3.8;300;2\n",
     "m.txt:1: unknown key: clause 3.8 takes a frequency and 'превышение' or "
     "'снижение' before the value, as 3.8;300;превышение;7,5"},
    {"3.8;300;превышение;7,5;1\n",
     "m.txt:1: more than 4 fields: a line is clause;[frequency;][row;]value"},
    {"2.5;1;2\n", "m.txt:1: unknown key: clause 2.5 has one value: 2.5;value"},
    {"3.5;1\n",
     "m.txt:1: unknown key: clause 3.5 takes 'суммарный', 'гармоника' or '2f1-f2' "
     "before the value"},
    {"# first\n2.7;52\n\n2.7;53\n", "m.txt:4: 2.7 measured twice (first on line 2)"},
    {"3.6;48\n3.6;первое;49\n", "m.txt:2: 3.6 measured twice (first on line 1)"},
    {"2.6;1,5\n", "m.txt:1: 2.6: '1,5' is no count of times: a whole number, 0 for none"},
    {"2.6;-1\n", "m.txt:1: 2.6: '-1' is no count of times: a whole number, 0 for none"},
    {"2.7;5,2,1\n", "m.txt:1: 2.7: '5,2,1' is not a number"},
    {"2.7;\n", "m.txt:1: 2.7: '' is not a number"},
    {"2.7;52 дБ\n", "m.txt:1: 2.7: '52 дБ' is not a number"},
    {"2.7;1e3\n", "m.txt:1: 2.7: '1e3' is not a number"},
    {"2.7;52\n2.5;1\0\n"sv, "m.txt:2: a NUL byte: this is not a text file"},
    // Cyrillic in UTF-8, then a Windows-1251 byte on line 3.
    {"2.4;снижение;0,5\n3.8;300;снижение;1\n# \xF2\n",
     "m.txt:3: a byte that is not UTF-8, though the file's other text is: save the file as "
     "UTF-8 (or all of it as Windows-1251)"},
};

TEST(MeasurementsFile, RefusesAFaultyLineNamingIt) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.bytes);
    try {
      ParseMeasurementsFile(r.bytes, "m.txt");
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const MeasurementsFileError& refusal) {
      // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
      // addresses.
      EXPECT_STREQ(refusal.what(), r.message);
    }
  }
}

TEST(MeasurementsFile, LoadRefusesAMissingFileAndAFolder) {
  test::TempDataDir dir;
  EXPECT_THROW(LoadMeasurementsFile(dir.root() / "none.txt", "none.txt"), MeasurementsFileError);
  try {
    LoadMeasurementsFile(dir.root(), "folder");
    ADD_FAILURE() << "accepted";
  } catch (const MeasurementsFileError& refusal) {
    // The message begins with the name passed as second argument, not with the path, and has no
    // line number.
    EXPECT_STREQ(refusal.what(), "folder: a folder, not a measurements file");
  }
}

}  // namespace
}  // namespace tch::protocol
