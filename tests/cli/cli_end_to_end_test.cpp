// tch-norms-cli run as a program: options, exit status, what goes to standard
// output and standard error, JSON read back by python3's json module.
//
// The runs here need nothing of the calculators beyond the first tables they
// load for a route of one simple section (the clause 2.4 table of the lower
// end equipment, then the clause 3.8 one), so they hold for the full
// sequence of calculators as well.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_program.h"
#include "norms/result_sheet.h"
#include "report/json_cell_order.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"
#include "support/refused_routes.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::Quoted;
using test::ReadBytes;
using test::RunCliProcess;
using test::WriteBytes;

// The JSON output as python3 reads it (strict UTF-8, strict JSON), handed
// back as NUL-separated records.
struct Parsed {
  // Name and text in the order of the JSON object, which a map would lose; ExpectCells compares
  // them position by position.
  std::vector<std::pair<std::string, std::string>> cells;
  std::vector<std::string> messages;
  // Stays empty when the report's "error" is null, as the script then writes no error record.
  std::optional<std::string> error;
  std::string dataRoot;
};

// Writes each record as exactly three fields, padded with '', so that the reader can step through
// them by threes. NUL separates the fields because cell texts may hold quotes, tabs and
// backslashes. A failed assertion ends python3 with a non-zero status, which ReadJson turns into
// nullopt, so the order of the top-level members is checked on every read.
constexpr const char* kReadBack = R"(
import json, sys
with open(sys.argv[1], encoding='utf-8') as f:
    d = json.load(f)
# The report's first members, then the norm sheet's beside them.
assert list(d) == ['cells', 'messages', 'error', 'error_detail', 'data_root',
                   'heading', 'channel', 'route', 'tables', 'table_set', 'clauses'], list(d)
assert isinstance(d['data_root'], str)
assert all(isinstance(k, str) and isinstance(v, str) for k, v in d['cells'].items())
assert all(isinstance(m, str) for m in d['messages'])
assert d['error'] is None or isinstance(d['error'], str)
assert d['error_detail'] is None or isinstance(d['error_detail'], str)
rec = []
for k, v in d['cells'].items():
    rec += ['cell', k, v]
for m in d['messages']:
    rec += ['message', m, '']
if d['error'] is not None:
    rec += ['error', d['error'], '']
rec += ['data_root', d['data_root'], '']
with open(sys.argv[2], 'wb') as out:
    out.write(b'\0'.join(x.encode('utf-8') for x in rec))
)";

// Passes the text through files in a temporary directory of its own: the report and the script go
// in, the records come out. Returns nullopt when python3 fails, whether on the JSON itself or on
// an assertion of the script, so callers test the result before using it.
std::optional<Parsed> ReadJson(const std::string& json) {
  test::TempDataDir io;
  WriteBytes(io.root() / "json", json);
  WriteBytes(io.root() / "read.py", kReadBack);
  const std::string command = "python3 " + Quoted((io.root() / "read.py").string()) + " " +
                              Quoted((io.root() / "json").string()) + " " +
                              Quoted((io.root() / "records").string());
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::vector<std::string> fields;
  std::string bytes = ReadBytes(io.root() / "records");
  std::size_t begin = 0;
  for (std::size_t nul; (nul = bytes.find('\0', begin)) != std::string::npos; begin = nul + 1)
    fields.push_back(bytes.substr(begin, nul - begin));
  // The last field has no NUL after it. The bytes "data_root\0/x\0" give "data_root" and "/x" in
  // the loop and an empty third field here; without that one the record would have two fields and
  // the loop below would skip it.
  fields.push_back(bytes.substr(begin));
  Parsed parsed;
  for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
    if (fields[i] == "cell") parsed.cells.emplace_back(fields[i + 1], fields[i + 2]);
    if (fields[i] == "message") parsed.messages.push_back(fields[i + 1]);
    if (fields[i] == "error") parsed.error = fields[i + 1];
    if (fields[i] == "data_root") parsed.dataRoot = fields[i + 1];
  }
  return parsed;
}

