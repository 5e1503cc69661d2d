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

// The views point into `texts`, which must outlive the result; a temporary vector may be passed
// only within the expression that uses it.
std::vector<std::string_view> Fields(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

TEST(MeasurementKeys, EveryResultCellHasAKeyThatReadsBack) {
  std::vector<std::string> seen;
  for (Cell cell : ResultCells()) {
    SCOPED_TRACE(ControlName(cell));
    const std::vector<std::string> fields = KeyFields(cell);
    std::string why;
    // `why` carries the reason for a refusal and is printed only when the key does not lead back
    // to its cell.
    EXPECT_EQ(CellOfKey(Fields(fields), why), cell) << why;
    seen.push_back(KeyText(cell));
  }
  // Sorting brings equal keys together, so finding no equal neighbours proves that no two cells
  // share a key.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(KeyText(Cell::kDelayDecrease300), "3.8;300;снижение");
  EXPECT_EQ(KeyText(Cell::kResponseDecrease), "2.4;снижение");
  // The first value of 3.6 is written without a row name, though the reader also takes
  // "3.6;первое" for the same cell.
  EXPECT_EQ(KeyText(Cell::kParasiticModulationFirst), "3.6");
  EXPECT_EQ(KeyText(Cell::kParasiticModulationSecond), "3.6;второе");
}

TEST(MeasurementKeys, ReadsTheCaptionsOfClause3_5AndTheFirstValueOf3_6) {
  std::string why;
  const auto cellOf = [&](std::vector<std::string> fields) {
    return CellOfKey(Fields(fields), why);
  };
  // The long caption and its short form lead to the same cell, with or without the leading "по".
  EXPECT_EQ(cellOf({"3.5", "по 3-й гармонике"}), Cell::kDistortionThirdHarmonic);
  EXPECT_EQ(cellOf({"3.5", "3-я гармоника"}), Cell::kDistortionThirdHarmonic);
  EXPECT_EQ(cellOf({"3.5", "по продукту 2 f1 - f2"}), Cell::kDistortionProduct);
  EXPECT_EQ(cellOf({"3.5", "2 f1 - f2"}), Cell::kDistortionProduct);
  EXPECT_EQ(cellOf({"3.6", "первое"}), Cell::kParasiticModulationFirst);
  // Blanks around a field are dropped before the clause is looked up.
  EXPECT_EQ(cellOf({" 2.7 "}), Cell::kCrosstalkProtection);
  // Blanks inside a clause number make no number.
  EXPECT_EQ(cellOf({"2 .4", "300"}), std::nullopt);
  EXPECT_EQ(cellOf({"3 . 8", "300", "снижение"}), std::nullopt);
}

TEST(MeasurementsFile, ReadsTheShippedExampleInUtf8AndWindows1251) {
  const std::filesystem::path path =
      std::filesystem::path(TCH_SOURCE_DIR) / "examples" / "mixed_analog_digital_measured.txt";
  const std::vector<Measurement> utf8 = LoadMeasurementsFile(path, "example");
  // Ends the test on a wrong count, because the lines below index into the list.
  ASSERT_EQ(utf8.size(), 19u);
  EXPECT_EQ(utf8[0].cell, Cell::kResponseExcess300);
  // Compared in single precision: the value is kept more finely, and an exact comparison with 2.1f
  // would fail.
  EXPECT_FLOAT_EQ(utf8[0].value, 2.1f);
  EXPECT_EQ(utf8[0].text, "2,1");

  std::string bytes;
  {
    // Binary mode hands over the bytes as they lie on disk, with no translation of line ends.
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string cp1251;
  ASSERT_TRUE(Utf8ToCp1251(bytes, cp1251));
  // The example must hold Cyrillic; in plain ASCII both code pages give the same bytes and the
  // second reading would prove nothing new.
  ASSERT_NE(cp1251, bytes);
  const std::vector<Measurement> windows = ParseMeasurementsFile(cp1251, "example");
  ASSERT_EQ(windows.size(), utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    EXPECT_EQ(windows[i].cell, utf8[i].cell);
    EXPECT_EQ(windows[i].value, utf8[i].value);
    // Line numbers must agree too, since the refusals name the line whatever the code page.
    EXPECT_EQ(windows[i].line, utf8[i].line);
  }
}

TEST(MeasurementsFile, ReadsCommentsPointsGroupsAndAByteOrderMark) {
  // The literal is broken after \xA0 because a hex escape swallows every hex digit that follows:
  // \xA0152 would be a single character out of range. Line ends are mixed on purpose, and the last
  // line has none.
  const std::vector<Measurement> m = ParseMeasurementsFile(
      "\xEF\xBB\xBF# a comment\r\n\r\n  2.5 ; 7\xC2\xA0"
      "152.84 \r\n"
      "3.2;12 345\n3.8;300;снижение;-6,0\n3.3;ни разу\n  # indented comment\n3.7;+1,5",
      "m.txt");
  // Eight lines give five measurements: two are comments and one is blank.
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].cell, Cell::kPsophometricNoise);
  EXPECT_FLOAT_EQ(m[0].value, 7152.84f);
  EXPECT_EQ(m[0].line, 3u);
  EXPECT_FLOAT_EQ(m[1].value, 12345.0f);
  EXPECT_FLOAT_EQ(m[2].value, -6.0f);
  EXPECT_EQ(m[3].cell, Cell::kUnweightedExceedance);
  // "ни разу" is read as zero, the number of times of a count clause.
  EXPECT_EQ(m[3].value, 0.0f);
  EXPECT_FLOAT_EQ(m[4].value, 1.5f);
}

