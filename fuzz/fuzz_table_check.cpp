// The table check against a calculation over the same damaged table set.
//
// Input: six bytes saying which of the shipped norm table files is damaged
// and how (cut short, bytes changed, a line dropped, a field replaced by the
// rest of the input, the whole file replaced by it, missing, a folder) and
// the route: one of the examples, or a cable route of 1 to 40 simple
// sections (all within the shipped tables' reach); see DamageCall. The
// other tables stay as shipped, and the shipped set checks clean.
//
// A route reads only some lines and fields of some tables, and stops at the
// first fault it meets, in the order its calculators read; the check reads
// every field a calculator can read, in catalogue order. So the check may
// well list faults the route never meets, and the first fault it lists need
// not be the route's. What must hold is that the route never meets a fault
// the check has missed, and that a set the check passes computes without
// one:
//   - every problem the check lists is in the damaged file;
//   - a table the route could not load (its "не найден" / "не прочитан"
//     message) is a table the check reports as a whole file (not found or
//     not read);
//   - when the route stops at an error that names a table field (таблица T,
//     строка L, поле F): T is a spelling of the damaged file the check knows;
//     the check reports that file as a whole when it was not read, else a
//     problem on line L, and for a field that is there but is no number in
//     single precision a problem at exactly L:F;
//   - when the check lists no problem, the route loads every table and stops
//     at no error that names a table;
//   - the check's report for people cannot steer the terminal, whatever the
//     damaged fields hold.
// (An error of the arithmetic, a sum of sound figures beyond single
// precision, names no table: the check judges fields one by one.)
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "fuzz_documents.h"
#include "fuzz_locale.h"
#include "report/run_record.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tables/norm_table.h"
#include "tables/table_check.h"
#include "tables/table_check_report.h"
#include "text/lines.h"

namespace {

namespace fs = std::filesystem;

using tch::fuzz::Fail;
using tch::fuzz::Quoted;

struct TableFile {
  fs::path relative;  // under the data root, e.g. DATA/A_CH_H/P1T2.TXT
  std::string shipped;
};

std::string ReadShipped(const fs::path& path) {
  const std::optional<std::string> bytes = tch::ReadRegularFile(path);
  if (!bytes) Fail("cannot read " + path.string());
  return *bytes;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // No fwrite of nothing: an empty view's data may be null.
  if (file == nullptr ||
      (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ||
      std::fclose(file) != 0)
    Fail("cannot write " + path.string());
}

// The shipped norm tables (the files of the three table folders), in a
// fixed order.
const std::vector<TableFile>& ShippedTables() {
  static const std::vector<TableFile> tables = [] {
    std::vector<TableFile> found;
    const fs::path data = fs::path(TCH_SOURCE_DIR) / "DATA";
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), data);
      if (std::distance(relative.begin(), relative.end()) != 2 || *relative.begin() == "EXAMPLES")
        continue;
      found.push_back({fs::relative(entry.path(), data.parent_path()), ReadShipped(entry.path())});
    }
    std::sort(found.begin(), found.end(),
              [](const TableFile& a, const TableFile& b) { return a.relative < b.relative; });
    if (found.size() != 15) Fail("expected the 15 shipped norm tables");
    return found;
  }();
  return tables;
}

// One data root for the whole run, under $TMPDIR, holding a copy of the
// shipped tables; one file of it is damaged at a time and put back after.
const fs::path& DataRoot() {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "tch-fuzz-check-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
    const fs::path made(pattern);
    for (const TableFile& table : ShippedTables()) {
      fs::create_directories((made / table.relative).parent_path());
      WriteFile(made / table.relative, table.shipped);
    }
    return made;
  }();
  static const int removal = std::atexit([] {
    std::error_code ec;
    fs::remove_all(DataRoot(), ec);
  });
  (void)removal;
  return root;
}

void Restore(const TableFile& table) {
  const fs::path path = DataRoot() / table.relative;
  std::error_code ec;
  if (fs::is_directory(path, ec)) fs::remove_all(path, ec);
  WriteFile(path, table.shipped);
}

// The bytes of a line range of `bytes`: where line `line` (from 0) starts and
// ends (its line end excluded), or none past the last line.
std::optional<std::pair<std::size_t, std::size_t>> LineSpan(const std::string& bytes,
                                                            std::size_t line) {
  std::size_t begin = 0;
  for (std::size_t n = 0; n < line; ++n) {
    const std::size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) return std::nullopt;
    begin = end + 1;
  }
  if (begin >= bytes.size()) return std::nullopt;
  std::size_t end = bytes.find('\n', begin);
  if (end == std::string::npos) end = bytes.size();
  if (end > begin && bytes[end - 1] == '\r') --end;
  return std::pair{begin, end};
}

