/*
 * Recomputes worked examples from a table set and reports where the results part from the figures
 * written beside them. CheckTableExamples finds the folder and hands its sorted route files to
 * CheckExample. There the expected lines are parsed first, then the route is read and the norm
 * calculators run with a trace attached, and finally the sheet's texts are compared with the
 * expected ones. The trace is what lets a differing cell be listed with the table fields behind
 * it. Failures of one example are kept in its own result, so the others still run, and
 * ExamplesCheckText turns the results into text.
 */
#include "protocol/table_examples.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include "norms/calculators.h"
#include "protocol/measurement_keys.h"
#include "protocol/measurements_file.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tables/norm_table.h"
#include "tables/table_cache.h"
#include "tables/table_layouts.h"
#include "text/blanks.h"
#include "text/code_page.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/lines.h"
#include "text/utf8.h"

namespace tch::protocol {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExpectedSuffix = ".expected.txt";
// An example's files are small; a larger one is no example.
constexpr std::size_t kMaxExpectedBytes = std::size_t{1} << 20;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The route files of the examples folder, by name.
std::vector<fs::path> ExampleRoutes(const fs::path& folder) {
  std::vector<fs::path> routes;
  std::error_code ec;
  // The error_code overloads keep a folder that cannot be listed from throwing: the loop ends and
  // the routes found so far are kept.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (Lower(it->path().extension().string()) != ".csv") continue;
    std::error_code status;
    // A separate error code, so that one entry whose status cannot be read is skipped without
    // ending the loop, which stops on ec.
    if (it->is_regular_file(status)) routes.push_back(it->path());
  }
  // Directory iteration has no defined order; sorting makes the report the same from run to run.
  std::sort(routes.begin(), routes.end());
  return routes;
}

std::optional<Cell> CellNamed(std::string_view name) {
  for (Cell cell : ResultCells())
    if (ControlName(cell) == name) return cell;
  return std::nullopt;
}

// The excess line of a frequency of clause 2.4 or 3.8: the frequencies in
// order, the reference frequency (its fixed "0") left out.
long long FrequencyLine(Clause clause, int hz) {
  const std::span<const FrequencyColumn> columns =
      clause == Clause::k2_4 ? std::span<const FrequencyColumn>(catalogue::kColumns2_4)
                             : std::span<const FrequencyColumn>(catalogue::kColumns3_8);
  const int reference = clause == Clause::k2_4 ? 1020 : 1900;
  long long line = 0;
  for (const FrequencyColumn& column : columns) {
    if (column.hz == hz) return line;
    if (column.hz != reference) ++line;
  }
  return -1;
}

// The fields a cell was computed from: of a frequency table, those of its
// frequency's line (and of the decrease line for a decrease); of any other
// clause, every field its calculator read.
std::vector<TableRead> ReadsOf(const ExplanationTrace& trace, Cell cell) {
  const CellInfo& info = Info(cell);
  const ClauseExplanation* explanation = trace.Find(info.clause);
  // A clause without an explanation in the trace gives no reads, and the report then says that no
  // fields were read.
  if (explanation == nullptr) return {};
  if (info.clause != Clause::k2_4 && info.clause != Clause::k3_8) return explanation->Reads();
  const long long decreaseLine = info.clause == Clause::k2_4 ? kFrequencyResponseTables.decreaseLine
                                                             : kGroupDelayTables.decreaseLine;
  const long long line = info.frequencyHz != 0 ? FrequencyLine(info.clause, info.frequencyHz) : -1;
  std::vector<TableRead> reads;
  for (const TableRead& read : explanation->Reads())
    if (read.line == line || (info.row == CellRow::kDecrease && read.line == decreaseLine))
      reads.push_back(read);
  return reads;
}

// One line of an expected file: the cell, the key as written and what the
// document gives; whether to compare the text exactly (a control name) or
// the figure.
struct Expected {
  std::size_t line = 0;
  Cell cell{};
  std::string key;
  std::string text;
  bool exactText = false;
};

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t semicolon = line.find(';', begin);
    // For the last field semicolon is npos, and substr cuts the oversized count at the end of the
    // line.
    fields.push_back(Trimmed(line.substr(begin, semicolon - begin), IsBlankOrLineEnd));
    if (semicolon == std::string_view::npos) break;
    begin = semicolon + 1;
  }
  // One empty field at most is dropped: "2.5;7;" gives two fields, while "2.5;" gives one and is
  // refused by ReadExpected as too short.
  if (fields.size() > 1 && fields.back().empty()) fields.pop_back();  // a trailing ';'
  return fields;
}

