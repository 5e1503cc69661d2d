/*
 * Turns the outcome of one calculation into a JSON object or a plain-text report in Russian, each
 * returned as one string. JsonReport walks the sheet's catalogue of result cells and escapes each
 * text through JsonString. TextReport follows a fixed layout instead: the constants below tie
 * clause labels and frequencies to cell names, and small helpers wrap, pad and underline. Widths
 * are counted in characters by DisplayWidth, never in bytes, because Cyrillic letters take two
 * bytes each in UTF-8.
 */
#include "report.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "text/utf8.h"

namespace tch::cli {
namespace {

// The texts of the results window: tab captions, clause labels, row headers.
constexpr std::string_view kClause24 = "2.4  Частотная характеристика остаточного затухания";
constexpr std::string_view kClause38 = "3.8  ГВП";
constexpr std::string_view kClause25 =
    "2.5  Среднеминутное значение псофометрической мощности шума, пВтОп";
constexpr std::string_view kClause26 =
    "2.6  Превышение уровеня псофометрической мощности шума при \"разовых\" измерениях";
constexpr std::string_view kClause27 =
    "2.7  Защищенность от внятных переходных влияний между прямым и  обратным направлениями "
    "передачи, дБ";
constexpr std::string_view kClause29 =
    "2.9  Защищенность сигнала от псофометрической мощности сопровождающих помех, дБ";
constexpr std::string_view kClause32 =
    "3.2  Уровень среднеминутной невзвешенной мощности шума, пВтО";
constexpr std::string_view kClause33 = "3.3  Превышение при \"разовых\" измерениях";
constexpr std::string_view kClause34 = "3.4  АХ (только  для каналов ТТ)";
constexpr std::string_view kClause35 =
    "3.5  Коэффициенты нелинейных искажений (только для каналов ТТ)";
constexpr std::string_view kClause35Total = "суммарный";
constexpr std::string_view kClause35Third = "по 3-й гармонике";
constexpr std::string_view kClause35Product = "по продукту 2 f1 - f2";
constexpr std::string_view kClause36 = "3.6  Защищенность от продуктов паразитной модуляции, дБ";
constexpr std::string_view kClause37 = "3.7  Измерение частоты, Гц";
constexpr std::string_view kClause310 = "3.10  ИП, КП (СА, СФ) для сеансов с превышением, %";
constexpr std::string_view kClause314 = "3.14  Дрожание фазы";
constexpr std::string_view kFrequencyHeader = "Частота, Гц";
constexpr std::string_view kExcessDbHeader = "Превышение, дБ";
constexpr std::string_view kDecreaseDbHeader = "Cнижение, дБ";  // the first letter is a Latin C
constexpr std::string_view kExcessMsHeader = "Превышение, мс";
constexpr std::string_view kDecreaseMsHeader = "Cнижение, мс";  // the first letter is a Latin C
constexpr std::string_view kTab1 = "АЧХ и ГВП";
constexpr std::string_view kTab2 = "Основные  характеристики  канала";
constexpr std::string_view kTab3 = "Дополнительные  характеристики  канала";

// The clause 2.4 table: frequency and excess cell; 1020 Hz is the fixed "0".
struct Column {
  // The frequency is only a printed label; no calculation uses it.
  std::string_view frequency;
  std::string_view excess;    // cell name, or empty for the fixed "0"
  // Left empty throughout the 2.4 table and not read there, as that clause has one decrease for
  // the whole band, added as a row of its own.
  std::string_view decrease;  // cell name, or empty for the fixed "0"
};

constexpr Column kClause24Columns[] = {{"300", "StaticText1", {}},  {"400", "StaticText2", {}},
                                       {"600", "StaticText3", {}},  {"1020", {}, {}},
                                       {"1200", "StaticText4", {}}, {"1600", "StaticText5", {}},
                                       {"2000", "StaticText6", {}}, {"2600", "StaticText7", {}},
                                       {"3000", "StaticText8", {}}, {"3400", "StaticText9", {}}};

// The cell numbers do not run in step: 1000 Hz pairs 45 with 76, while 1400 Hz pairs 47 with 77.
// The names are therefore spelled out and cannot be computed from the row. 1900 Hz has no cells
// and shows "0" in both columns.
constexpr Column kClause38Columns[] = {{"300", "StaticText40", "StaticText46"},
                                       {"400", "StaticText41", "StaticText58"},
                                       {"500", "StaticText42", "StaticText59"},
                                       {"600", "StaticText43", "StaticText74"},
                                       {"800", "StaticText44", "StaticText75"},
                                       {"1000", "StaticText45", "StaticText76"},
                                       {"1400", "StaticText47", "StaticText77"},
                                       {"1600", "StaticText48", "StaticText78"},
                                       {"1900", {}, {}},
                                       {"2200", "StaticText50", "StaticText80"},
                                       {"2400", "StaticText51", "StaticText81"},
                                       {"2800", "StaticText52", "StaticText82"},
                                       {"3000", "StaticText53", "StaticText83"},
                                       {"3200", "StaticText54", "StaticText84"},
                                       {"3300", "StaticText55", "StaticText85"},
                                       {"3400", "StaticText56", "StaticText86"}};

// The 2.4 decrease cell spans the whole band.
constexpr std::string_view kWholeBand = "300–3400";

constexpr std::size_t kWidth = 80;
// Five blanks, as wide as "2.4  ", so that continued lines and values start under the label's
// first word.
constexpr std::string_view kIndent = "     ";  // under the text after the clause number

// `text` padded with blanks to `width` columns, on the left or the right.
std::string Pad(std::string_view text, std::size_t width, bool right) {
  // A text already as wide as the column or wider is returned whole, without blanks; the test also
  // keeps the unsigned subtraction from wrapping round.
  const std::size_t w = DisplayWidth(text);
  const std::string blanks(w < width ? width - w : 0, ' ');
  return right ? blanks + std::string(text) : std::string(text) + blanks;
}

// Trailing blanks are dropped here, so callers may pad or indent freely: an empty last column or
// an empty value leaves none behind.
void AppendLine(std::string& out, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

// A heading underlined to its width.
void Heading(std::string& out, std::string_view text, char underline) {
  AppendLine(out, std::string(text));
  // Counted in columns: "АЧХ и ГВП" gets 9 dashes, though it takes 16 bytes.
  AppendLine(out, std::string(DisplayWidth(text), underline));
  out += '\n';
}

// Wraps `text` at blanks into lines of at most kWidth columns; lines after the
// first start with kIndent. A word wider than a line stays whole.
void Wrapped(std::string& out, std::string_view text) {
  // Empty for the first line and kIndent from the second on, so the first line has room for 80
  // columns and later ones for 75.
  std::string_view prefix;
  // The columns of what is left of the text, counted once and then less
  // what each line takes, so that wrapping stays linear in the text.
  std::size_t remaining = DisplayWidth(text);
  // The 2.7 label has 99 columns. The last blank that fits comes after 72, so the first line takes
  // 72 and the blank is dropped. That leaves 99 - 73 = 26, and with the indent 31 columns, which
  // ends the loop.
  while (DisplayWidth(prefix) + remaining > kWidth) {
    const std::size_t room = kWidth - DisplayWidth(prefix);
    // The last blank whose text before it fits.
    std::size_t cut = std::string_view::npos;
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Continuation bytes (10xxxxxx) add no column, so a letter of two bytes counts once.
      if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
      // Only the first blank of a run is a place to cut, and never one at the start. The two
      // blanks put before each message therefore stay, and no empty line is made from them.
      if (text[i] == ' ' && i > 0 && text[i - 1] != ' ' && columns <= room) cut = i;
      // The scan goes one character past `room`, because a blank right after a full line is still
      // a good cut: with room 80, a blank that has 80 columns before it is accepted.
      if (++columns > room + 1) break;
    }
    // With nowhere to cut, what is left goes out uncut; going round again would change nothing and
    // never end.
    if (cut == std::string_view::npos) break;
    std::size_t begin = cut;
    while (begin < text.size() && text[begin] == ' ') ++begin;
    AppendLine(out, std::string(prefix) + std::string(text.substr(0, cut)));
    // Takes off the printed part together with the blanks skipped after it, keeping `remaining`
    // equal to the width of the shortened `text`.
    remaining -= DisplayWidth(text.substr(0, begin));
    text.remove_prefix(begin);
    prefix = kIndent;
  }
  AppendLine(out, std::string(prefix) + std::string(text));
}

struct Row {
  std::string frequency, excess, decrease;
};

// A frequency table: right-aligned columns under the three row headers of
// the results window.
void FrequencyTable(std::string& out, const std::vector<Row>& rows, std::string_view excessHeader,
                    std::string_view decreaseHeader) {
  // Each column is as wide as its widest entry, header included. With the 2.4 headers that is at
  // least 11, 14 and 12, so a line takes 2 + 11 + 3 + 14 + 3 + 12 = 45 columns.
  std::size_t widths[3] = {DisplayWidth(kFrequencyHeader), DisplayWidth(excessHeader),
                           DisplayWidth(decreaseHeader)};
  for (const Row& row : rows) {
    widths[0] = std::max(widths[0], DisplayWidth(row.frequency));
    widths[1] = std::max(widths[1], DisplayWidth(row.excess));
    widths[2] = std::max(widths[2], DisplayWidth(row.decrease));
  }
  const auto line = [&](std::string_view a, std::string_view b, std::string_view c) {
    AppendLine(out, "  " + Pad(a, widths[0], true) + "   " + Pad(b, widths[1], true) + "   " +
                        Pad(c, widths[2], true));
  };
  line(kFrequencyHeader, excessHeader, decreaseHeader);
  for (const Row& row : rows) line(row.frequency, row.excess, row.decrease);
  out += '\n';
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
  std::size_t columns = 0;
  // Counts the bytes that begin a character: "300–3400" gives 8 columns from 10 bytes, as the dash
  // takes three.
  for (unsigned char c : text) columns += (c & 0xC0) != 0x80;
  return columns;
}

std::string JsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and pass the test
  // for control characters below.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = p[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x20) {
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        default:
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
      }
      ++i;
      continue;
    }
    const std::size_t len = Utf8SequenceLength(text.substr(i));
    if (len == 0) {
      // U+FFFD in UTF-8. Only one byte is skipped, so the next one is tried as the start of a
      // character and valid text after a bad byte is kept.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    out.append(text.substr(i, len));
    i += len;
  }
  return out + "\"";
}