// How one table is damaged, from the input's first bytes; the rest of the
// input is the payload: the text put in, or the bytes changed.
struct DamageCall {
  std::uint8_t table = 0;     // of the shipped tables in path order, modulo their count
  std::uint8_t how = 0;       // modulo 7, see Damage
  std::uint8_t line = 0;      // from 0
  std::uint8_t field = 0;     // from 1
  std::uint8_t route = 0;     // modulo 4: the three examples, a cable route
  std::uint8_t sections = 0;  // of the cable route: 1 + this modulo 40
  std::string_view payload;
};
constexpr std::size_t kHeaderBytes = 6;

// Damages the table as the input says.
void Damage(const DamageCall& call, const TableFile& table) {
  const fs::path path = DataRoot() / table.relative;
  std::string bytes = table.shipped;
  switch (call.how % 7) {
    case 0:  // cut short
      bytes.resize((std::size_t{call.line} * 256 + call.field) % (bytes.size() + 1));
      break;
    case 1:  // bytes changed: (offset high, offset low, new byte), at most 8
      for (std::size_t i = 0; i + 3 <= call.payload.size() && i < 24 && !bytes.empty(); i += 3) {
        const std::size_t at = (static_cast<std::uint8_t>(call.payload[i]) * 256u +
                                static_cast<std::uint8_t>(call.payload[i + 1])) %
                               bytes.size();
        bytes[at] = call.payload[i + 2];
      }
      break;
    case 2: {  // a line dropped, its line end with it
      const auto span = LineSpan(bytes, call.line);
      if (span) bytes.erase(span->first, std::min(bytes.size(), span->second + 1) - span->first);
      break;
    }
    case 3: {  // the text of a field replaced by the payload
      const auto span = LineSpan(bytes, call.line);
      if (!span) break;
      const std::string line = bytes.substr(span->first, span->second - span->first);
      std::size_t begin = 0;
      for (std::size_t n = 1; n < call.field && begin != std::string::npos; ++n) {
        begin = line.find(';', begin);
        if (begin != std::string::npos) ++begin;
      }
      if (begin == std::string::npos) break;
      std::size_t end = line.find(';', begin);
      if (end == std::string::npos) end = line.size();
      bytes.replace(span->first + begin, end - begin, call.payload.substr(0, 64));
      break;
    }
    case 4:  // replaced by the payload
      bytes = std::string(call.payload.substr(0, 8192));
      break;
    case 5:  // missing
      fs::remove(path);
      return;
    case 6:  // a folder in its place
      fs::remove(path);
      fs::create_directory(path);
      return;
    default:
      break;
  }
  WriteFile(path, bytes);
}

std::string RouteOfSimpleSections(int sections) {
  std::string text = "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n";
  for (int i = 1; i < sections; ++i)
    text += std::to_string(30000 + i) + ";Транзитная;ТЧ;СИП-60;СИП-60;К-60;10\n";
  return text + "21154;Оконечная;ТЧ;СИП-60;;;0\n";
}

std::string RouteBytes(const DamageCall& call) {
  static const std::vector<std::string> examples = [] {
    std::vector<std::string> routes;
    for (const char* name :
         {"two_stations_cable.csv", "mixed_analog_digital.csv", "radio_relay.csv"})
      routes.push_back(ReadShipped(fs::path(TCH_SOURCE_DIR) / "examples" / name));
    return routes;
  }();
  const std::size_t choice = call.route % (examples.size() + 1);
  if (choice < examples.size()) return examples[choice];
  return RouteOfSimpleSections(1 + call.sections % 40);
}

// Where an error's detail names a table field: "таблица T, строка L, поле F",
// maybe followed by more.
struct FieldPlace {
  std::string table;
  long long line = 0;
  long long field = 0;
};

std::optional<long long> LeadingNumber(std::string_view& text) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

std::optional<FieldPlace> PlaceOf(std::string_view detail) {
  constexpr std::string_view kTable = "таблица ", kLine = ", строка ", kField = ", поле ";
  if (!detail.starts_with(kTable)) return std::nullopt;
  detail.remove_prefix(kTable.size());
  const std::size_t lineAt = detail.find(kLine);
  if (lineAt == std::string_view::npos)
    Fail("a table detail without its line: " + Quoted(std::string(detail)));
  FieldPlace place;
  place.table = std::string(detail.substr(0, lineAt));
  detail.remove_prefix(lineAt + kLine.size());
  const std::optional<long long> line = LeadingNumber(detail);
  if (!line || !detail.starts_with(kField)) Fail("a table detail without its field");
  detail.remove_prefix(kField.size());
  const std::optional<long long> field = LeadingNumber(detail);
  if (!field) Fail("a table detail without its field number");
  place.line = *line;
  place.field = *field;
  return place;
}

const tch::CheckedTable* CheckedTableOf(const tch::TableSetCheck& check, std::string_view path) {
  for (const tch::CheckedTable& table : check.tables)
    if (std::find(table.catalogPaths.begin(), table.catalogPaths.end(), path) !=
        table.catalogPaths.end())
      return &table;
  return nullptr;
}

