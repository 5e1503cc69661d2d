/*
 * Writes one spreadsheet row at a time: AppendCsvRow passes each field through CsvField, which
 * repairs the UTF-8, then puts the apostrophe before formulas, then quotes. StartsAFormula relies
 * on IsDisplayNumber to let signed numbers through, so a change to the number grammar also changes
 * which fields get an apostrophe.
 */
#include "text/csv.h"

#include "text/blanks.h"
#include "text/utf8.h"

namespace tch {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// Digits in the display grouping: one to three digits, then groups of three
// after a blank or U+00A0; or plain digits. Returns the rest of the text.
std::string_view SkipGroupedDigits(std::string_view text, bool& any) {
  std::size_t run = 0;
  while (run < text.size() && IsDigit(text[run])) ++run;
  any = run > 0;
  if (run == 0) return text;
  text.remove_prefix(run);
  // Four or more digits count as plain, so "1234 567" leaves " 567" behind and is no number.
  if (run > 3) return text;
  for (;;) {
    const std::size_t separator = text.starts_with(kNoBreakSpace) ? kNoBreakSpace.size()
                                  : text.starts_with(' ')         ? 1
                                                                  : 0;
    if (separator == 0 || text.size() < separator + 3) return text;
    const std::string_view group = text.substr(separator, 3);
    if (!IsDigit(group[0]) || !IsDigit(group[1]) || !IsDigit(group[2])) return text;
    // A fourth digit breaks the group: "1 2345" stops after the 1, and IsDisplayNumber then
    // rejects the rest.
    if (text.size() > separator + 3 && IsDigit(text[separator + 3])) return text;
    text.remove_prefix(separator + 3);
  }
}

}  // namespace

bool IsDisplayNumber(std::string_view text) {
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  bool any = false;
  text = SkipGroupedDigits(text, any);
  if (!any) return false;
  if (text.starts_with(',') || text.starts_with('.')) {
    text.remove_prefix(1);
    if (text.empty() || !IsDigit(text.front())) return false;
    while (!text.empty() && IsDigit(text.front())) text.remove_prefix(1);
  }
  if (text.starts_with('%')) text.remove_prefix(1);
  return text.empty();
}

bool StartsAFormula(std::string_view text) {
  if (text.empty()) return false;
  const char first = text.front();
  const bool trigger = first == '=' || first == '+' || first == '-' || first == '@' ||
                       first == '\t' || first == '\r';
  return trigger && !IsDisplayNumber(text);
}

std::string CsvField(std::string_view raw) {
  std::string text = ValidUtf8(raw);
  // The apostrophe goes in before the quoting, so that it ends up inside the quotes: =A;B becomes
  // "'=A;B".
  if (StartsAFormula(text)) text.insert(0, 1, '\'');
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void AppendCsvRow(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out += ';';
    first = false;
    out += CsvField(field);
  }
  out += "\r\n";
}

}  // namespace tch
