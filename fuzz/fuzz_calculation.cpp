// The whole calculation: an arbitrary route the route entry dialog can
// produce, over norm tables that are the shipped ones, damaged, replaced by
// arbitrary bytes, or missing.
//
// Input (consumed by FuzzedDataProvider): the stations, then for each norm
// table file under DATA/ how it is given. Only tch::Error may come out of
// the run, with one of the table errors' messages; a table that could not be
// loaded is followed by the list index error, which ends the run; every
// result cell holds valid UTF-8.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "fuzz_locale.h"
#include "norms/calculation_context.h"
#include "norms/calculators.h"
#include "norms/result_sheet.h"
#include "route/route.h"
#include "tables/norm_table.h"
#include "text/code_page.h"
#include "text/error.h"

namespace {

namespace fs = std::filesystem;

using tch::fuzz::Fail;

struct TableFile {
  fs::path relative;  // under the data root, e.g. DATA/A_CH_H/P1T2.TXT
  std::string shipped;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + path.string());
}

// The shipped norm tables, in a fixed order.
const std::vector<TableFile>& ShippedTables() {
  static const std::vector<TableFile> tables = [] {
    std::vector<TableFile> found;
    const fs::path data = fs::path(TCH_SOURCE_DIR) / "DATA";
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      if (!entry.is_regular_file()) continue;
      std::string extension = entry.path().extension().string();
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (extension != ".txt") continue;
      // The tables stand in the three table folders; the set's manifest
      // (DATA/SET.txt) and its worked examples (DATA/EXAMPLES) are no tables.
      const fs::path relative = fs::relative(entry.path(), data);
      if (std::distance(relative.begin(), relative.end()) != 2 || *relative.begin() == "EXAMPLES")
        continue;
      found.push_back({fs::relative(entry.path(), data.parent_path()), ReadFile(entry.path())});
    }
    std::sort(found.begin(), found.end(),
              [](const TableFile& a, const TableFile& b) { return a.relative < b.relative; });
    if (found.size() != 15) Fail("expected the 15 shipped norm tables");
    return found;
  }();
  return tables;
}

// One data root for the whole run, under $TMPDIR.
const fs::path& DataRoot() {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "tch-fuzz-calc-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
    return fs::path(pattern);
  }();
  // Registered once the path is built, so that it runs before the path is
  // destroyed at exit.
  static const int removal = std::atexit([] {
    std::error_code ec;
    fs::remove_all(DataRoot(), ec);
  });
  (void)removal;
  return root;
}

// Puts table `file` under the data root as the input says: shipped, cut
// short, with bytes changed, replaced, missing, or a directory.
void PlaceTable(FuzzedDataProvider& in, const TableFile& file) {
  const fs::path path = DataRoot() / file.relative;
  std::error_code ec;
  fs::remove_all(path, ec);
  fs::create_directories(path.parent_path());
  std::string bytes = file.shipped;
  switch (in.ConsumeIntegralInRange<int>(0, 9)) {
    case 5:  // cut short
      bytes.resize(in.ConsumeIntegralInRange<std::size_t>(0, bytes.size()));
      break;
    case 6:  // a few bytes changed
      for (int n = in.ConsumeIntegralInRange<int>(1, 4); n > 0 && !bytes.empty(); --n)
        bytes[in.ConsumeIntegralInRange<std::size_t>(0, bytes.size() - 1)] =
            static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
      break;
    case 7:  // replaced by bytes of the input
      bytes = in.ConsumeRandomLengthString(512);
      break;
    case 8:
      return;  // missing
    case 9:
      fs::create_directories(path);
      return;
    default:
      break;  // shipped (also when the input is used up)
  }
  WriteFile(path, bytes);
}

// A station as the dialog captures it.
tch::StationEntry Station(FuzzedDataProvider& in, bool first, bool last) {
  tch::StationEntry e;
  e.numberText = "21153";
  const int type = in.ConsumeIntegralInRange<int>(0, 3);
  if (first) {
    // Terminal, "ТЧ", the receive side disabled.
    e.isTerminal = true;
    e.transitType = 0;
    e.transmitEquipment = in.ConsumeIntegralInRange<std::int32_t>(-1, 3);
    e.lineEquipment = in.ConsumeIntegralInRange<std::int32_t>(-1, 58);
    e.lengthKm = in.ConsumeIntegralInRange<std::int32_t>(0, 1000);
  } else if (last || type == 0) {
    // The far terminal station; in the middle of a route, one appended by a
    // completing press whose calculation failed and was pressed again.
    e.isTerminal = true;
    e.transitType = 0;
    e.receiveEquipment = in.ConsumeIntegralInRange<std::int32_t>(-1, 3);
  } else {
    // A transit station: a transit type other than "ТЧ" clears both
    // equipment lists; choosing a receive equipment sets "ТЧ".
    e.transitType = in.ConsumeIntegralInRange<std::int32_t>(-1, 9);
    if (e.transitType <= 0) e.transmitEquipment = in.ConsumeIntegralInRange<std::int32_t>(-1, 3);
    if (e.transitType == 0) e.receiveEquipment = in.ConsumeIntegralInRange<std::int32_t>(-1, 3);
    e.lineEquipment = in.ConsumeIntegralInRange<std::int32_t>(-1, 58);
    e.lengthKm = in.ConsumeIntegralInRange<std::int32_t>(0, 1000);
  }
  return e;
}

bool IsTableError(const std::string& message) {
  const std::string floatSuffix = "' is not a valid floating point value";
  // Table figures may also add or multiply past single precision.
  return message == "Range check error" || message == "Floating point overflow" ||
         message == "Invalid floating point operation" ||
         (message.rfind("List index out of bounds (", 0) == 0 && message.back() == ')') ||
         (message.size() >= floatSuffix.size() + 1 && message[0] == '\'' &&
          message.compare(message.size() - floatSuffix.size(), floatSuffix.size(), floatSuffix) ==
              0);
}

}  // namespace

// Fuzz in a comma-decimal locale, as users run the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tch::fuzz::UseCommaDecimalLocale();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  tch::Route route;
  const int stations = 2 + in.ConsumeIntegralInRange<int>(0, 40);
  for (int i = 0; i < stations; ++i) route.AppendStation(Station(in, i == 0, i + 1 == stations));
  for (const TableFile& file : ShippedTables()) PlaceTable(in, file);

  tch::ResultSheet sheet;
  std::vector<std::string> notices;
  const tch::NormTables tables(DataRoot(),
                               [&](const std::string& message) { notices.push_back(message); });
  tch::CalculationContext context{sheet, tables};
  std::string error;
  try {
    tch::RunNormCalculators(route.head(), context);
  } catch (const tch::Error& e) {
    error = e.what();
    if (!IsTableError(error)) Fail("unexpected error message: " + error);
  }
  // A table that did not load reads as empty: the next read fails and ends
  // the run, so there is one notice at most, and then the list index error.
  if (notices.size() > 1) Fail("the run went on after a table did not load");
  if (!notices.empty() && error.rfind("List index out of bounds (", 0) != 0)
    Fail("a table that did not load gave '" + error + "'");
  for (tch::Cell id : tch::ResultCells()) {
    const std::string_view cell = tch::ControlName(id);
    const std::string& text = sheet.GetText(id);
    if (!tch::IsValidUtf8(text)) Fail("cell " + std::string(cell) + " not UTF-8");
    if (std::getenv("TCH_FUZZ_FINITE") &&
        (text.find("INF") != std::string::npos || text.find("NAN") != std::string::npos))
      Fail("cell " + std::string(cell) + " shows " + text);
  }
  route.FreeRoute();
  return 0;
}
