// Norm table loading and field reading over arbitrary file bytes.
//
// Input: the bytes of a norm table file, followed by a trailer that the
// fuzzer consumes from the end: a line number and a field number (small or
// full 64-bit, either sign). The file is written under a scratch data root
// and loaded by NormTables as a catalogue path; the loaded lines are checked
// against a plain model of the format (lines end at CR LF, LF or CR; fields
// end at semicolons; bytes 0x00..0x20 trimmed), every field of every line is
// read and converted as a numeric field, and the requested line and field are
// read. Only tch::Error may come out of a read or a conversion, with the
// platform's message.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "fuzz_locale.h"
#include "tables/norm_table.h"
#include "tables/number_text.h"
#include "text/code_page.h"
#include "text/error.h"
#include "text/lines.h"

namespace {

namespace fs = std::filesystem;

using tch::fuzz::Fail;
using tch::fuzz::Quoted;

// One data root for the whole run, under $TMPDIR.
const fs::path& DataRoot() {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "tch-fuzz-table-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
    fs::create_directories(fs::path(pattern) / "DATA" / "A_CH_H");
    return fs::path(pattern);
  }();
  // Registered once the path is built, so that it runs before the path is
  // destroyed at exit.
  static const int removal = std::atexit([] {
    std::error_code ec;
    fs::remove_all(DataRoot(), ec);
  });
  (void)removal;
  return root;
}

std::vector<std::string> ModelLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;  // a line has started that no line end has closed yet
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += c;
      open = true;
    }
  }
  if (open) lines.push_back(current);
  return lines;
}

// The model of a line's fields: the texts between semicolons, trimmed; the
// text after the last semicolon is no field.
std::vector<std::string> ModelFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  for (std::size_t end; (end = line.find(';', begin)) != std::string::npos; begin = end + 1) {
    std::size_t first = begin, last = end;
    while (first < last && static_cast<unsigned char>(line[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(line[last - 1]) <= 0x20) --last;
    fields.push_back(line.substr(first, last - first));
  }
  return fields;
}

// Reads (line, field) and checks the outcome against the model (`fields`:
// the model's fields of that line, when it exists).
void CheckRead(const tch::NormTable& table, long long line, long long field,
               const std::vector<std::string>& fields) {
  std::string expected;
  std::string expectedError;
  const long long index = field < 1 ? 0 : field - 1;  // field numbers below 1 read field 1
  if (line < 0 || line >= static_cast<long long>(table.lines.size())) {
    expectedError = "List index out of bounds (" + std::to_string(line) + ")";
  } else if (index >= static_cast<long long>(fields.size())) {
    expectedError = "Range check error";
  } else {
    expected = fields[static_cast<std::size_t>(index)];
  }
  std::string got;
  try {
    got = tch::ReadTableField(table, line, field);
  } catch (const tch::Error& e) {
    if (e.detail().find(tch::TableFieldPlace(table, line, field)) != 0)
      Fail("error without its place: '" + e.detail() + "'");
    if (e.what() != expectedError)
      Fail("line " + std::to_string(line) + " field " + std::to_string(field) + ": error '" +
           e.what() + "', expected '" + (expectedError.empty() ? expected : expectedError) + "'");
    return;
  }
  if (!expectedError.empty())
    Fail("line " + std::to_string(line) + " field " + std::to_string(field) + ": read '" + got +
         "', expected the error '" + expectedError + "'");
  if (got != expected)
    Fail("line " + std::to_string(line) + " field " + std::to_string(field) + ": read '" + got +
         "', expected '" + expected + "'");

  // A numeric field: a finite value or the conversion error naming the text.
  try {
    const float value = tch::StrToFloat(got);
    if (!std::isfinite(value)) Fail("StrToFloat('" + got + "') is not finite");
  } catch (const tch::Error& e) {
    if (e.what() != Quoted(got) + " is not a valid floating point value")
      Fail("StrToFloat('" + got + "'): '" + e.what() + "'");
  }
}

long long ConsumeNumber(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return in.ConsumeIntegralInRange<long long>(-3, 40);
    case 1:
      return in.ConsumeIntegral<std::int32_t>();
    default:
      return in.ConsumeIntegral<long long>();
  }
}

}  // namespace

// Fuzz in a comma-decimal locale, as users run the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tch::fuzz::UseCommaDecimalLocale();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const long long line = ConsumeNumber(in);
  const long long field = ConsumeNumber(in);
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  {
    std::ofstream out(DataRoot() / "DATA" / "A_CH_H" / "P1T2.TXT",
                      std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write the scratch table");
  }
  int notices = 0;
  const tch::NormTables tables(DataRoot(), [&](const std::string&) { ++notices; });
  const tch::NormTable table = tables.LoadNormTable("data\\a_ch_h\\p1t2.txt");
  if (notices != 0) Fail("a readable table was reported as not found");

  // Lines: the model's, each converted from Windows-1251 (or, after a UTF-8
  // byte-order mark, taken as UTF-8 with U+FFFD for each byte breaking it);
  // ASCII bytes keep their places, so the model applies to the converted
  // lines as well.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const bool utf8 = std::string_view(bytes).starts_with(kBom);
  const std::string content = utf8 ? bytes.substr(kBom.size()) : bytes;
  const std::vector<std::string> model = ModelLines(content);
  if (model != tch::SplitLines(content)) Fail("SplitLines differs from the model");
  if (table.lines.size() != model.size()) Fail("line count");
  for (std::size_t i = 0; i < model.size(); ++i) {
    const std::string& text = table.lines[i];
    if (!tch::IsValidUtf8(text)) Fail("line " + std::to_string(i) + " is not UTF-8");
    if (utf8) {
      if (text != tch::ValidUtf8(model[i])) Fail("line " + std::to_string(i) + " UTF-8 text");
      continue;
    }
    if (text != tch::Cp1251ToUtf8(model[i])) Fail("line " + std::to_string(i) + " text");
    std::string back;
    const bool undefinedByte = model[i].find('\x98') != std::string::npos;
    if (tch::Utf8ToCp1251(text, back) == undefinedByte || (!undefinedByte && back != model[i]))
      Fail("line " + std::to_string(i) + " does not convert back to its bytes");
  }

  // Every field of the first lines, the field after the last, the line
  // after the last, and the requested line and field.
  for (std::size_t i = 0; i < table.lines.size() && i < 16; ++i) {
    const std::vector<std::string> fields = ModelFields(table.lines[i]);
    for (std::size_t f = 1; f <= fields.size() + 1 && f <= 16; ++f)
      CheckRead(table, static_cast<long long>(i), static_cast<long long>(f), fields);
  }
  const bool lineExists = line >= 0 && line < static_cast<long long>(table.lines.size());
  CheckRead(table, line, field,
            lineExists ? ModelFields(table.lines[static_cast<std::size_t>(line)])
                       : std::vector<std::string>{});
  CheckRead(table, static_cast<long long>(table.lines.size()), 1, {});
  return 0;
}