std::vector<Expected> ReadExpected(const std::string& bytes, const std::string& fileName,
                                   std::vector<std::string>& problems) {
  std::string text;
  std::string_view view = bytes;
  if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
  // The encoding is chosen for the whole file: a single invalid UTF-8 sequence makes all of it
  // read as Windows-1251.
  text = IsValidUtf8(view) ? std::string(view) : Cp1251ToUtf8(view);
  std::vector<Expected> expected;
  std::size_t number = 0;
  for (const std::string_view raw : LineViews(text)) {
    // Counted before blank and comment lines are skipped, so that the number is the line's place
    // in the file.
    ++number;
    const std::string_view line = Trimmed(raw, IsBlankOrLineEnd);
    if (line.empty() || line.starts_with('#')) continue;
    const std::vector<std::string_view> fields = Fields(line);
    const auto problem = [&](const std::string& what) {
      problems.push_back(fileName + ":" + IntegerText(number) + ": " + what);
    };
    if (fields.size() < 2) {
      problem("нужно «ячейка;текст» или «ключ;число»");
      continue;
    }
    Expected entry;
    entry.line = number;
    entry.text = std::string(fields.back());
    // Two fields may be either form. The control name is tried first and its text is taken
    // unparsed; "2.5;1 234,50" names no control and goes on to be read as a key.
    if (fields.size() == 2) {
      if (const std::optional<Cell> cell = CellNamed(fields[0])) {
        entry.cell = *cell;
        entry.key = std::string(fields[0]);
        entry.exactText = true;
        expected.push_back(std::move(entry));
        continue;
      }
    }
    // All fields but the last: "2.4;300;0,60" gives the key 2.4, 300 and the text 0,60.
    const std::span<const std::string_view> key(fields.data(), fields.size() - 1);
    std::string why;
    const std::optional<Cell> cell = CellOfKey(key, why);
    if (!cell) {
      problem(why);
      continue;
    }
    // Parsed here to report a bad figure with its line; the value itself is dropped, and Agrees
    // parses the text again.
    if (!ParseMeasuredValue(entry.text, *cell, why)) {
      problem(why);
      continue;
    }
    entry.cell = *cell;
    for (const std::string_view field : key)
      entry.key += (entry.key.empty() ? "" : ";") + std::string(field);
    expected.push_back(std::move(entry));
  }
  return expected;
}

// Figures written differently agree when they parse to the same float, as "0,6" and "0,60" do;
// there is no tolerance. A computed text that does not parse counts as a difference, unless it
// equals the expected text.
bool Agrees(const Expected& expected, const std::string& computed) {
  if (expected.exactText || computed == expected.text) return computed == expected.text;
  std::string why;
  const std::optional<float> document = ParseMeasuredValue(expected.text, expected.cell, why);
  const std::optional<float> shown = ParseMeasuredValue(computed, expected.cell, why);
  return document && shown && *document == *shown;
}