// Every result cell in catalogue order, with the texts of `set` and "" for
// the rest.
void ExpectCells(const Parsed& parsed, const std::map<Cell, std::string>& set) {
  // An empty `set` therefore demands that every cell be empty. The ASSERT macros leave this helper
  // alone, not the test that called it.
  const auto& names = test::kJsonCellOrder;
  // Guards the indexing of parsed.cells in the loop, which runs over the catalogue's names.
  ASSERT_EQ(parsed.cells.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(parsed.cells[i].first, names[i]);
    const std::optional<Cell> cell = FindCell(parsed.cells[i].first);
    // Must come before the lookup, which dereferences `cell`.
    ASSERT_TRUE(cell) << parsed.cells[i].first;
    const auto it = set.find(*cell);
    EXPECT_EQ(parsed.cells[i].second, it == set.end() ? "" : it->second) << names[i];
  }
}

// A newline at the end of the text adds no empty line, so back() is the last line printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text report up to the sections of the norm sheet that follow the
// figures (heading, route, tables); the whole text when there are none.
std::string FiguresPart(const std::string& text) {
  // The searched text starts with the newline that ends the last figures line, then the blank
  // line. Keeping sections + 1 bytes retains the first newline and drops the second:
  // "a\n\nСведения о расчёте\n" is cut to "a\n".
  const std::size_t sections = text.find("\n\nСведения о расчёте\n");
  return sections == std::string::npos ? text : text.substr(0, sections + 1);
}

// The smallest route used here: two terminal stations and one section between them. The first
// station has no receive equipment and the last has no transmit equipment or line.
const std::string kTwoStations =
    "# number;kind;transit;receive;transmit;line;length\n"
    "21153;Оконечная;ТЧ;;СИП-60;К-60;250\n"
    "21154;Оконечная;ТЧ;СИП-60;;;0\n";

const std::string kP1T2Missing = "Файл \"DATA\\A_CH_H\\P1T2.TXT\" не найден!";
const std::string kP1T8Missing = "Файл \"DATA\\G_V_P\\P1T8.TXT\" не найден!";
// Follows the message about a missing table: the table then has no rows, and reading its row 0
// fails with this text.
const std::string kListIndex = "List index out of bounds (0)";
// Where the list index error of a table that did not load happened.
std::string EmptyTablePlace(const std::string& catalogPath) {
  return "таблица " + catalogPath + ", строка 0, поле 1 (строк в таблице: 0)";
}
// The line under a missing table's message: the folder --data-root named.
std::string SearchedUnderOption(const fs::path& dataRoot) {
  return "Таблица искалась в папке " + (dataRoot / "DATA").string() +
         ": её указал параметр --data-root.";
}