bool NamesTheFile(const tch::CheckedTable& table, const TableFile& damaged) {
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
  };
  const std::string file = lower(damaged.relative.generic_string());
  return std::any_of(table.catalogPaths.begin(), table.catalogPaths.end(),
                     [&](const std::string& path) { return lower(path) == file; });
}

bool WholeFileProblem(const tch::CheckedTable& table) {
  return std::any_of(table.problems.begin(), table.problems.end(),
                     [](const tch::TableProblem& p) { return !p.line; });
}

std::size_t Problems(const tch::CheckedTable& table) {
  return table.problems.size() + table.problemsNotListed;
}

// A route's error at a table field, against the check.
void CheckFieldError(const tch::TableSetCheck& check, const TableFile& damaged,
                     const std::string& error, const FieldPlace& place) {
  const tch::CheckedTable* table = CheckedTableOf(check, place.table);
  const std::string where = error + " (таблица " + place.table + ", строка " +
                            std::to_string(place.line) + ", поле " + std::to_string(place.field) +
                            "): ";
  if (table == nullptr) Fail(where + "a table the check does not know");
  if (!NamesTheFile(*table, damaged)) Fail(where + "a fault in a table that is as shipped");
  if (Problems(*table) == 0) Fail(where + "the check finds no problem in the table");
  if (table->problemsNotListed > 0) return;  // the place may be among those not listed
  if (WholeFileProblem(*table)) return;      // not read: no line of it is there
  const auto onLine = [&](const tch::TableProblem& p) { return p.line == place.line; };
  if (std::none_of(table->problems.begin(), table->problems.end(), onLine))
    Fail(where + "the check finds no problem on that line");
  const bool lineOrFieldMissing =
      error.starts_with("List index out of bounds") || error == "Range check error";
  if (lineOrFieldMissing) return;
  const auto atField = [&](const tch::TableProblem& p) {
    return p.line == place.line && p.field == place.field;
  };
  if (std::none_of(table->problems.begin(), table->problems.end(), atField))
    Fail(where + "the check finds no problem in that field");
}

void CheckAgreement(const tch::TableSetCheck& check, const tch::report::RunRecord& record,
                    const TableFile& damaged) {
  std::size_t problems = 0;
  for (const tch::CheckedTable& table : check.tables) {
    problems += Problems(table);
    if (Problems(table) > 0 && !NamesTheFile(table, damaged))
      Fail("a problem in a table as shipped: " + table.problems.front().Line());
  }
  for (const std::string& message : record.messages) {
    // Файл "<catalogue path>" не найден! / не прочитан: ...
    const std::size_t open = message.find('"');
    const std::size_t close = message.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos)
      Fail("a table message without its file: " + Quoted(message));
    const std::string path = message.substr(open + 1, close - open - 1);
    const tch::CheckedTable* table = CheckedTableOf(check, path);
    if (table == nullptr || !NamesTheFile(*table, damaged) || !WholeFileProblem(*table))
      Fail("the route could not load " + path + ", the check reads it");
  }
  std::optional<FieldPlace> place;
  if (record.errorDetail) place = PlaceOf(*record.errorDetail);
  if (place) CheckFieldError(check, damaged, *record.error, *place);
  if (problems == 0 && (!record.messages.empty() || place))
    Fail("the check passes a set the route meets a fault in: " +
         record.error.value_or(record.messages.empty() ? "" : record.messages.front()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tch::fuzz::UseCommaDecimalLocale();
  if (!tch::CheckNormTables(DataRoot()).complete()) Fail("the shipped tables do not check clean");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const DamageCall call{data[0],
                        data[1],
                        data[2],
                        data[3],
                        data[4],
                        data[5],
                        {reinterpret_cast<const char*>(data) + kHeaderBytes, size - kHeaderBytes}};
  const std::vector<TableFile>& tables = ShippedTables();
  const TableFile& damaged = tables[call.table % tables.size()];
  Damage(call, damaged);

  const tch::TableSetCheck check = tch::CheckNormTables(DataRoot());
  tch::Route route;
  tch::ReadRouteFile(RouteBytes(call), "route.csv", route);
  tch::ResultSheet sheet;
  const tch::report::RunRecord record = tch::report::RunAndRecord(route.head(), DataRoot(), sheet);
  if (std::getenv("TCH_FUZZ_VERBOSE") != nullptr)
    std::fprintf(stderr, "damaged %s: %zu problems; route: %s %s, %zu messages\n",
                 damaged.relative.c_str(), check.ProblemCount(),
                 record.error.value_or("no error").c_str(), record.errorDetail.value_or("").c_str(),
                 record.messages.size());
  CheckAgreement(check, record, damaged);
  // The report of the check quotes the damaged fields: it cannot steer the
  // terminal it is shown on.
  tch::fuzz::CheckTerminalText(tch::TableCheckText(check, "the copy"), "the table check report",
                               true);
  Restore(damaged);
  return 0;
}
