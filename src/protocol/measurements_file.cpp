/*
 * Reads measurements files into checked values and writes such values back as text.
 * LoadMeasurementsFile gathers the bytes under a size limit and passes them to
 * ParseMeasurementsFile, which decodes them to UTF-8, splits them into lines and gives each value
 * line to ParseLine. There CellOfKey resolves the key and ParseMeasuredValue the number. The first
 * fault throws MeasurementsFileError, so a caller gets the whole file or nothing. Trimming and
 * number reading look for U+00A0 as two UTF-8 bytes and therefore must run after decoding.
 */
#include "protocol/measurements_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

#include "protocol/measurement_keys.h"
#include "tables/number_text.h"
#include "text/blanks.h"
#include "text/code_page.h"
#include "text/integer_text.h"
#include "text/lines.h"
#include "text/messages.h"
#include "text/quote.h"
#include "text/utf8.h"

namespace tch::protocol {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
// The byte Windows-1251 has no character for.
constexpr char kCp1251Hole = '\x98';
// What a file that is refused is not.
constexpr std::string_view kWhat = "файл измерений";
// The most fields a line has: 3.8;300;снижение;value.
constexpr std::size_t kMaxFields = 4;

// Being noreturn, it lets callers use their optional values right after the check and lets Decode
// end without a return statement.
[[noreturn]] void Refuse(const std::string& fileName, std::size_t line, const std::string& what) {
  throw MeasurementsFileError(fileName + ":" + IntegerText(line) + ": " + what);
}

// Takes one blank per pass from either end, so spaces, tabs and U+00A0 may be mixed in any order.
// The result is a view into the caller's text.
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

// The largest count of times: what 32 bits hold.
constexpr std::uint32_t kMaxCount = std::numeric_limits<std::uint32_t>::max();

// The length of the blank or U+00A0 that `text` starts with, 0 for none.
std::size_t GroupSeparator(std::string_view text) {
  if (text.starts_with(' ')) return 1;
  if (text.starts_with(kNoBreakSpace)) return kNoBreakSpace.size();
  return 0;
}

// An unsigned decimal as it is shown: digits, or one to three digits and
// groups of three after one blank or U+00A0 each, then a decimal comma or
// point with digits. Its digits with a point for from_chars; none for any
// other text ("1 0 0", "2 .4", "1234 567").
std::optional<std::string> DecimalOfShown(std::string_view text) {
  // Worked example: "12 345,5" gives the run "12", then the group "345", then the decimals "5",
  // and returns "12345.5".
  std::string digits;
  std::size_t run = 0;
  while (run < text.size() && IsDigit(text[run])) ++run;
  if (run == 0) return std::nullopt;
  digits.append(text.substr(0, run));
  text.remove_prefix(run);
  // Groups are allowed only after a first run of one to three digits. In "1234 567" the run is 4,
  // the loop is not entered, and the leftover " 567" is refused at the end. A separator not
  // followed by exactly three digits refuses the text at once.
  for (std::size_t separator = GroupSeparator(text); separator > 0 && run <= 3;
       separator = GroupSeparator(text)) {
    const std::string_view group = text.substr(separator);
    std::size_t length = 0;
    while (length < group.size() && IsDigit(group[length])) ++length;
    if (length != 3) return std::nullopt;
    digits.append(group.substr(0, 3));
    text.remove_prefix(separator + 3);
  }
  if (!text.empty() && (text.front() == ',' || text.front() == '.')) {
    text.remove_prefix(1);
    std::size_t decimals = 0;
    while (decimals < text.size() && IsDigit(text[decimals])) ++decimals;
    // A comma or point with no digit after it, as in "5,", is no number.
    if (decimals == 0) return std::nullopt;
    digits.append(".").append(text.substr(0, decimals));
    text.remove_prefix(decimals);
  }
  if (!text.empty()) return std::nullopt;
  return digits;
}

// The line number of byte `at`.
std::size_t LineOf(std::string_view bytes, std::size_t at) {
  // Counts the line feeds before `at`, so a byte on the first line gives 1, in step with the i + 1
  // numbering of ParseMeasurementsFile.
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
  // Example: one well-formed multi-byte character against three breaking bytes is taken as
  // Windows-1251, while two against two is refused as damaged UTF-8. The byte 0x98 matters only
  // once the count has favoured Windows-1251.
  if (census.multiByteCharacters < census.breakingBytes) {
    if (hole == std::string_view::npos) return Cp1251ToUtf8(bytes);
    Refuse(fileName, LineOf(bytes, hole), messages::Cp1251Hole(0));
  }
  Refuse(fileName, LineOf(bytes, broken),
         messages::StrayUtf8Byte(0, "0x" + HexDigits(static_cast<unsigned char>(bytes[broken]))));
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t semicolon = line.find(';');
    fields.push_back(Trim(line.substr(0, semicolon)));
    // Stops as soon as there is one field too many. A line with hundreds of semicolons thus yields
    // five fields, which is enough for ParseLine to refuse it.
    if (semicolon == std::string_view::npos || fields.size() > kMaxFields) return fields;
    line.remove_prefix(semicolon + 1);
  }
}

Measurement ParseLine(std::string_view line, std::size_t number, const std::string& fileName) {
  std::vector<std::string_view> fields = SplitFields(line);
  if (fields.size() > kMaxFields)
    Refuse(fileName, number, messages::MeasurementTooManyFields(kMaxFields));
  if (fields.size() < 2) Refuse(fileName, number, std::string(messages::MeasurementWithoutValue()));
  // The value is always the last field and everything before it is the key: "3.8;300;снижение;6,0"
  // leaves three key fields and the value "6,0". An empty last field passes the field count but is
  // refused as no number.
  const std::string_view valueText = fields.back();
  fields.pop_back();
  std::string why;
  const std::optional<Cell> cell = CellOfKey(fields, why);
  if (!cell) Refuse(fileName, number, messages::UnknownMeasurementKey(why));
  const std::optional<double> value = ParseMeasuredValue(valueText, *cell, why);
  if (!value) Refuse(fileName, number, KeyText(*cell) + ": " + why);
  return {*cell, std::string(valueText), *value, number};
}

}  // namespace