TEST(MeasurementsFile, WritesWhatItReadsBack) {
  const std::vector<Measurement> m =
      ParseMeasurementsFile("3.6;второе;52\n2.4;снижение;0,5\n2.6;0\n", "m.txt");
  const std::string text = WriteMeasurementsFile(m);
  // The writer puts the clauses in an order of its own, not that of the input, where 3.6 came
  // first. The opening line it adds is cut off here and must be passed over when the text is read
  // back.
  EXPECT_EQ(text.substr(text.find('\n') + 1), "2.4;снижение;0,5\n2.6;0\n3.6;второе;52\n");
  const std::vector<Measurement> again = ParseMeasurementsFile(text, "again.txt");
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[2].cell, Cell::kParasiticModulationSecond);
}

using namespace std::string_view_literals;

// `bytes` is a view because one row holds a NUL: its sv literal keeps the full length, where a C
// string would end at the NUL and the row would lose what it tests.
struct Refusal {
  std::string_view bytes;
  const char* message;
};

// Each message is matched whole, file name and line included. A repeat is judged by the cell, not
// by the spelling, so "3.6" and "3.6;первое" clash. Quoted text ends where its field ends, at the
// semicolon in "\x1B]0;x", or is cut when long: the frequency row keeps 60 characters, the four of
// ESC [2J and 56 digits, followed by an ellipsis.
const Refusal kRefusals[] = {
    {"2.7;52\n2.7\n",
     "m.txt:2: нет значения: строка пишется так: пункт;[частота;][строка;]значение, например "
     "2.7;52"},
    {"9.9;1\n", "m.txt:1: неизвестный ключ: '9.9' не пункт листа норм (2.4, 3.8, 2.5 ... 3.14)"},
    {"2.4;1020;0\n",
     "m.txt:1: неизвестный ключ: значение пункта 2.4 на 1020 Гц опорное, всегда 0: его не "
     "измеряют"},
    {"2.4;700;1\n",
     "m.txt:1: неизвестный ключ: в пункте 2.4 нет измеряемого значения на частоте '700' Гц (300, "
     "400, 600, 1200, 1600, 2000, 2600, 3000, 3400)"},
    {"2.4;300x;1\n",
     "m.txt:1: неизвестный ключ: в пункте 2.4 нет измеряемого значения на частоте '300x' Гц (300, "
     "400, 600, 1200, 1600, 2000, 2600, 3000, 3400)"},
    {"3.8;300;2\n",
     "m.txt:1: неизвестный ключ: в пункте 3.8 перед значением стоят частота и 'превышение' или "
     "'снижение', например 3.8;300;превышение;7,5"},
    {"3.8;300;превышение;7,5;1\n",
     "m.txt:1: больше 4 полей: строка пишется так: пункт;[частота;][строка;]значение"},
    {"2.5;1;2\n", "m.txt:1: неизвестный ключ: у пункта 2.5 одно значение: 2.5;значение"},
    {"3.5;1\n",
     "m.txt:1: неизвестный ключ: в пункте 3.5 перед значением стоит 'суммарный', 'гармоника' или "
     "'2f1-f2'"},
    {"# first\n2.7;52\n\n2.7;53\n", "m.txt:4: 2.7 измерен дважды (впервые в строке 2)"},
    {"3.6;48\n3.6;первое;49\n", "m.txt:2: 3.6 измерен дважды (впервые в строке 1)"},
    {"2.6;1,5\n", "m.txt:1: 2.6: '1,5' не число раз: целое число, 0 — ни разу"},
    {"2.6;-1\n", "m.txt:1: 2.6: '-1' не число раз: целое число, 0 — ни разу"},
    {"2.7;5,2,1\n", "m.txt:1: 2.7: '5,2,1' не число"},
    {"2.7;\n", "m.txt:1: 2.7: '' не число"},
    {"2.7;52 дБ\n", "m.txt:1: 2.7: '52 дБ' не число"},
    {"2.7;1e3\n", "m.txt:1: 2.7: '1e3' не число"},
    // Only the display grouping parts thousands.
    {"2.7;1 0 0\n", "m.txt:1: 2.7: '1 0 0' не число"},
    {"2.7;1234 567\n", "m.txt:1: 2.7: '1234 567' не число"},
    {"2.7;1 23,5\n", "m.txt:1: 2.7: '1 23,5' не число"},
    {"2.7;1  234\n", "m.txt:1: 2.7: '1  234' не число"},
    {"2.7;52 ,5\n", "m.txt:1: 2.7: '52 ,5' не число"},
    {"2 .4;300;1\n",
     "m.txt:1: неизвестный ключ: '2 .4' не пункт листа норм (2.4, 3.8, 2.5 ... 3.14)"},
    // Beyond single precision, and a count beyond 32 bits.
    {"2.5;340282357000000000000000000000000000000\n",
     "m.txt:1: 2.5: '340282357000000000000000000000000000000' вне одинарной точности (не больше "
     "3,4·10^38 по модулю)"},
    {"2.7;-1"
     "000000000000000000000000000000000000000000000000000000,5\n",
     "m.txt:1: 2.7: '-1000000000000000000000000000000000000000000000000000000,5' вне одинарной "
     "точности (не больше 3,4·10^38 по модулю)"},
    {"2.6;4294967296\n", "m.txt:1: 2.6: '4294967296' не число раз: не больше 4294967295"},
    {"3.3;4 294 967 296\n", "m.txt:1: 3.3: '4 294 967 296' не число раз: не больше 4294967295"},
    // A text of the file is quoted cut and escaped.
    {"\x1B]0;x\x07"
     "0123456789012345678901234567890123456789012345678901234567890123456789;1\n",
     "m.txt:1: неизвестный ключ: '\\x1B]0' не пункт листа норм (2.4, 3.8, 2.5 ... 3.14)"},
    {"2.4;\x1B[2J"
     "0123456789012345678901234567890123456789012345678901234567890123456789;1\n",
     "m.txt:1: неизвестный ключ: в пункте 2.4 нет измеряемого значения на частоте '\\x1B[2J"
     "01234567890123456789012345678901234567890123456789012345…' Гц (300, 400, 600, 1200, 1600, "
     "2000, 2600, 3000, 3400)"},
    {"2.7;\xE2\x80\xAE"
     "1111111111111111111111111111111111111111111111111111111111111111\n",
     "m.txt:1: 2.7: '\\u202E11111111111111111111111111111111111111111111111111111111111…' не "
     "число"},
    {"2.7;52\n2.5;1\0\n"sv, "m.txt:2: байт NUL: это не текстовый файл"},
    // Cyrillic in UTF-8, then a Windows-1251 byte on line 3.
    {"2.4;снижение;0,5\n3.8;300;снижение;1\n# \xF2\n",
     "m.txt:3: байт 0xF2 не UTF-8, хотя остальной текст файла в UTF-8: сохраните файл в UTF-8 "
     "(или весь в Windows-1251)"},
};

