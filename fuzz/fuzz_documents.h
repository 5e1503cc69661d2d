#pragma once

// Checks of the documents the writers make, shared by the fuzz targets that
// reach them: a CSV sheet a spreadsheet opens safely, an HTML sheet that is
// well-formed XML, a text for a terminal that cannot steer it.

#include <expat.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "text/csv.h"
#include "text/quote.h"
#include "text/utf8.h"

namespace tch::fuzz {

// Where a text for the terminal carries a character that steers it: C0
// (the line end aside, and the tab in a report, which keeps its tabs as
// TerminalSafeText does), DEL, C1, and the bidirectional embeddings,
// overrides and isolates; npos for none. The text is UTF-8.
inline std::size_t SteeringCharacter(std::string_view text, bool tabs) {
  const std::u32string decoded = tch::DecodeUtf8(text);
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const char32_t c = decoded[i];
    if (c == '\n' || (tabs && c == '\t')) continue;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069))
      return i;
  }
  return std::string_view::npos;
}

// A text for the terminal: UTF-8, nothing that steers it; a report
// (`tabs`) may hold tabs.
inline void CheckTerminalText(std::string_view text, const std::string& what, bool tabs) {
  if (!tch::IsValidUtf8(text)) Fail(what + " is not UTF-8");
  const std::size_t at = SteeringCharacter(text, tabs);
  if (at == std::string_view::npos) return;
  const std::u32string decoded = tch::DecodeUtf8(text);
  const std::size_t from = at > 30 ? at - 30 : 0;
  std::string around;
  for (char32_t c : decoded.substr(from, 60)) tch::AppendUtf8(around, c);
  Fail(what + " carries a raw control character (code " +
       std::to_string(static_cast<unsigned>(decoded[at])) +
       ") in: " + tch::EscapedForTerminal(around, 60));
}

// A CSV sheet as the writers make it: UTF-8 after a byte-order mark, rows
// ended by CR LF, a field quoted when it holds ';', '"' or a line end, its
// quotes doubled; no field that a spreadsheet would take for a formula
// unless it is a number as the sheets show one. Returns the rows' fields.
inline std::vector<std::vector<std::string>> CheckCsvSheet(std::string_view csv,
                                                           const std::string& what) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (!csv.starts_with(kBom)) Fail(what + ": no byte-order mark");
  if (!tch::IsValidUtf8(csv)) Fail(what + " is not UTF-8");
  if (!csv.ends_with("\r\n")) Fail(what + ": the last row has no CR LF");
  csv.remove_prefix(kBom.size());
  std::vector<std::vector<std::string>> rows;
  std::size_t i = 0;
  const auto checkField = [&](const std::string& field, bool quoted) {
    if (!quoted && field.find_first_of(";\"\r\n") != std::string::npos)
      Fail(what + ": an unquoted field holds a separator: " + Quoted(field));
    if (tch::StartsAFormula(field) && !tch::IsDisplayNumber(field))
      Fail(what + ": a field a spreadsheet reads as a formula: " + Quoted(field));
  };
  while (i < csv.size()) {
    // One row: fields up to CR LF outside quotes.
    std::vector<std::string>& row = rows.emplace_back();
    for (;;) {
      std::string field;
      bool quoted = false;
      if (i < csv.size() && csv[i] == '"') {
        quoted = true;
        ++i;
        for (;;) {
          if (i >= csv.size()) Fail(what + ": a quoted field without its closing quote");
          if (csv[i] == '"') {
            if (i + 1 < csv.size() && csv[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field += csv[i++];
        }
      } else {
        while (i < csv.size() && csv[i] != ';' && csv[i] != '\r' && csv[i] != '\n')
          field += csv[i++];
      }
      checkField(field, quoted);
      row.push_back(std::move(field));
      if (i < csv.size() && csv[i] == ';') {
        ++i;
        continue;
      }
      if (csv.substr(i, 2) != "\r\n") Fail(what + ": a row not ended by CR LF");
      i += 2;
      break;
    }
  }
  return rows;
}

// A document (or a fragment, wrapped here in one element) well-formed as
// XML, checked with expat; `what` names it in the failure.
inline void CheckWellFormedXml(std::string_view markup, const std::string& what,
                               bool fragment = false) {
  if (!tch::IsValidUtf8(markup)) Fail(what + " is not UTF-8");
  std::string text(markup);
  // The doctype of an HTML document names no DTD expat could read.
  if (text.starts_with("<!DOCTYPE html>"))
    text.erase(0, std::string_view("<!DOCTYPE html>").size());
  if (fragment) text = "<div>" + text + "</div>";
  XML_Parser parser = XML_ParserCreate("UTF-8");
  const bool parsed =
      XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  std::string why;
  if (!parsed) {
    const auto line = XML_GetCurrentLineNumber(parser);
    const auto column = XML_GetCurrentColumnNumber(parser);
    why = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
          std::to_string(line) + ", column " + std::to_string(column);
  }
  XML_ParserFree(parser);
  if (!parsed) Fail(what + " is not well-formed XML: " + why);
}

}  // namespace tch::fuzz