std::string JsonReport(const RunOutcome& outcome) {
  std::string out = "{\n  \"cells\": {";
  // Tells the first entry, which has no comma before it, from the rest; it is set again for the
  // messages.
  bool first = true;
  for (std::string_view cell : ResultSheet::ResultCellNames()) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += JsonString(cell) + ": " + JsonString(outcome.sheet.GetText(cell));
  }
  out += "\n  },\n  \"messages\": [";
  first = true;
  for (const std::string& message : outcome.messages) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += JsonString(message);
  }
  // With no messages nothing was written after the bracket, so the list closes on the same line as
  // "[]".
  out += outcome.messages.empty() ? "]" : "\n  ]";
  out += ",\n  \"error\": ";
  // null, not an empty string, marks a run without an error; the detail below follows the same
  // rule.
  out += outcome.error ? JsonString(*outcome.error) : "null";
  out += ",\n  \"error_detail\": ";
  out += outcome.errorDetail ? JsonString(*outcome.errorDetail) : "null";
  out += "\n}\n";
  return out;
}

std::string TextReport(const RunOutcome& outcome) {
  const ResultSheet& sheet = outcome.sheet;
  // An empty name stands for a table point without a cell and gives "0"; any other name is looked
  // up in the sheet.
  const auto cell = [&](std::string_view name) -> std::string {
    return name.empty() ? "0" : sheet.GetText(name);
  };
  // A clause with one value: the label, then the value under its text.
  const auto clause = [&](std::string& out, std::string_view label, std::string value) {
    Wrapped(out, label);
    AppendLine(out, std::string(kIndent) + value);
    out += '\n';
  };

  std::string out;
  Heading(out, "Расчётные нормы", '=');

  Heading(out, kTab1, '-');
  Wrapped(out, kClause24);
  out += '\n';
  std::vector<Row> rows;
  for (const Column& column : kClause24Columns)
    rows.push_back({std::string(column.frequency), cell(column.excess), {}});
  // The only row of this table with a decrease; its excess stays blank, just as the decrease does
  // in the rows above.
  rows.push_back({std::string(kWholeBand), {}, sheet.GetText("StaticText10")});
  FrequencyTable(out, rows, kExcessDbHeader, kDecreaseDbHeader);

  Wrapped(out, kClause38);
  out += '\n';
  // `rows` is used again for clause 3.8 and must be emptied first, or the 2.4 rows would be
  // printed twice.
  rows.clear();
  for (const Column& column : kClause38Columns)
    rows.push_back({std::string(column.frequency), cell(column.excess), cell(column.decrease)});
  FrequencyTable(out, rows, kExcessMsHeader, kDecreaseMsHeader);

  Heading(out, kTab2, '-');
  clause(out, kClause25, cell("StaticText60"));
  clause(out, kClause26, cell("StaticText61"));
  clause(out, kClause27, cell("StaticText62"));
  clause(out, kClause29, cell("StaticText63"));

  Heading(out, kTab3, '-');
  clause(out, kClause32, cell("StaticText64"));
  clause(out, kClause33, cell("StaticText65"));
  clause(out, kClause34, cell("StaticText66"));
  Wrapped(out, kClause35);
  // The longest of the three labels has 21 columns, so each value starts after 5 + 21 + 3 = 29
  // columns, one under another.
  const std::size_t labelWidth = std::max(
      {DisplayWidth(kClause35Total), DisplayWidth(kClause35Third), DisplayWidth(kClause35Product)});
  for (const auto& [label, name] :
       {std::pair{kClause35Total, "StaticText67"}, std::pair{kClause35Third, "StaticText68"},
        std::pair{kClause35Product, "StaticText69"}}) {
    AppendLine(out, std::string(kIndent) + Pad(label, labelWidth, false) + "   " + cell(name));
  }
  out += '\n';
  // The one clause with two cells, shown side by side on its value line.
  clause(out, kClause36, cell("StaticText70") + "   " + cell("StaticText87"));
  clause(out, kClause37, cell("StaticText71"));
  clause(out, kClause310, cell("StaticText72"));
  clause(out, kClause314, cell("StaticText73"));

  if (!outcome.messages.empty()) {
    AppendLine(out, "Сообщения:");
    for (const std::string& message : outcome.messages) Wrapped(out, "  " + message);
    out += '\n';
  }
  // The tables above are printed even after an error, so this last line is what tells the reader
  // whether the calculation reached its end.
  if (outcome.error) {
    Wrapped(out, "Расчёт прерван ошибкой: " + *outcome.error);
  } else {
    AppendLine(out, "Расчёт выполнен полностью.");
  }
  return out;
}

}  // namespace tch::cli