TEST(MeasurementsFile, ReadsTheLargestValuesItAccepts) {
  const std::vector<Measurement> m = ParseMeasurementsFile(
      "2.6;4 294 967 295\n3.3;4294967295\n2.5;340 282 346 000 000 000 000 000 000 000 000 000 "
      "000\n2.7;2,8100000001\n",
      "m.txt");
  ASSERT_EQ(m.size(), 4u);
  // 2^32 - 1, the largest count taken. Single precision would round it to 4294967296, so the exact
  // comparison also shows that the value is held in double.
  EXPECT_EQ(m[0].value, 4294967295.0);
  EXPECT_EQ(m[1].value, 4294967295.0);
  // Just under the largest single-precision number, about 3,4028235·10^38; the refused
  // 3,40282357·10^38 lies just above it.
  EXPECT_EQ(m[2].value, 3.40282346e38);
  // As written, not rounded to single precision.
  EXPECT_EQ(m[3].value, 2.8100000001);
}

TEST(MeasurementsFile, RefusesAFaultyLineNamingIt) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.bytes);
    try {
      ParseMeasurementsFile(r.bytes, "m.txt");
      // Reached only when nothing was thrown. It records the failure and lets the loop go on, so
      // one accepted row does not hide the others.
      ADD_FAILURE() << "accepted";
    } catch (const MeasurementsFileError& refusal) {
      // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(refusal.what(), r.message);
    }
  }
}

