// Many route files in one call with --format csv or html: one document, each
// route in its place in the order given (its rows or its section as the call
// with that route alone writes them), a refused route and a route stopped at
// an error reported where they stand, the exit status the worst of the
// routes'.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "batch_workspace.h"
#include "report/sheet_writers.h"
#include "support/date_time.h"
#include "text/csv.h"
#include "text/markup.h"

namespace tch {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::CallCli;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::size_t Occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size()))
    ++count;
  return count;
}

// The route's rows in the batch's CSV, from the call with it alone: every
// row after its name, the byte-order mark, the header and the empty row
// left out; a refused route's row of its refusal.
std::string ExpectedCsvRows(const std::string& name, const Call& alone) {
  const std::string lead = CsvField(name) + ";";
  if (alone.status == cli::kBadCall)
    return lead + "Трасса не принята;" + CsvField(test::Lines(alone.err).at(0)) + "\r\n";
  std::string rows;
  std::string_view text = alone.out;
  EXPECT_TRUE(text.starts_with(kBom));
  bool header = true;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    const std::string_view row = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    if (header || row.empty()) {
      header = false;
      continue;
    }
    rows.append(lead).append(row).append("\r\n");
  }
  return rows;
}

// The route's section in the batch's HTML, from the call with it alone: its
// body, headed by the route file's name instead of the sheet's title.
std::string ExpectedHtmlSection(const std::string& name, const Call& alone) {
  const std::string heading = "<h1>" + EscapeMarkup(name) + "</h1>\n";
  if (alone.status == cli::kBadCall) {
    return "<div class=\"route-sheet\">\n" + heading +
           "<p class=\"error\">Трасса не принята: " + EscapeMarkup(test::Lines(alone.err).at(0)) +
           "</p>\n</div>\n";
  }
  const std::size_t body = alone.out.find("<body>\n");
  const std::size_t end = alone.out.find("</body>");
  EXPECT_NE(body, std::string::npos);
  std::string section = alone.out.substr(body + 7, end - body - 7);
  const std::string title = "<h1>" + std::string(report::kSheetTitle) + "</h1>\n";
  EXPECT_TRUE(section.starts_with(title)) << section.substr(0, 100);
  section.replace(0, title.size(), heading);
  return "<div class=\"route-sheet\">\n" + section + "</div>\n";
}

// A route file whose name holds what CSV quotes and HTML escapes.
constexpr const char* kNameToEscape = "R&D; <\"1\">.csv";
void CopyWithNameToEscape(const test::BatchWorkspace& space) {
  fs::copy_file(space.root() / "examples/two_stations_cable.csv", space.root() / kNameToEscape);
}

struct DocumentCase {
  const char* what;
  bool brokenTables;  // the 2.5 table emptied: two_stations_cable and radio_relay stop at it
  std::vector<std::string> names;
  int status;
  std::vector<std::string> failing;  // the routes whose error the document shows
};

const DocumentCase kCases[] = {
    {"two routes",
     false,
     {"examples/two_stations_cable.csv", "examples/mixed_analog_digital.csv"},
     0,
     {}},
    {"three routes, a name to escape",
     false,
     {"examples/radio_relay.csv", kNameToEscape, "examples/long_route_group_transits.csv"},
     0,
     {}},
    {"a route stopped at an error in the middle",
     true,
     {"examples/mixed_analog_digital.csv", "examples/radio_relay.csv",
      "examples/long_route_group_transits.csv"},
     1,
     {"examples/radio_relay.csv"}},
    {"a refused route in the middle, a failing one after it",
     true,
     {"examples/long_route_group_transits.csv", "refused.csv", "examples/two_stations_cable.csv"},
     2,
     {"examples/two_stations_cable.csv"}},
};

TEST(CliBatchDocuments, OneCsvDocumentWithTheRouteFileFirstInEveryRow) {
  for (const DocumentCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const test::BatchWorkspace space(c.brokenTables);
    CopyWithNameToEscape(space);
    const Call batch = CallCli(space.FormatArgs(c.names, "csv"));
    EXPECT_EQ(batch.status, c.status) << batch.err;
    std::string expected(kBom);
    expected += "Файл трассы;Пункт;Строка;Частота, Гц;Значение;Единица\r\n";
    for (const std::string& name : c.names)
      expected += ExpectedCsvRows(space.File(name), CallCli(space.FormatArgs({name}, "csv")));
    EXPECT_EQ(batch.out, expected);
    EXPECT_EQ(Occurrences(batch.out, kBom), 1u);
    EXPECT_EQ(batch.out.find("==>"), std::string::npos);
    for (const std::string& name : c.failing) {
      EXPECT_NE(batch.out.find(CsvField(space.File(name)) + ";Расчёт прерван ошибкой;"),
                std::string::npos)
          << name;
    }
  }
}

TEST(CliBatchDocuments, OneHtmlDocumentWithASectionARoute) {
  for (const DocumentCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const test::BatchWorkspace space(c.brokenTables);
    CopyWithNameToEscape(space);
    const Call batch = CallCli(space.FormatArgs(c.names, "html"));
    EXPECT_EQ(batch.status, c.status) << batch.err;
    for (std::string_view once : {"<!DOCTYPE html>", "<head>", "<style>", "<body>", "</html>"})
      EXPECT_EQ(Occurrences(batch.out, once), 1u) << once;
    EXPECT_TRUE(batch.out.starts_with("<!DOCTYPE html>\n"));
    EXPECT_TRUE(batch.out.ends_with("</body>\n</html>\n"));
    const std::size_t body = batch.out.find("<body>\n") + 7;
    std::string sections;
    for (const std::string& name : c.names)
      sections += ExpectedHtmlSection(space.File(name), CallCli(space.FormatArgs({name}, "html")));
    EXPECT_EQ(test::WithoutDateTime(batch.out.substr(body, batch.out.size() - body - 16)),
              test::WithoutDateTime(sections));
    EXPECT_EQ(Occurrences(batch.out, "<div class=\"route-sheet\">"), c.names.size());
    for (const std::string& name : c.failing) {
      const std::size_t section = batch.out.find("<h1>" + EscapeMarkup(space.File(name)));
      const std::size_t error = batch.out.find("Расчёт прерван ошибкой: ", section);
      EXPECT_LT(error, batch.out.find("<div class=\"route-sheet\">", section)) << name;
    }
  }
}

}  // namespace
}  // namespace tch