// Works for a single typed value as well as for a file line, so it trims for itself. Trimming
// happens before quoting, so a refusal shows the text without its outer blanks.
std::optional<double> ParseMeasuredValue(std::string_view text, Cell cell, std::string& why) {
  text = Trim(text);
  const bool times = Info(Info(cell).clause).sense == LimitSense::kTimes;
  // A count of times may be given in words; this phrase reads as zero and for other cells is
  // refused like any text that is no number.
  if (times && text == "ни разу") return 0.0;
  const std::string quoted = "'" + EscapedForTerminal(text, kQuotedCharacters) + "'";
  bool negative = false;
  std::string_view rest = text;
  // One sign at most is taken here, and digits must follow directly: "- 5" and "--5" are both
  // refused by DecimalOfShown.
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  const std::optional<std::string> number = DecimalOfShown(rest);
  if (!number) {
    why = messages::NotANumber(quoted);
    return std::nullopt;
  }
  const bool decimals = number->find('.') != std::string::npos;
  // For a count even "2,0" is refused, since the test is for a written decimal part and not for a
  // whole value. "+3" passes.
  if (times && (decimals || negative)) {
    why = messages::NotACountOfTimes(quoted);
    return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(number->data(), number->data() + number->size(), value);
  // from_chars leaves `value` unchanged when the number is out of range, so the error code has to
  // be tested besides the size.
  const bool tooLarge = ec == std::errc::result_out_of_range ||
                        value > static_cast<double>(std::numeric_limits<float>::max());
  // The largest accepted count is 4294967295; "4 294 967 296" is refused. This test comes before
  // the general one so that counts get their own message.
  if (times && (tooLarge || value > static_cast<double>(kMaxCount))) {
    why = messages::CountOfTimesTooLarge(quoted, kMaxCount);
    return std::nullopt;
  }
  if (tooLarge) {
    why = messages::BeyondSinglePrecision(quoted);
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::vector<Measurement> ParseMeasurementsFile(std::string_view bytes, const std::string& fileName,
                                               ChannelDetails* details) {
  // Done on the raw bytes, before any decoding or splitting.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    Refuse(fileName, LineOf(bytes, nul), std::string(messages::NulByte()));
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first line and hide its leading '#' or clause
  // number.
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  const std::vector<std::string> lines = SplitLines(Decode(bytes, fileName));
  std::vector<Measurement> measurements;
  // Holds the line each cell was first seen on, indexed by the cell. Zero can stand for "not yet"
  // because lines are numbered from 1.
  std::array<std::size_t, kCellCount> lineOfCell{};
  ChannelDetails read;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    // The details of the measurement stand before its first value.
    if (measurements.empty() && IsDetailLine(line)) ReadDetailLine(line, read);
    if (line.empty() || line.front() == '#') continue;
    Measurement measurement = ParseLine(line, i + 1, fileName);
    std::size_t& seen = lineOfCell[static_cast<std::size_t>(measurement.cell)];
    if (seen != 0)
      Refuse(fileName, i + 1, messages::MeasuredTwice(KeyText(measurement.cell), seen));
    seen = i + 1;
    measurements.push_back(std::move(measurement));
  }
  // Assigned only after every line has been read, so a refused file leaves the caller's details as
  // they were.
  if (details != nullptr) *details = std::move(read);
  return measurements;
}

std::vector<Measurement> LoadMeasurementsFile(const std::filesystem::path& path,
                                              const std::string& fileName,
                                              ChannelDetails* details) {
  std::error_code ec;
  // The error_code overload does not throw; if the query fails, opening the file below decides.
  if (std::filesystem::is_directory(path, ec))
    throw MeasurementsFileError(fileName + ": " + messages::FolderNotFile(kWhat));
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw MeasurementsFileError(messages::CannotOpen(fileName, messages::SystemReason(errno)));
  std::string bytes;
  char buffer[65536];
  // The last, shorter block makes read() fail although bytes arrived, so gcount() keeps the loop
  // going for it. The limit is checked after each block, which bounds memory to 16 MiB plus one
  // block; a file of exactly 16 MiB passes.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxFileBytes)
      throw MeasurementsFileError(fileName + ": " +
                                  messages::LargerThan(kMaxFileBytes >> 20, kWhat));
  }
  // The loop also ends at a normal end of file; bad() picks out a real read error.
  if (in.bad()) throw MeasurementsFileError(messages::CannotRead(fileName, {}));
  return ParseMeasurementsFile(bytes, fileName, details);
}

std::string WriteMeasurementsFile(const std::vector<Measurement>& measurements,
                                  const ChannelDetails& details) {
  // Sorts pointers, leaving the caller's vector in its own order. They stay valid because the
  // vector is not changed here.
  std::vector<const Measurement*> ordered;
  for (const Measurement& m : measurements) ordered.push_back(&m);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Measurement* a, const Measurement* b) { return a->cell < b->cell; });
  std::string out = DetailLines(details);
  out += "# Измеренные значения: пункт;[частота;][строка;]значение\n";
  // Writes the text as it was entered, not the parsed number, so "2,10" keeps its comma and its
  // last zero.
  for (const Measurement* m : ordered) out += KeyText(m->cell) + ";" + m->text + "\n";
  return out;
}

}  // namespace tch::protocol