TEST(CliCall, HelpAndVersion) {
  test::TempDataDir dir;
  // --help wins wherever it stands: over a route file that does not exist in this directory, and
  // over a --version given before it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"route.csv", "--help"}, {"--version", "--help"}}) {
    const ProgramRun run = RunCliProcess(dir.root(), args);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(
        run.out.starts_with("Usage: tch-norms-cli [--format text|json|csv|html] [--output FILE]\n"
                            "                     [--data-root DIR] ROUTE_FILE...\n"))
        << run.out;
    EXPECT_NE(run.out.find("--data-root DIR"), std::string::npos);
    EXPECT_EQ(run.err, "");
  }
  const ProgramRun version = RunCliProcess(dir.root(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tch-norms-cli ") + TCH_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

// Relative names in the calls resolve against `dir`, the program's working directory. It holds
// route.csv and nothing else, so route.csv given as the data root exists but is not a folder.
TEST(CliCall, BadCallsExitWithTwoAndPrintNothing) {
  test::TempDataDir dir;
  dir.Write("route.csv", kTwoStations);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } calls[] = {
      {{}, "не указан файл трассы"},
      {{"--format"}, "у параметра --format нет значения"},
      {{"--format", "xml", "route.csv"}, "--format принимает text, json, csv или html, а не 'xml'"},
      {{"--format=yaml", "route.csv"}, "--format принимает text, json, csv или html, а не 'yaml'"},
      {{"--data-root"}, "у параметра --data-root нет значения"},
      {{"--data-root=", "route.csv"}, "параметру --data-root нужно имя папки"},
      {{"--data-root", "no/such/dir", "route.csv"}, "--data-root no/such/dir: нет такой папки"},
      {{"--data-root", "route.csv", "route.csv"}, "нет такой папки"},
      {{"--bogus", "route.csv"}, "неизвестный параметр --bogus"},
      {{"-x", "route.csv"}, "неизвестный параметр -x"},
      {{"-", "route.csv", "-"}, "стандартный ввод (-) читается только один раз"},
      {{"--", "--help"}, ""},  // a route file named --help, which does not exist
      {{"--output", "out.txt", "route.csv", "route.csv"},
       "--output принимает только один файл трассы"},
      {{"--output=", "route.csv"}, "параметру --output нужно имя файла"},
  };
  for (const auto& call : calls) {
    std::string joined;
    for (const auto& a : call.args) joined += a + " ";
    // Names the failing row of the table by its arguments.
    SCOPED_TRACE(joined);
    const ProgramRun run = RunCliProcess(dir.root(), call.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Looks for the message anywhere in standard error, so the text around it is not fixed by this
    // table.
    EXPECT_NE(run.err.find(call.message), std::string::npos) << run.err;
  }
  // A file that cannot be opened ends with the same status as a bad call, but its line starts with
  // the file's name instead of the program's.
  const ProgramRun missing = RunCliProcess(dir.root(), {"missing.csv"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_TRUE(
      missing.err.starts_with("missing.csv: не удаётся открыть: нет такого файла или папки\n"))
      << missing.err;
}

TEST(CliRefusal, EveryRefusedRouteFileExitsWithTwoAndOneLineNamingFileAndLine) {
  test::TempDataDir dir;
  bool json = false;
  for (const test::RefusedRoute& refused : test::RefusedRoutes()) {
    SCOPED_TRACE(refused.name);
    std::string bytes = refused.content;
    // The route texts are kept in UTF-8; those marked cp1251 are converted, so the refusal is also
    // checked for files in Windows-1251.
    if (refused.cp1251) {
      ASSERT_TRUE(Utf8ToCp1251(refused.content, bytes));
    }
    dir.Write("route.csv", bytes);
    // Flipped before use, so the first route runs with json, the second with text, and so on. A
    // refusal must read the same in both formats.
    json = !json;  // both formats, alternately
    const ProgramRun run =
        RunCliProcess(dir.root(), {"--format", json ? "json" : "text", "route.csv"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("route.csv:" + refused.message)) << run.err;
    // One newline in all, together with the check that the text ends with it, means exactly one
    // complete line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n"));
  }
  // From standard input the file is named <stdin>.
  const ProgramRun run = RunCliProcess(dir.root(), {"-"}, "21153;Оконечная;ТЧ;;СИП-60;К-61;100\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // Fields are counted from one: number, kind, transit, receive, transmit, line, so "К-61" is
  // field 6.
  EXPECT_EQ(run.err, "<stdin>:1: поле 6 (линия): \"К-61\" нет в списке линейного оборудования\n");
}

TEST(CliRun, MissingTableEndsTheRunWithItsMessageAndTheError) {
  // An existing folder without DATA. The call is accepted and the run starts, which gives status
  // 1; a folder that does not exist would be refused with 2.
  test::TempDataDir empty;
  test::TempDataDir dir;
  dir.Write("route.csv", kTwoStations);
  // The two rounds differ in the spelling of the options as well: separate values with standard
  // input, "--name=value" with the file.
  for (const bool fromStdin : {false, true}) {
    SCOPED_TRACE(fromStdin ? "stdin" : "file");
    const ProgramRun run =
        fromStdin
            ? RunCliProcess(dir.root(), {"--format", "json", "--data-root", empty.root(), "-"},
                            kTwoStations)
            : RunCliProcess(dir.root(),
                            {"--data-root=" + empty.root().string(), "--format=json", "route.csv"});
    EXPECT_EQ(run.status, 1);
    // Four lines in a fixed order: the table's message, the folder searched, the error, and the
    // place in the table where it happened.
    EXPECT_EQ(run.err, "tch-norms-cli: " + kP1T2Missing + "\ntch-norms-cli: " +
                           SearchedUnderOption(empty.root()) + "\ntch-norms-cli: " + kListIndex +
                           "\ntch-norms-cli: " + EmptyTablePlace("DATA\\A_CH_H\\P1T2.TXT") + "\n");
    // The report goes to standard output even though the run failed, and must still be complete,
    // valid JSON.
    const std::optional<Parsed> parsed = ReadJson(run.out);
    ASSERT_TRUE(parsed) << run.out;
    // The very first table is missing, so no cell has been set yet.
    ExpectCells(*parsed, {});
    EXPECT_EQ(parsed->messages, std::vector<std::string>{kP1T2Missing});
    EXPECT_EQ(parsed->error, kListIndex);
    EXPECT_EQ(parsed->dataRoot, empty.root().string());
  }
  // The text report too is printed in full, with the message and the error
  // at its end.
  const ProgramRun text = RunCliProcess(dir.root(), {"--data-root", empty.root(), "route.csv"});
  EXPECT_EQ(text.status, 1);
  const std::vector<std::string> lines = Lines(FiguresPart(text.out));
  // Guards the indexing from the end below, where size() - 4 would wrap around on a shorter
  // report.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "Расчётные нормы");
  EXPECT_EQ(lines[lines.size() - 4], "Сообщения:");
  EXPECT_EQ(lines[lines.size() - 3], "  " + kP1T2Missing);
  EXPECT_EQ(lines.back(), "Расчёт прерван ошибкой: " + kListIndex);
}

// A clause 2.4 table in Windows-1251 with texts that JSON must escape; the
// clause 3.8 table is missing, so the run ends there.
class CliFrequencyResponseTable : public ::testing::Test {
 protected:
  // Converts the table line by line and ends each with CR LF. ASSERT_TRUE stops the set-up at a
  // line that has no Windows-1251 form.
  void SetUp() override {
    std::string table;
    for (const std::string& line : kLines) {
      std::string bytes;
      ASSERT_TRUE(Utf8ToCp1251(line, bytes)) << line;
      table += bytes + "\r\n";
    }
    // Done after the conversion, because 0x98 stands for no character and so cannot be written in
    // the UTF-8 lines above it. "@" occurs once in kLines and marks the place.
    table[table.find("@")] = '\x98';  // a byte without a character in the code page
    // Lower case: the lookup ignores letter case, as the desktop application's does.
    data.Write("data/a_ch_h/p1t2.txt", table);
    dir.Write("route.csv", kTwoStations);
  }

  // Of each row the first field reaches the report. Rows one to nine are the excess at 300, 400,
  // 600, 1200, 1600, 2000, 2600, 3000 and 3400 Hz; row ten is the decrease, so "2,5;3,0;" gives
  // "2,5". The quote, the backslash and the tab are the characters that JSON has to escape.
  const std::vector<std::string> kLines = {"0,90;1,5;",  "0,8;1,3;", "1\"2\\3;x;", "a\tb;x;",
                                           "±0,5 дБ;x;", "@;x;",     "0,4;x;",     "0,3;x;",
                                           "-;x;",       "2,5;3,0;"};
  // What kLines must become, row by row; change the two together. "\xEF\xBF\xBD" is U+FFFD in
  // UTF-8, the replacement character that stands in for the byte 0x98.
  const std::map<Cell, std::string> kCells = {
      {Cell::kResponseExcess300, "0,90"},     {Cell::kResponseExcess400, "0,8"},
      {Cell::kResponseExcess600, "1\"2\\3"},  {Cell::kResponseExcess1200, "a\tb"},
      {Cell::kResponseExcess1600, "±0,5 дБ"}, {Cell::kResponseExcess2000, "\xEF\xBF\xBD"},
      {Cell::kResponseExcess2600, "0,4"},     {Cell::kResponseExcess3000, "0,3"},
      {Cell::kResponseExcess3400, "-"},       {Cell::kResponseDecrease, "2,5"}};
  // Tables and working directory are kept apart, so a run started in `dir` finds the table through
  // --data-root alone.
  test::TempDataDir data;
  test::TempDataDir dir;
};

TEST_F(CliFrequencyResponseTable, JsonHoldsTheCellsSetBeforeTheError) {
  const ProgramRun run =
      RunCliProcess(dir.root(), {"--format", "json", "--data-root", data.root(), "route.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tch-norms-cli: " + kP1T8Missing + "\ntch-norms-cli: " +
                         SearchedUnderOption(data.root()) + "\ntch-norms-cli: " + kListIndex +
                         "\ntch-norms-cli: " + EmptyTablePlace("DATA\\G_V_P\\P1T8.TXT") + "\n");
  const std::optional<Parsed> parsed = ReadJson(run.out);
  ASSERT_TRUE(parsed) << run.out;
  // Cells filled from the first table survive the error at the second one, and all the others are
  // empty.
  ExpectCells(*parsed, kCells);
  EXPECT_EQ(parsed->messages, std::vector<std::string>{kP1T8Missing});
  EXPECT_EQ(parsed->error, kListIndex);

  // Without --data-root the tables are looked up under the working directory.
  data.Write("route.csv", kTwoStations);
  // Now the folder with the tables is the working directory and no option names it. Cells,
  // messages, error and data root must equal those of the first run.
  const ProgramRun here = RunCliProcess(data.root(), {"--format", "json", "route.csv"});
  EXPECT_EQ(here.status, 1);
  const std::optional<Parsed> parsedHere = ReadJson(here.out);
  ASSERT_TRUE(parsedHere) << here.out;
  EXPECT_EQ(parsedHere->cells, parsed->cells);
  EXPECT_EQ(parsedHere->messages, parsed->messages);
  EXPECT_EQ(parsedHere->error, parsed->error);
  EXPECT_EQ(parsedHere->dataRoot, parsed->dataRoot);
}

TEST_F(CliFrequencyResponseTable, TextReportShowsTheTableAsAlignedColumns) {
  const ProgramRun run = RunCliProcess(dir.root(), {"--data-root", data.root(), "route.csv"});
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = Lines(run.out);
  // Measured in display columns, not bytes, since Cyrillic letters and "±" take two bytes each in
  // UTF-8. The limit covers the whole output, including the sections that FiguresPart cuts off.
  for (const std::string& line : lines) EXPECT_LE(DisplayWidth(line), 80u) << line;
  EXPECT_EQ(Lines(FiguresPart(run.out)).back(), "Расчёт прерван ошибкой: " + kListIndex);
  // Compares whole lines, so the padding counts. The second column is 17 wide: "±0,5 дБ" has 7
  // characters and needs 10 spaces before it.
  const auto find = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(find("АЧХ и ГВП"));
  EXPECT_TRUE(find("2.4  Частотная характеристика остаточного затухания"));
  EXPECT_TRUE(find("  Частота, Гц   Превышение, дБ   Cнижение, дБ"));
  EXPECT_TRUE(find("          300             0,90"));
  EXPECT_TRUE(find("          600            1\"2\\3"));
  // The 1020 Hz row has no counterpart in kLines; its 0 appears without a value from the table.
  EXPECT_TRUE(find("         1020                0"));
  EXPECT_TRUE(find("         1200              a\tb"));
  EXPECT_TRUE(find("         1600          ±0,5 дБ"));
  // The decrease applies to the whole band, so it has a row of its own and stands in the third
  // column, with the second left blank.
  EXPECT_TRUE(find("     300–3400                             2,5"));
  EXPECT_TRUE(find("3.8  ГВП"));
  // The headings and rows of later clauses are printed although the run stopped at P1T8.
  EXPECT_TRUE(find("         1900                0              0"));
  EXPECT_TRUE(find("2.5  Среднеминутное значение псофометрической мощности шума, пВтОп"));
  EXPECT_TRUE(find("3.14  Дрожание фазы"));
  EXPECT_TRUE(find("  " + kP1T8Missing));
}

std::vector<fs::path> Examples() {
  std::vector<fs::path> files;
  for (const auto& file : fs::directory_iterator(fs::path(TCH_SOURCE_DIR) / "examples"))
    if (file.path().extension() == ".csv") files.push_back(file.path());
  // directory_iterator promises no order; sorting keeps the runs and their messages the same on
  // every machine.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Lower(std::string text) {
  // Works byte by byte and serves for the ASCII part of a table's path. The cast matters because
  // tolower is undefined for negative values, which the bytes of UTF-8 letters become where char
  // is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Without tables every example is accepted and stops at the first
// frequency response table.
TEST(CliExamples, AreAcceptedAndStopAtTheFirstMissingTable) {
  test::TempDataDir empty;
  const std::vector<fs::path> examples = Examples();
  // Without this, an examples folder that yields no files would let the loop below pass without a
  // single run.
  ASSERT_GE(examples.size(), 4u);
  for (const fs::path& example : examples) {
    SCOPED_TRACE(example.filename().string());
    const ProgramRun run = RunCliProcess(empty.root(), {"--format", "json", example.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::optional<Parsed> parsed = ReadJson(run.out);
    ASSERT_TRUE(parsed) << run.out;
    ExpectCells(*parsed, {});
    // Guards messages[0] below.
    ASSERT_EQ(parsed->messages.size(), 1u);
    const std::string& message = parsed->messages[0];
    // Which table comes first depends on the example's route, so just the start of its name is
    // checked, in any letter case. The && order matters: substr throws when its start lies beyond
    // the end, and the prefix check rules that out. The prefix is 10 bytes long for 6 characters.
    EXPECT_TRUE(
        message.starts_with("Файл \"") &&
        Lower(message.substr(std::string("Файл \"").size())).starts_with("data\\a_ch_h\\p1t"))
        << message;
    EXPECT_EQ(parsed->error, kListIndex);
    // No DATA anywhere: the working directory is named.
    EXPECT_EQ(parsed->dataRoot, empty.root().string());
  }
}

// With the norm tables shipped under DATA at the repository root, each
// example computes in full from there, as ./run --cli does.
TEST(CliExamples, ComputeInFullWithTheShippedTables) {
  const fs::path root = TCH_SOURCE_DIR;
  ASSERT_TRUE(fs::is_directory(root / "DATA"));
  for (const fs::path& example : Examples()) {
    SCOPED_TRACE(example.filename().string());
    // Started in the repository root without --data-root, so DATA is found through the working
    // directory.
    const ProgramRun run = RunCliProcess(root, {"--format", "json", example.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::optional<Parsed> parsed = ReadJson(run.out);
    ASSERT_TRUE(parsed) << run.out;
    EXPECT_EQ(parsed->messages, std::vector<std::string>{});
    EXPECT_EQ(parsed->error, std::nullopt);
    // TCH_SOURCE_DIR may contain "." or ".." parts; the reported folder is compared with its
    // normalised form.
    EXPECT_EQ(parsed->dataRoot, root.lexically_normal().string());
    EXPECT_EQ(parsed->cells.size(), test::kJsonCellOrder.size());
    // Every cell is computed; only the 2 f1 - f2 coefficient of clause 3.5
    // stays empty on a route without a digital line section.
    for (const auto& [cell, text] : parsed->cells) {
      // ControlName gives the key under which a cell stands in the JSON. The excepted cell is
      // skipped rather than required to be empty, as an example with a digital line section may
      // fill it.
      if (cell != ControlName(Cell::kDistortionProduct)) {
        EXPECT_NE(text, "") << cell;
      }
    }
  }
}

// A full route in JSON: every result cell, against fixture tables.
TEST(CliRun, FullMixedRouteInJsonSetsEveryCell) {
  test::TempDataDir data;
  // The fixture tables go into the directory the program runs in, so no option has to name them.
  test::WriteMixedRouteTables(data);
  data.Write("route.csv", test::MixedRouteFile());
  const ProgramRun run = RunCliProcess(data.root(), {"--format", "json", "route.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::optional<Parsed> parsed = ReadJson(run.out);
  ASSERT_TRUE(parsed) << run.out;
  const test::CellLog cells = test::MixedRouteCells();
  // Cells that the expected log does not mention would have to be empty.
  ExpectCells(*parsed, std::map<Cell, std::string>(cells.begin(), cells.end()));
  EXPECT_EQ(parsed->messages, std::vector<std::string>{});
  EXPECT_EQ(parsed->error, std::nullopt);
}

// Sets an environment variable for the programs a test runs, and restores
// the old state.
class ScopedVariable {
 public:
  // Changes the environment of the test process itself, which the programs it starts inherit, so
  // the object must exist before the run. The old value is copied into a string because setenv may
  // invalidate the pointer from getenv.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // Runs on an early return from a failed ASSERT as well, so later tests see the old state. A
  // variable that was unset is removed again, not left empty.
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Kept as a pointer, not copied: the name has to outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// --data-root, then TCH_NORMS_DATA, then DATA of the working directory; the
// JSON and the text report name the folder used.
TEST(CliDataRoot, OptionThenEnvironmentThenWorkingDirectory) {
  // All three folders get the same tables, so every choice computes without error and only the
  // reported folder tells which one was used.
  test::TempDataDir here, fromEnvironment, fromOption;
  for (test::TempDataDir* dir : {&here, &fromEnvironment, &fromOption})
    test::WriteMixedRouteTables(*dir);
  here.Write("route.csv", test::MixedRouteFile());
  // Uses EXPECT, not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a string. After unreadable JSON it returns an empty string, which
  // matches none of the folders.
  const auto dataRootOf = [](const ProgramRun& run) -> std::string {
    const std::optional<Parsed> parsed = ReadJson(run.out);
    EXPECT_TRUE(parsed) << run.out;
    EXPECT_EQ(run.status, 0) << run.err;
    return parsed ? parsed->dataRoot : std::string();
  };
  EXPECT_EQ(dataRootOf(RunCliProcess(here.root(), {"--format=json", "route.csv"})),
            here.root().string());
  {
    const ScopedVariable variable("TCH_NORMS_DATA", fromEnvironment.root().string());
    EXPECT_EQ(dataRootOf(RunCliProcess(here.root(), {"--format=json", "route.csv"})),
              fromEnvironment.root().string());
    // The variable is still set here, so this shows the option overriding it.
    EXPECT_EQ(dataRootOf(RunCliProcess(here.root(), {"--format=json", "--data-root",
                                                     fromOption.root().string(), "route.csv"})),
              fromOption.root().string());
    const ProgramRun text = RunCliProcess(here.root(), {"route.csv"});
    // The text report also says where the folder came from, here the variable's name in brackets.
    EXPECT_NE(text.out.find("Нормативные таблицы: " + fromEnvironment.root().string() +
                            " (TCH_NORMS_DATA)"),
              std::string::npos)
        << text.out;
  }
  {
    // An empty variable counts as unset.
    const ScopedVariable variable("TCH_NORMS_DATA", "");
    EXPECT_EQ(dataRootOf(RunCliProcess(here.root(), {"--format=json", "route.csv"})),
              here.root().string());
  }
  {
    // A variable naming no folder is a bad call, like --data-root.
    const ScopedVariable variable("TCH_NORMS_DATA", "no/such/dir");
    const ProgramRun run = RunCliProcess(here.root(), {"route.csv"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The relative value is reported joined to the working directory, unlike --data-root, whose
    // message repeats the name as it was typed.
    EXPECT_TRUE(run.err.starts_with("tch-norms-cli: TCH_NORMS_DATA=" +
                                    (here.root() / "no/such/dir").string() + ": нет такой папки\n"))
        << run.err;
  }
}

}  // namespace
}  // namespace tch
