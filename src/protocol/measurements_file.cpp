/*
 * Reads a measurements file into a list of cells with their values, and writes such a list back as
 * text. Loading collects the bytes under a size limit; parsing then settles the encoding, splits
 * the text into lines and fields, and resolves the key before the value, since the cell decides
 * which values are allowed. The first error throws with the file name, and with the line number
 * once parsing has begun, so a caller gets the whole list or nothing. Each cell may be measured
 * once per file.
 */
#include "protocol/measurements_file.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "protocol/measurement_keys.h"
#include "tables/number_text.h"
#include "text/code_page.h"
#include "text/integer_text.h"
#include "text/lines.h"
#include "text/utf8.h"

namespace tch::protocol {
namespace {

// These are the UTF-8 bytes of U+00A0, so comparisons with it hold only for text that has been
// through Decode.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
// The byte Windows-1251 has no character for.
constexpr char kCp1251Hole = '\x98';
// The most fields a line has: 3.8;300;снижение;value.
constexpr std::size_t kMaxFields = 4;

// Being noreturn, it lets callers go on as if the check had passed, and lets Decode end without a
// return.
[[noreturn]] void Refuse(const std::string& fileName, std::size_t line, const std::string& what) {
  throw MeasurementsFileError(fileName + ":" + IntegerText(line) + ": " + what);
}

// Takes off one blank per pass, because ordinary and no-break blanks may alternate. The result is
// a view into the caller's text.
std::string_view Trim(std::string_view text) {
  for (;;) {
    if (text.starts_with(' ') || text.starts_with('\t')) {
      text.remove_prefix(1);
    } else if (text.starts_with(kNoBreakSpace)) {
      text.remove_prefix(kNoBreakSpace.size());
    } else if (text.ends_with(' ') || text.ends_with('\t')) {
      text.remove_suffix(1);
    } else if (text.ends_with(kNoBreakSpace)) {
      text.remove_suffix(kNoBreakSpace.size());
    } else {
      return text;
    }
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The line number of byte `at`.
std::size_t LineOf(std::string_view bytes, std::size_t at) {
  return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
}

// The text as UTF-8, by the rule of the route file reader: valid UTF-8 is
// UTF-8; text with fewer well-formed multi-byte characters than bytes that
// break UTF-8, and no 0x98, is Windows-1251; anything else is refused at the
// line where UTF-8 broke.
std::string Decode(std::string_view bytes, const std::string& fileName) {
  const std::size_t broken = FindUtf8Break(bytes);
  if (broken == std::string_view::npos) return std::string(bytes);
  const Utf8Census census = CountUtf8(bytes);
  const std::size_t hole = bytes.find(kCp1251Hole);
  // A Cyrillic word in Windows-1251 typically breaks UTF-8 at its letters and forms few or no
  // valid sequences, so it is converted. A tie, such as one valid character and one breaking byte,
  // is refused as damaged UTF-8.
  if (census.multiByteCharacters < census.breakingBytes) {
    if (hole == std::string_view::npos) return Cp1251ToUtf8(bytes);
    Refuse(fileName, LineOf(bytes, hole),
           "byte 0x98 is neither UTF-8 nor a character of Windows-1251: save the file as UTF-8 "
           "or Windows-1251");
  }
  Refuse(fileName, LineOf(bytes, broken),
         "a byte that is not UTF-8, though the file's other text is: save the file as UTF-8 (or "
         "all of it as Windows-1251)");
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t semicolon = line.find(';');
    fields.push_back(Trim(line.substr(0, semicolon)));
    // Stops one field past the limit, which is enough for ParseLine to see the excess: a line with
    // twenty semicolons yields five fields. A trailing semicolon yields an empty last field.
    if (semicolon == std::string_view::npos || fields.size() > kMaxFields) return fields;
    line.remove_prefix(semicolon + 1);
  }
}

Measurement ParseLine(std::string_view line, std::size_t number, const std::string& fileName) {
  std::vector<std::string_view> fields = SplitFields(line);
  if (fields.size() > kMaxFields)
    Refuse(fileName, number,
           "more than " + IntegerText(kMaxFields) +
               " fields: a line is clause;[frequency;][row;]value");
  if (fields.size() < 2)
    Refuse(fileName, number, "no value: a line is clause;[frequency;][row;]value, as 2.7;52");
  // The last field is the value whatever the clause, and the fields before it form the key:
  // "2.7;52" gives the key "2.7" and the value "52".
  const std::string_view valueText = fields.back();
  fields.pop_back();
  std::string why;
  const std::optional<Cell> cell = CellOfKey(fields, why);
  if (!cell) Refuse(fileName, number, "unknown key: " + why);
  const std::optional<float> value = ParseMeasuredValue(valueText, *cell, why);
  if (!value) Refuse(fileName, number, KeyText(*cell) + ": " + why);
  // The value is kept as written beside the number, so writing the list out again preserves its
  // form.
  return {*cell, std::string(valueText), *value, number};
}

}  // namespace

std::optional<float> ParseMeasuredValue(std::string_view text, Cell cell, std::string& why) {
  text = Trim(text);
  const bool times = Info(Info(cell).clause).sense == LimitSense::kTimes;
  // This wording stands for zero only in clauses that count times; elsewhere it is refused as not
  // a number.
  if (times && text == "ни разу") return 0.0f;
  // Quoted before the sign is taken off, so that messages show the value as entered.
  std::string quoted = "'";
  quoted.append(text).append("'");
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Digits with blanks or U+00A0 between groups, then a decimal comma or
  // point and digits: rebuilt as the display text the core reads back.
  std::string shown;
  bool decimals = false;
  // True after a digit, so a separator cannot come first or follow another one. "1 234,5" becomes
  // "1234,5", while ",5", "12," and "- 5" are refused.
  bool digitLast = false;
  while (!text.empty()) {
    const char c = text.front();
    if (IsDigit(c)) {
      shown += c;
      digitLast = true;
      text.remove_prefix(1);
    } else if (!decimals && digitLast && (c == ',' || c == '.') && text.size() > 1 &&
               IsDigit(text[1])) {
      shown += ',';
      decimals = true;
      digitLast = false;
      text.remove_prefix(1);
    } else if (!decimals && digitLast && (c == ' ' || text.starts_with(kNoBreakSpace))) {
      text.remove_prefix(c == ' ' ? 1 : kNoBreakSpace.size());
      // A blank counts only between digits. Two in a row stop the loop with text left over, which
      // the check below refuses.
      if (text.empty() || !IsDigit(text.front())) break;
    } else {
      break;
    }
  }
  if (shown.empty() || !text.empty()) {
    why = quoted + " is not a number";
    return std::nullopt;
  }
  // The sign and the comma count even when the value is whole: "3,0" and "-0" are refused, "+3" is
  // accepted.
  if (times && (decimals || negative)) {
    why = quoted + " is no count of times: a whole number, 0 for none";
    return std::nullopt;
  }
  const float value = ParseShownNumber(shown);
  return negative ? -value : value;
}

std::vector<Measurement> ParseMeasurementsFile(std::string_view bytes,
                                               const std::string& fileName) {
  // NUL is valid UTF-8, so Decode would let it pass. The check also stops UTF-16 files, where
  // ASCII characters carry a zero byte.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    Refuse(fileName, LineOf(bytes, nul), "a NUL byte: this is not a text file");
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // Left in place, the mark would hide a leading '#' or become part of the first clause number.
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  const std::vector<std::string> lines = SplitLines(Decode(bytes, fileName));
  std::vector<Measurement> measurements;
  // Holds the line on which each cell was first seen. Lines count from 1, so 0 means not yet.
  std::array<std::size_t, kCellCount> lineOfCell{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    // Skipped lines still advance the index, which keeps reported numbers equal to those in the
    // file. A '#' after a value does not start a comment.
    if (line.empty() || line.front() == '#') continue;
    Measurement measurement = ParseLine(line, i + 1, fileName);
    std::size_t& seen = lineOfCell[static_cast<std::size_t>(measurement.cell)];
    if (seen != 0)
      Refuse(
          fileName, i + 1,
          KeyText(measurement.cell) + " measured twice (first on line " + IntegerText(seen) + ")");
    seen = i + 1;
    measurements.push_back(std::move(measurement));
  }
  return measurements;
}

std::vector<Measurement> LoadMeasurementsFile(const std::filesystem::path& path,
                                              const std::string& fileName) {
  std::error_code ec;
  // Checked separately because some platforms open a folder as a stream and fail only on reading.
  // With the error code a missing path does not throw here and is left to the open below.
  if (std::filesystem::is_directory(path, ec))
    throw MeasurementsFileError(fileName + ": a folder, not a measurements file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw MeasurementsFileError(fileName + ": cannot be opened");
  std::string bytes;
  char buffer[65536];
  // The final block is usually short: read then fails but gcount is positive, so its bytes are
  // still taken. The next pass reads nothing and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checked after each block, so memory passes the limit by at most one buffer. Exactly 16 MiB
    // is accepted.
    if (bytes.size() > kMaxFileBytes)
      throw MeasurementsFileError(fileName + ": larger than 16 MiB; this is no measurements file");
  }
  if (in.bad()) throw MeasurementsFileError(fileName + ": cannot be read");
  return ParseMeasurementsFile(bytes, fileName);
}

// Lines come out in cell order whatever the order given. Texts are written as they stand, and a
// cell listed twice gives two lines, which ParseMeasurementsFile would refuse.
std::string WriteMeasurementsFile(const std::vector<Measurement>& measurements) {
  std::vector<const Measurement*> ordered;
  for (const Measurement& m : measurements) ordered.push_back(&m);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Measurement* a, const Measurement* b) { return a->cell < b->cell; });
  std::string out = "# Измеренные значения: пункт;[частота;][строка;]значение\n";
  for (const Measurement* m : ordered) out += KeyText(m->cell) + ";" + m->text + "\n";
  return out;
}

}  // namespace tch::protocol
