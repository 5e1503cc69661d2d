// The HTML sheet: one file that opens anywhere and prints on A4, with no
// outside resources; XHTML-style markup (every element closed) so that any
// XML or HTML parser reads it.
#include <functional>
#include <ostream>

#include "protocol/protocol_export.h"
#include "report/mask_plot.h"
#include "report/sheet_writers.h"
#include "text/integer_text.h"

namespace tch::report {
namespace {

// The class names here are matched by the attributes given to Element and by the table and div
// tags written out below, so a rename has to be made on both sides. The rule p.page-note hides the
// note on screen and fixes it to the foot of the page in print. The pre-wrap rules keep runs of
// blanks in clause labels and second-level headings, which HTML would otherwise fold into one.
constexpr std::string_view kStyle = R"(
body { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 10.5pt;
       color: black; background: white; max-width: 190mm; margin: 8mm auto; }
h1 { font-size: 16pt; margin: 0 0 4pt 0; }
h2 { font-size: 13pt; margin: 14pt 0 4pt 0; border-bottom: 1px solid black; white-space: pre-wrap; }
h3 { font-size: 11.5pt; margin: 10pt 0 4pt 0; }
p.clause { font-weight: bold; margin: 8pt 0 2pt 0; white-space: pre-wrap; }
table { border-collapse: collapse; margin: 2pt 0 6pt 0; }
th, td { border: 1px solid #555; padding: 1pt 5pt; vertical-align: top; }
th { background: #eee; text-align: left; }
td.number { text-align: right; white-space: nowrap; }
table.heading td, table.heading th { border: none; padding: 0 8pt 0 0; background: none; }
table.signatures { margin-top: 18pt; page-break-inside: avoid; }
table.signatures td { border: none; padding: 8pt 10pt 0 0; vertical-align: bottom; }
p.illustrative { border: 2px solid black; padding: 4pt 6pt; font-weight: bold; }
p.not-computed, p.error { font-style: italic; }
div.plot { margin: 6pt 0; page-break-inside: avoid; }
code { font-family: "Liberation Mono", monospace; }
td.met { background: #d8f0d8; }
td.failed { background: #f8d0d0; }
p.page-note { display: none; }
@media print {
  p.page-note { display: block; position: fixed; bottom: 0; margin: 0; font-size: 8.5pt;
                font-weight: bold; }
}
)";

// The protocol's rows: the cell's words wide, the figures narrow.
constexpr std::string_view kProtocolStyle = R"(
table.protocol td:first-child { width: 45%; }
table.not-measured td:first-child { width: 45%; }
)";

// Escapes the text but writes the tag and the attributes as they come, so the attributes must be
// ready markup that begins with a blank; without it the name would run into the tag. Text that is
// already markup must not pass through here, or it would be escaped and shown as source. No line
// end is added; callers write their own.
void Element(std::string& out, std::string_view tag, std::string_view text,
             std::string_view attributes = {}) {
  // Appended piece by piece: GCC 12 warns of an overlapping copy (a false
  // alarm, -Wrestrict) in the chain of + it was written as.
  out.append("<").append(tag).append(attributes).append(">");
  out.append(EscapeMarkup(text)).append("</").append(tag).append(">");
}

// Writes nothing when the tables carry no illustrative words. Heading and TablesSection both call
// it, so the words stand at the top of the sheet and again beside the list of table files.
void Illustrative(std::string& out, const NormSheet& sheet) {
  if (!sheet.tables.illustrative) return;
  Element(out, "p", *sheet.tables.illustrative, " class=\"illustrative\"");
  out += "\n";
}

// The title is taken unescaped, since Element escapes it; the document's own title, put in the
// head by other code, has to be escaped beforehand.
void Heading(std::string& out, const NormSheet& sheet, std::string_view title) {
  Element(out, "h1", title);
  out += "\n";
  Illustrative(out, sheet);
  out += "<table class=\"heading\">\n";
  const auto row = [&](std::string_view name, std::string_view value) {
    out += "<tr>";
    Element(out, "th", name);
    Element(out, "td", value);
    out += "</tr>\n";
  };
  // Every field of the channel's details; one not given is a line to fill in
  // by hand.
  for (const DetailLine& line : ChannelDetailLines(sheet.heading.channel, true))
    row(line.label, line.value.empty() ? kBlankToFill : std::string_view(line.value));
  // Both arms of the conditional become a temporary string, which lives until the call to row has
  // returned. That is long enough for the string_view parameter, but a view kept in a variable
  // would dangle.
  row("Файл трассы", sheet.heading.routeFile ? *sheet.heading.routeFile : "не задан");
  row("Дата и время", sheet.heading.dateTime);
  row("Версия программы", sheet.heading.version);
  for (const TableSetFact& fact : TableSetFacts(sheet.tables.set)) row(fact.label, fact.value);
  out += "</table>\n";
}

// Hands the text made so far on (WriteHtmlReport: to the stream, once it
// holds a piece's worth), so that a long route's rows are not all held.
using Pass = std::function<void(std::string&)>;

// With a pass given, the buffer may be emptied after any row, so nothing here may keep a position,
// a length or a pointer into out across that call. Without one, the whole table gathers in out.
void RouteSection(std::string& out, const NormSheet& sheet, const Pass& pass = {}) {
  Element(out, "h2", "Трасса");
  out += "\n<table class=\"route\">\n<tr>";
  for (std::string_view header :
       {"№", "Номер", "Вид", "Транзит", "Приём", "Передача", "Линия", "Длина, км"})
    Element(out, "th", header);
  out += "</tr>\n";
  std::size_t n = 0;
  for (std::size_t i = 0; i < sheet.route.size(); ++i) {
    // Rows are fetched one at a time by index rather than gathered first, since a list of them
    // would be as long as the text that pass is there to hand on.
    const RouteRow row = sheet.route.Row(i);
    out += "<tr>";
    // The first column counts the rows from 1, as n is raised before it is printed; the second
    // shows the number the row itself carries.
    Element(out, "td", IntegerText(++n), " class=\"number\"");
    Element(out, "td", row.number);
    Element(out, "td", row.kind);
    Element(out, "td", row.transit);
    Element(out, "td", row.receive);
    Element(out, "td", row.transmit);
    Element(out, "td", row.line);
    Element(out, "td", row.length, " class=\"number\"");
    out += "</tr>\n";
    // Called after the row is closed. The test is needed because calling an empty std::function
    // throws.
    if (pass) pass(out);
  }
  out += "</table>\n";
  Element(out, "p",
          "Простых участков: " + IntegerText(sheet.route.simpleSections) +
              "; общая длина: " + IntegerText(sheet.route.totalLengthKm) + " км");
  out += "\n";
}

void FrequencyTableHtml(std::string& out, const FrequencyTableText& table) {
  out += "<table class=\"frequency\">\n<tr>";
  Element(out, "th", table.frequencyHeader);
  Element(out, "th", table.excessHeader);
  Element(out, "th", table.decreaseHeader);
  out += "</tr>\n";
  for (const FrequencyLine& line : table.lines) {
    out += "<tr>";
    Element(out, "td", line.frequency, " class=\"number\"");
    Element(out, "td", line.excess, " class=\"number\"");
    Element(out, "td", line.decrease, " class=\"number\"");
    out += "</tr>\n";
  }
  out += "</table>\n";
}

// One row per cell of the clause, with the clause's unit repeated in each. A cell without a row
// name gives two columns instead of three, so a clause with a single unnamed value gets no blank
// column before it.
void ValuesHtml(std::string& out, const SheetClause& clause) {
  out += "<table class=\"values\">\n";
  for (const SheetCell& cell : clause.cells) {
    out += "<tr>";
    if (!cell.rowName.empty()) Element(out, "td", cell.rowName);
    Element(out, "td", cell.text, " class=\"number\"");
    Element(out, "td", clause.unitText);
    out += "</tr>\n";
  }
  out += "</table>\n";
}

// The state and the table are looked at separately: the state chooses the note, the presence of a
// table chooses what follows. A clause not computed that still has a table shows both the note and
// the table, while one without a table shows the note alone.
void ClauseHtml(std::string& out, const SheetClause& clause, const NormSheet& sheet) {
  Element(out, "p", clause.label, " class=\"clause\"");
  out += "\n";
  if (clause.state == ClauseState::kNotComputed) {
    Element(out, "p", "Пункт " + clause.number + " " + std::string(kNotComputedText) + ".",
            " class=\"not-computed\"");
    out += "\n";
  } else if (clause.state == ClauseState::kPartlyComputed) {
    Element(out, "p", "Пункт " + clause.number + " " + std::string(kPartlyComputedText) + ".",
            " class=\"not-computed\"");
    out += "\n";
  }
  if (clause.table) {
    FrequencyTableHtml(out, *clause.table);
    // Only clause 2.4 takes the frequency response mask; a table of any other clause is drawn with
    // the group delay mask. A further clause with a frequency table of another kind needs its own
    // case here.
    const Mask mask =
        clause.id == Clause::k2_4 ? FrequencyResponseMask(sheet) : GroupDelayMask(sheet);
    // The drawing is markup already, so it is appended as it is; through Element it would appear
    // as text.
    out += "<div class=\"plot\">\n" + MaskSvg(mask, false) + "</div>\n";
  } else if (clause.state != ClauseState::kNotComputed) {
    ValuesHtml(out, clause);
  }
}

void TablesSection(std::string& out, const NormSheet& sheet) {
  Element(out, "h2", "Нормативные таблицы");
  out += "\n";
  Element(out, "p", "Папка: " + sheet.tables.folder);
  out += "\n";
  Illustrative(out, sheet);
  // An empty list ends the section with a sentence in place of a table that has only headers. The
  // folder and the illustrative words are already written by then, so they appear in both cases.
  if (sheet.tables.files.empty()) {
    Element(out, "p", "Ни один файл таблиц не прочитан.");
    out += "\n";
    return;
  }
  out += "<table class=\"tables\">\n<tr>";
  Element(out, "th", "Файл");
  Element(out, "th", "SHA-256 (первые 12 цифр)");
  out += "</tr>\n";
  for (const TableDigest& file : sheet.tables.files) {
    // Written without Element because a code element nests inside each cell and Element would
    // escape it. The path and the digest are therefore escaped here by hand, and an empty digest
    // is replaced by words saying the file was not read.
    out += "<tr><td><code>" + EscapeMarkup(file.path) + "</code></td><td><code>" +
           EscapeMarkup(file.sha256.empty() ? "не прочитан" : file.sha256) + "</code></td></tr>\n";
  }
  out += "</table>\n";
}

// Messages are listed whether or not the calculation failed, and their heading is left out when
// there are none. The closing sentence depends on the error alone: a sheet with messages but no
// error is still reported as fully computed.
void OutcomeSection(std::string& out, const NormSheet& sheet) {
  if (!sheet.messages.empty()) {
    Element(out, "h2", "Сообщения");
    out += "\n<ul>\n";
    for (const std::string& message : sheet.messages) {
      Element(out, "li", message);
      out += "\n";
    }
    out += "</ul>\n";
  }
  if (sheet.error) {
    Element(out, "p", "Расчёт прерван ошибкой: " + *sheet.error, " class=\"error\"");
    out += "\n";
    // The detail is looked at only inside the error branch, so a detail without an error is not
    // shown.
    if (sheet.errorDetail) {
      Element(out, "p", *sheet.errorDetail, " class=\"error\"");
      out += "\n";
    }
  } else {
    Element(out, "p", "Расчёт выполнен полностью.");
    out += "\n";
  }
}

}  // namespace

namespace {

// The appendix of explanations: each clause's label and its explanation as
// preformatted lines.
void ExplanationsAppendix(std::string& out, const ExplanationTrace& trace, const Pass& pass) {
  Element(out, "h2", "Приложение. Как получены нормы");
  out += "\n";
  // Walks the catalogue of clauses, not the trace, so the order is the catalogue's. A clause for
  // which the trace has no explanation is left out together with its heading.
  for (const ClauseInfo& clause : Clauses()) {
    const ClauseExplanation* explanation = trace.Find(clause.id);
    if (explanation == nullptr) continue;
    Element(out, "h3", clause.label.text);
    // The lines escaped one by one (the escaping knows no line but its own)
    // and handed on as they are made.
    out += "\n<pre class=\"explanation\">";
    // Pass may hand the text on while the pre element is still open, which does no harm, as its
    // closing tag is simply appended to a later piece. The line ends written here are the visible
    // line breaks, since pre keeps them.
    ForEachExplanationLine(*explanation, [&](const std::string& line) {
      out += EscapeMarkup(line);
      out += '\n';
      if (pass) pass(out);
    });
    out += "</pre>\n";
  }
}

}  // namespace

// One row for each signature line: role, a blank to sign on, name, and the date word with a blank.
// Where the name is empty, a hint in brackets and a further blank take its place, so that it can
// be filled in by hand.
void SignatureBlock(std::string& out, const ChannelDetails& details) {
  out += "<table class=\"signatures\">\n";
  for (const SignatureLine& line : SignatureLines(details)) {
    out += "<tr>";
    Element(out, "td", line.role);
    Element(out, "td", kBlankToFill);
    Element(out, "td",
            line.name.empty() ? "(фамилия, инициалы) " + std::string(kBlankToFill) : line.name);
    Element(out, "td", std::string(kSignatureDateWord) + " " + std::string(kBlankToFill));
    out += "</tr>\n";
  }
  out += "</table>\n";
}

// Builds the measurement protocol as a document of its own, with the same heading, outcome, tables
// and signatures as a sheet, but with a one-paragraph route summary instead of the table of
// stations. It is returned whole, so no pass is used.
std::string ProtocolReportHtml(const NormSheet& sheet, const protocol::Protocol& protocol) {
  std::string out =
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ru\">\n<head>\n"
      "<meta charset=\"utf-8\"/>\n<title>";
  out += EscapeMarkup(std::string(kProtocolTitle));
  if (!sheet.heading.channel.designation.empty())
    out += " — " + EscapeMarkup(sheet.heading.channel.designation);
  out += "</title>\n<style>" + std::string(kStyle) + std::string(kProtocolStyle) +
         "</style>\n</head>\n<body>\n";
  Heading(out, sheet, kProtocolTitle);
  Element(out, "h2", "Трасса");
  out += "\n";
  Element(out, "p", RouteSummary(sheet.route));
  out += "\n";
  OutcomeSection(out, sheet);
  TablesSection(out, sheet);
  // The section arrives as finished markup and is not escaped again.
  out += protocol::ProtocolHtmlSection(protocol);
  SignatureBlock(out, sheet.heading.channel);
  if (sheet.tables.illustrative) {
    Element(out, "p", *sheet.tables.illustrative, " class=\"page-note\"");
    out += "\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

namespace {

// The start of a sheet's document up to its body, under `title`.
std::string DocumentStart(std::string_view title, std::string_view extraStyle = {}) {
  std::string out =
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ru\">\n<head>\n"
      "<meta charset=\"utf-8\"/>\n<title>";
  // The title is appended as it is, so callers must escape it first. The extra style follows
  // kStyle because, of two CSS rules with equal weight, the later one wins.
  out += title;
  out.append("</title>\n<style>").append(kStyle).append(extraStyle);
  out += "</style>\n</head>\n<body>\n";
  return out;
}

// Closes the body and html elements that DocumentStart leaves open; each document needs exactly
// one of each.
constexpr std::string_view kDocumentEnd = "</body>\n</html>\n";

// What the body shows of one sheet, its heading under `title`.
void SheetBody(std::string& out, const NormSheet& sheet, std::string_view title,
               const ExplanationTrace* explanations, std::string_view closingSections,
               const Pass& pass = {}) {
  Heading(out, sheet, title);
  RouteSection(out, sheet, pass);
  // Clauses are grouped by tab: for each tab the whole list is gone through and the matching ones
  // are written in their order in the sheet. A clause whose tab is not among Tabs() would not
  // appear at all.
  for (const TabInfo& tab : Tabs()) {
    Element(out, "h2", tab.caption);
    out += "\n";
    for (const SheetClause& clause : sheet.clauses)
      if (clause.tab == tab.id) ClauseHtml(out, clause, sheet);
  }
  OutcomeSection(out, sheet);
  TablesSection(out, sheet);
  if (explanations != nullptr) ExplanationsAppendix(out, *explanations, pass);
  // Must be ready markup, as it goes in unescaped between the appendix and the signatures.
  out += closingSections;
  SignatureBlock(out, sheet.heading.channel);
  // Printed, the illustrative words stand at the foot of every page.
  if (sheet.tables.illustrative) {
    Element(out, "p", *sheet.tables.illustrative, " class=\"page-note\"");
    out += "\n";
  }
}

// Each route of a batch on pages of its own when printed.
constexpr std::string_view kBatchStyle =
    R"(div.route-sheet + div.route-sheet { page-break-before: always; }
)";

// The text handed to the stream once it holds this much.
constexpr std::size_t kPiece = std::size_t{1} << 16;

}  // namespace

std::string HtmlReport(const NormSheet& sheet, const ExplanationTrace* explanations,
                       std::string_view closingSections) {
  // Escaped here for the head of the document, where DocumentStart does no escaping. SheetBody
  // below gets the raw title, because Element escapes it there; passing this one would escape it
  // twice.
  std::string title = EscapeMarkup(sheet.heading.title);
  if (sheet.heading.routeFile) title += " — " + EscapeMarkup(*sheet.heading.routeFile);
  std::string out = DocumentStart(title);
  SheetBody(out, sheet, sheet.heading.title, explanations, closingSections);
  out += kDocumentEnd;
  return out;
}

// A batch document is made by joining this start, one section or refusal per route, and
// HtmlBatchEnd, in that order. The sections are complete div elements, so their number does not
// matter.
std::string HtmlBatchStart() { return DocumentStart(EscapeMarkup(kSheetTitle), kBatchStyle); }

// The route file serves as the heading in place of the sheet's title. No pass is given, so the
// whole section stays in out for the caller to write.
void AppendHtmlBatchSection(std::string& out, std::string_view routeFile, const NormSheet& sheet) {
  out += "<div class=\"route-sheet\">\n";
  SheetBody(out, sheet, routeFile, nullptr, {});
  out += "</div>\n";
}

// Uses the same div class as a full section, so a refused route also starts a new page in print
// when another section stands before it.
void AppendHtmlBatchRefusal(std::string& out, std::string_view routeFile,
                            std::string_view refusal) {
  out += "<div class=\"route-sheet\">\n";
  Element(out, "h1", routeFile);
  out += "\n";
  Element(out, "p", std::string(kRouteRefusedWords) + ": " + std::string(refusal),
          " class=\"error\"");
  out += "\n</div>\n";
}

std::string_view HtmlBatchEnd() { return kDocumentEnd; }

// Produces the same text as HtmlReport, but hands it to the stream in pieces, so the memory used
// does not grow with the number of stations or explanation lines.
void WriteHtmlReport(std::ostream& stream, const NormSheet& sheet,
                     const ExplanationTrace* explanations, std::string_view closingSections) {
  std::string title = EscapeMarkup(sheet.heading.title);
  if (sheet.heading.routeFile) title += " — " + EscapeMarkup(*sheet.heading.routeFile);
  std::string out = DocumentStart(title);
  const Pass pass = [&stream](std::string& text) {
    // With kPiece at 65536 bytes, a buffer of 65535 is left to grow and one of 65536 is written
    // and cleared. Pieces may exceed the limit, since the test runs only after a whole row or
    // line.
    if (text.size() < kPiece) return;
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
  };
  SheetBody(out, sheet, sheet.heading.title, explanations, closingSections, pass);
  out += kDocumentEnd;
  // Writes what has gathered since the last piece, which for a short route is the entire document.
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace tch::report