TEST(MeasurementsFile, LoadRefusesAMissingFileAndAFolder) {
  test::TempDataDir dir;
  EXPECT_THROW(LoadMeasurementsFile(dir.root() / "none.txt", "none.txt"), MeasurementsFileError);
  try {
    // The path exists, so this is not the missing-file case; the message names the file by the
    // second argument and not by its path.
    LoadMeasurementsFile(dir.root(), "folder");
    ADD_FAILURE() << "accepted";
  } catch (const MeasurementsFileError& refusal) {
    EXPECT_STREQ(refusal.what(), "folder: это папка, а не файл измерений");
  }
}

TEST(MeasurementsFile, LoadRefusesAFileLargerThan16MiB) {
  test::TempDataDir dir;
  const std::filesystem::path path = dir.root() / "big.txt";
  {
    // Comments only: read whole, the file would hold no error of its own.
    std::ofstream out(path, std::ios::binary);
    // A line is 1025 bytes. The loop stops once more than 16 MiB is written: 16369 lines make
    // 16778225 bytes, 1009 above the limit of 16777216.
    const std::string line = "#" + std::string(1023, ' ') + "\n";
    for (std::size_t written = 0; written <= (std::size_t{16} << 20); written += line.size())
      out << line;
  }
  try {
    // The stream was closed at the end of the block above, so the file has its full size on disk
    // by now.
    LoadMeasurementsFile(path, "big.txt");
    ADD_FAILURE() << "accepted";
  } catch (const MeasurementsFileError& refusal) {
    EXPECT_STREQ(refusal.what(), "big.txt: больше 16 МиБ: это не файл измерений");
  }
}

}  // namespace
}  // namespace tch::protocol
