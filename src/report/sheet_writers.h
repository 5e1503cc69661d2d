#pragma once

// The writers of the norm sheet. None needs Qt; the CLI and the desktop
// application call the same functions.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "norms/explanation.h"
#include "protocol/verdict.h"
#include "report/norm_sheet.h"
#include "text/markup.h"

namespace tch::report {

// The sections the text report of tch-norms-cli adds after the figures: the
// heading, the route table, the clauses not computed, the tables used with
// their digests and the illustrative words. UTF-8, at most 80 columns where
// the texts allow.
std::string TextSections(const NormSheet& sheet);
// TextSections written to `out` in pieces as they are made.
void WriteTextSections(std::ostream& out, const NormSheet& sheet);

// The JSON report: the run's members ("cells" keyed by control name in
// catalogue order, "messages", "error", "error_detail", "data_root"), then
// "heading", "channel", "route", "tables", "table_set" and "clauses" (number,
// label, unit, state, cells with name, row, frequency and text). Indented by
// two blanks, ending with a line end.
std::string JsonReport(const NormSheet& sheet);

// Where the object of the JSON report holds the route: in the tree, or as a
// null member "route" that WriteJsonReport (json_indented_writer.h) writes
// from the sheet's route table, a route's stations being the one part of
// the report without bound.
enum class RouteMember : bool { kInTree, kFromSheet };

// The "channel" member of the JSON report: every field of the channel's
// details by its English key ("designation", "end_a"...), null when not
// given, and "other": the lines of fields the program does not know, each
// {"key", "value"}.
nlohmann::ordered_json ChannelJson(const ChannelDetails& details);

// The object JsonReport writes, for a caller that adds to it or writes it
// otherwise (a batch's JSON Lines).
nlohmann::ordered_json JsonReportObject(const NormSheet& sheet,
                                        RouteMember route = RouteMember::kInTree);
// A JSON report object is written as JsonReport writes it by
// JsonReportText(report, sheet) in json_indented_writer.h.

// The CSV sheet: UTF-8 with a byte-order mark, ';' between fields, CR LF
// line ends, fields quoted where they hold ';', '"' or a line end. A header
// row, then one row a result cell in display order:
//   Пункт;Строка;Частота, Гц;Значение;Единица
// The texts are the cells' own (decimal comma).
std::string CsvReport(const NormSheet& sheet);

// The header row of the CSV sheet.
inline constexpr std::string_view kCsvHeader[] = {"Пункт", "Строка", "Частота, Гц", "Значение",
                                                  "Единица"};
inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";

// The CSV of many routes (a batch) as one document: the byte-order mark and
// one header row with the route file first (CsvBatchHeader), then each
// route's rows in turn, every row after the route file's name as given:
// the rows of CsvReport without its empty row (AppendCsvBatchRows), or, for
// a route file that was refused, "Трасса не принята" and the refusal
// (AppendCsvBatchRefusal).
inline constexpr std::string_view kCsvRouteFileHeader = "Файл трассы";
std::string CsvBatchHeader();
void AppendCsvBatchRows(std::string& out, std::string_view routeFile, const NormSheet& sheet);
void AppendCsvBatchRefusal(std::string& out, std::string_view routeFile, std::string_view refusal);

// What a batch report says in the place of a route file it refused, before
// the refusal.
inline constexpr std::string_view kRouteRefusedWords = "Трасса не принята";

// The HTML sheet: one self-contained XHTML-style document (every element
// closed, no outside resources), the two masks as inline SVG.
// With `explanations`, an appendix after the tables: how each clause's
// figures were obtained; then `closingSections` (markup, the protocol of
// the measured values say) and the block to sign.
std::string HtmlReport(const NormSheet& sheet, const ExplanationTrace* explanations = nullptr,
                       std::string_view closingSections = {});
// HtmlReport written to `out` in pieces as they are made: a long route's
// rows are not held whole.
void WriteHtmlReport(std::ostream& out, const NormSheet& sheet,
                     const ExplanationTrace* explanations = nullptr,
                     std::string_view closingSections = {});

// The HTML of many routes (a batch) as one document: one head with the
// styles (HtmlBatchStart), then a section a route, headed by the route
// file's name as given (its sheet as HtmlReport writes it, or for a route
// file that was refused "Трасса не принята" and the refusal), then the
// document's end (HtmlBatchEnd).
std::string HtmlBatchStart();
void AppendHtmlBatchSection(std::string& out, std::string_view routeFile, const NormSheet& sheet);
void AppendHtmlBatchRefusal(std::string& out, std::string_view routeFile, std::string_view refusal);
std::string_view HtmlBatchEnd();

// The title of a protocol of measurements.
inline constexpr std::string_view kProtocolTitle = "Протокол измерений";

// The protocol of the measured values as a document of its own, to be
// printed, signed and filed: the heading with the channel's details, the
// route in brief, the tables used with their digests and the illustrative
// words, every measured value by its cell's label with its norm, margin and
// verdict, the cells not measured by clause, the summary, the overall
// verdict, the block to sign.
std::string ProtocolReportHtml(const NormSheet& sheet, const protocol::Protocol& protocol);

// The block to sign (SignatureLines) as an HTML table, a line to fill in for
// every name not given.
void SignatureBlock(std::string& out, const ChannelDetails& details);

// Text escaped for HTML and SVG: & < > " '.
using ::tch::EscapeMarkup;

}  // namespace tch::report