ExampleResult CheckExample(const fs::path& dataRoot, const fs::path& routeFile) {
  ExampleResult result;
  result.name = routeFile.stem().string();
  const std::string routeName = routeFile.filename().string();
  const std::string expectedName = result.name + std::string(kExpectedSuffix);
  const fs::path expectedFile = ResolveTablePath(routeFile.parent_path(), expectedName);
  if (expectedFile.empty()) {
    result.problems.push_back(expectedName + ": нет файла с числами примера");
    return result;
  }
  std::error_code ec;
  const auto size = fs::file_size(expectedFile, ec);
  // The error is tested before the size, which means nothing after a failure, and the size before
  // the file is read into memory.
  const std::optional<std::string> expectedBytes =
      !ec && size <= kMaxExpectedBytes ? ReadRegularFile(expectedFile) : std::nullopt;
  if (!expectedBytes) {
    result.problems.push_back(expectedName + ": файл не удаётся прочесть");
    return result;
  }
  // Bad lines add problems, which fail the example, but the good lines are still compared.
  const std::vector<Expected> expected =
      ReadExpected(*expectedBytes, expectedName, result.problems);

  Route route;
  const std::optional<std::string> routeBytes = ReadRegularFile(routeFile);
  try {
    // Thrown so that an unreadable route ends in the same handler as a malformed one.
    if (!routeBytes) throw RouteFileError(routeName + ": файл не удаётся прочесть");
    ReadRouteFile(*routeBytes, routeName, route);
  } catch (const RouteFileError& refusal) {
    result.problems.push_back(refusal.what());
    return result;
  }

  ResultSheet sheet;
  // Declared before the tables, whose callback refers to it, so that it outlives them.
  std::vector<std::string> messages;
  const NormTables tables(dataRoot,
                          [&](const std::string& message) { messages.push_back(message); });
  CalculationContext context{sheet, tables};
  ExplanationTrace trace;
  context.trace = &trace;
  {
    const TableCache::Run run(context.loaded);
    try {
      RunNormCalculators(route.head(), context);
    } catch (const std::exception& error) {
      // A stopped run does not end the check: the cells are still compared with whatever the sheet
      // holds by then.
      std::string what = error.what();
      if (const std::string detail = ErrorDetail(error); !detail.empty()) what += "; " + detail;
      result.error = what;
    }
    // Placed after the handler, so a run cut short also lists the files it had read, and inside
    // the block, while the cache run is still open.
    for (const std::string& file : context.loaded.filesRead())
      result.tablesRead.insert(fs::path(file).lexically_relative(dataRoot).generic_string());
  }
  for (const std::string& message : messages) result.problems.push_back(message);
  for (const Expected& entry : expected) {
    ++result.cellsCompared;
    const std::string computed = sheet.GetText(entry.cell);
    if (Agrees(entry, computed)) continue;
    result.differences.push_back(
        {entry.line, entry.key, entry.text, computed, ReadsOf(trace, entry.cell)});
  }
  return result;
}

std::string ReadText(const TableRead& read) {
  return read.path + ":" + IntegerText(read.line) + ":" + IntegerText(read.field) + " «" +
         read.text + "»";
}

}  // namespace

// True for an empty list: a set without examples passes.
bool ExamplesCheck::passed() const {
  return std::all_of(examples.begin(), examples.end(),
                     [](const ExampleResult& example) { return example.passed(); });
}

ExamplesCheck CheckTableExamples(const fs::path& dataRoot) {
  ExamplesCheck check;
  const fs::path folder = ResolveTablePath(dataRoot, kExamplesFolder);
  if (folder.empty()) return check;
  for (const fs::path& route : ExampleRoutes(folder))
    check.examples.push_back(CheckExample(dataRoot, route));
  return check;
}

std::string ExamplesCheckText(const ExamplesCheck& check) {
  if (check.examples.empty()) return "Примеров документа в наборе нет (папка DATA/EXAMPLES).\n";
  std::string out =
      "Примеры документа (DATA/EXAMPLES): " + IntegerText(check.examples.size()) + "\n";
  // Counts examples that did not pass, including those with problems or a run error and no
  // differing cell.
  std::size_t differing = 0;
  for (const ExampleResult& example : check.examples) {
    out += "\n" + example.name + ": сверено ячеек " + IntegerText(example.cellsCompared) +
           ", расхождений " + IntegerText(example.differences.size()) + "\n";
    for (const std::string& problem : example.problems) out += "  " + problem + "\n";
    if (example.error) out += "  расчёт прерван ошибкой: " + *example.error + "\n";
    for (const ExampleDifference& difference : example.differences) {
      out += "  " + example.name + std::string(kExpectedSuffix) + ":" +
             IntegerText(difference.line) + ": " + difference.key + ": в документе «" +
             difference.expected + "», рассчитано «" + difference.computed + "»\n";
      if (difference.reads.empty()) {
        out += "    полей таблиц не прочитано\n";
      } else {
        out += "    из полей:";
        for (const TableRead& read : difference.reads) out += " " + ReadText(read) + ";";
        // Turns the last field's ';' into the line end.
        out.back() = '\n';
      }
    }
    differing += example.passed() ? 0 : 1;
  }
  out += "\nПримеры: " + IntegerText(check.examples.size()) +
         ", не сошлись: " + IntegerText(differing) + "\n";
  return out;
}

}  // namespace tch::protocol
