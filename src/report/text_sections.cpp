// The sections the CLI's text report adds after the figures.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "report/sheet_writers.h"
#include "text/integer_text.h"
#include "text/quote.h"
#include "text/utf8.h"
#include "text/wrap.h"

namespace tch::report {
namespace {

constexpr std::size_t kWidth = 80;

// The text handed to the stream, when the sections go to one, once it holds
// this much: the route table of a long route is not held whole.
constexpr std::size_t kPiece = std::size_t{1} << 16;

// Writes `text` to the stream as a terminal may show it: the marker's words,
// a file name or a table text cannot steer it.
void WriteSafe(std::ostream& stream, std::string_view text) {
  const std::string safe = TerminalSafeText(text);
  stream.write(safe.data(), static_cast<std::streamsize>(safe.size()));
}

void Pass(std::string& out, std::ostream* stream) {
  if (stream == nullptr || out.size() < kPiece) return;
  WriteSafe(*stream, out);
  out.clear();
}

void Heading(std::string& out, std::string_view text) {
  out += std::string(text) + "\n" + std::string(DisplayWidth(text), '-') + "\n\n";
}

// `text` wrapped at blanks into lines of at most kWidth columns, words one
// blank apart, the lines after the first indented by `indent` blanks.
void Wrapped(std::string& out, std::string_view text, std::size_t indent) {
  AppendWrapped(out, text, {indent, Blanks::kFolded, kWidth});
}

// `pieces` joined by "; ", wrapped between pieces only, so that a list item
// ("СИП-300, VKM-300/600, СМК и АКП") or "210 км" stays on one line.
void WrappedPieces(std::string& out, const std::vector<std::string>& pieces, std::size_t indent) {
  std::string line;
  std::size_t lineColumns = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string piece = pieces[i] + (i + 1 < pieces.size() ? ";" : "");
    const std::size_t columns = DisplayWidth(piece);
    if (i > 0 && lineColumns + 1 + columns > kWidth) {
      out += line + "\n";
      line = std::string(indent, ' ');
      lineColumns = indent;
    } else if (i > 0) {
      line += ' ';
      ++lineColumns;
    }
    line += piece;
    lineColumns += columns;
  }
  out += line + "\n";
}

std::string OrDash(std::string_view text) { return std::string(text.empty() ? "—" : text); }

void RouteSection(std::string& out, const NormSheet& sheet, std::ostream* stream) {
  Heading(out, "Трасса");
  std::size_t n = 0;
  for (std::size_t i = 0; i < sheet.route.size(); ++i) {
    const RouteRow row = sheet.route.Row(i);
    WrappedPieces(
        out,
        {IntegerText(++n) + ". " + OrDash(row.number) + ", " + std::string(row.kind),
         "транзит " + OrDash(row.transit), "приём " + OrDash(row.receive),
         "передача " + OrDash(row.transmit), "линия " + OrDash(row.line), row.length + " км"},
        5);
    // Called after every station, so the buffer passes kPiece by no more than about one row,
    // however long the route is.
    Pass(out, stream);
  }
  out += "\nПростых участков: " + IntegerText(sheet.route.simpleSections) +
         "; общая длина: " + IntegerText(sheet.route.totalLengthKm) + " км\n\n";
}

void StateSection(std::string& out, const NormSheet& sheet) {
  std::string notComputed, partly;
  for (const SheetClause& clause : sheet.clauses) {
    if (clause.state == ClauseState::kComputed) continue;
    // Any state other than computed and not computed lands in the partly computed list.
    std::string& list = clause.state == ClauseState::kNotComputed ? notComputed : partly;
    list += (list.empty() ? "" : ", ") + clause.number;
  }
  // When every clause is computed the section vanishes whole, the place of an error included.
  if (notComputed.empty() && partly.empty()) return;
  if (!partly.empty()) Wrapped(out, std::string(kPartlyComputedList) + ": " + partly + ".", 2);
  if (!notComputed.empty())
    Wrapped(out, std::string(kNotComputedList) + ": " + notComputed + ".", 2);
  // The error itself is printed with the figures; here where it happened.
  if (sheet.errorDetail) Wrapped(out, "Место ошибки: " + *sheet.errorDetail, 2);
  out += '\n';
}

void TablesSection(std::string& out, const NormSheet& sheet) {
  Heading(out, "Нормативные таблицы");
  Wrapped(out, "Папка: " + sheet.tables.folder, 2);
  if (sheet.tables.files.empty()) {
    out += "Ни один файл таблиц не прочитан.\n";
  } else {
    out += "Прочитанные файлы, SHA-256 (первые 12 цифр):\n";
    std::size_t width = 0;
    for (const TableDigest& file : sheet.tables.files)
      width = std::max(width, DisplayWidth(file.path));
    for (const TableDigest& file : sheet.tables.files) {
      out += "  " + file.path + std::string(width - DisplayWidth(file.path), ' ') + "   " +
             (file.sha256.empty() ? "не прочитан" : file.sha256) + "\n";
    }
  }
  if (sheet.tables.illustrative) {
    out += '\n';
    Wrapped(out, *sheet.tables.illustrative, 0);
  }
}

void AppendSections(std::string& out, const NormSheet& sheet, std::ostream* stream) {
  Heading(out, "Сведения о расчёте");
  if (sheet.tables.illustrative) {
    Wrapped(out, *sheet.tables.illustrative, 0);
    out += '\n';
  }
  // The channel's details that are given, each on a line of its own.
  for (const DetailLine& line : ChannelDetailLines(sheet.heading.channel, false))
    Wrapped(out, line.label + ": " + line.value, 2);
  out += "Файл трассы: " + (sheet.heading.routeFile ? *sheet.heading.routeFile : "не задан") + "\n";
  out += "Дата и время: " + sheet.heading.dateTime + "\n";
  out += "Версия программы: " + sheet.heading.version + "\n";
  for (const TableSetFact& fact : TableSetFacts(sheet.tables.set))
    Wrapped(out, std::string(fact.label) + ": " + fact.value, 2);
  out += "\n";
  RouteSection(out, sheet, stream);
  StateSection(out, sheet);
  TablesSection(out, sheet);
}

}  // namespace

std::string TextSections(const NormSheet& sheet) {
  std::string out;
  AppendSections(out, sheet, nullptr);
  return TerminalSafeText(out);
}

void WriteTextSections(std::ostream& stream, const NormSheet& sheet) {
  std::string out;
  AppendSections(out, sheet, &stream);
  WriteSafe(stream, out);
}

}  // namespace tch::report
