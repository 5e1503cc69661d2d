/*
 * Writes semicolon-separated rows, passing each field through CsvField so that a separator inside
 * it cannot split it.
 */
#include "text/csv.h"

namespace tch {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A field a"b comes out as "a""b".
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
