// The norm sheet built from a run: the route table and its count of simple
// sections, the clause states after a run stopped at an error, the files
// read with their digests, and the illustrative marker.
#include "report/norm_sheet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cli/cli_program.h"
#include "norms/simple_sections.h"
#include "report/json_line_writer.h"
#include "report/run_record.h"
#include "report/sheet_writers.h"
#include "report/table_digest.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "support/random_route.h"
#include "tables/table_store.h"

namespace tch {
namespace {

namespace fs = std::filesystem;
using report::ClauseState;

// Builds norm sheets and checks what they hold. The full path loads a route file into a Route,
// lets RunAndRecord calculate it over the tables under a data root, which fills the cells and
// gives the record, and then has BuildNormSheet join cells, record and station entries into a
// sheet. The checks read that sheet directly or through the text, HTML, JSON and CSV writers.
// Tests that change tables work in a temporary folder, so the tables under kSource stay as the
// reference. The route table, the clause states and the marker are also checked without a run,
// from an empty or hand-filled record.
const fs::path kSource = TCH_SOURCE_DIR;
const fs::path kMixedExample = kSource / "examples" / "mixed_analog_digital.csv";

// Keeps the inputs of the sheet beside it for a test to look at. The Route is not among them: it
// ends with BuildMixedExample, so the sheet must own whatever its rows show.
struct Built {
  ResultSheet cells;
  report::RunRecord record;
  report::NormSheet sheet;
};

// The mixed example run over the tables under `root`.
void BuildMixedExample(const fs::path& root, Built& built) {
  Route route;
  LoadRouteFile(kMixedExample, route, "mixed_analog_digital.csv");
  built.record = report::RunAndRecord(route.head(), root, built.cells);
  built.sheet = report::BuildNormSheet({built.cells,
                                        built.record,
                                        RouteEntries(route.head()),
                                        "mixed_analog_digital.csv",
                                        {root, DataRootSource::Option},
                                        "18.12.2026 16:53",
                                        "9.9.9"});
}

// The SHA-256 of a file as sha256sum gives it, first 12 digits.
std::string Sha256Sum(const fs::path& file) {
  // The tool's output goes to a folder of its own, so the folder of the hashed file gains nothing.
  test::TempDataDir io;
  const std::string command = "sha256sum " + test::Quoted(file.string()) + " >" +
                              test::Quoted((io.root() / "sum").string());
  // The text returned on failure is longer than 12 characters and no hex number, so it can't equal
  // a digest: the comparison fails and its message names the cause.
  if (std::system(command.c_str()) != 0) return "sha256sum failed";
  // The line of sha256sum starts with the 64 hex digits and the file name follows, so the cut at
  // 12 leaves digits only. The sheet shows digests of the same length.
  return test::ReadBytes(io.root() / "sum").substr(0, 12);
}

TEST(NormSheet, HoldsTheRouteTheClausesAndTheShippedTablesReadWithTheirDigests) {
  Built built;
  BuildMixedExample(kSource, built);
  const report::NormSheet& sheet = built.sheet;
  ASSERT_TRUE(sheet.complete()) << *sheet.error;
  EXPECT_EQ(sheet.heading.title, "Расчётные нормы");
  EXPECT_EQ(sheet.heading.routeFile, "mixed_analog_digital.csv");
  EXPECT_EQ(sheet.heading.version, "9.9.9");

  // Five stations; the ПЦТ transit is no ТЧ point, so three simple sections.
  ASSERT_EQ(sheet.route.size(), 5u);
  const report::RouteRow second = sheet.route.Row(1);
  EXPECT_EQ(second.number, "30102");
  EXPECT_EQ(second.kind, "Транзитная");
  EXPECT_EQ(second.transit, "ТЧ");
  EXPECT_EQ(second.receive, "СИП-60");
  EXPECT_EQ(second.transmit, "САЦО");
  EXPECT_EQ(second.line, "Цыфровые");
  EXPECT_EQ(second.length, "120");
  EXPECT_EQ(sheet.route.Row(2).transit, "ПЦТ");
  EXPECT_EQ(sheet.route.Row(2).receive, "");
  EXPECT_EQ(sheet.route.simpleSections, 3);
  EXPECT_EQ(sheet.route.totalLengthKm, 605);

  // Every clause in the window's order, computed, labelled from the catalogue.
  ASSERT_EQ(sheet.clauses.size(), Clauses().size());
  for (std::size_t i = 0; i < sheet.clauses.size(); ++i) {
    EXPECT_EQ(sheet.clauses[i].id, Clauses()[i].id);
    EXPECT_EQ(sheet.clauses[i].label, Clauses()[i].label.text);
    EXPECT_EQ(sheet.clauses[i].state, ClauseState::kComputed) << sheet.clauses[i].number;
  }
  EXPECT_EQ(sheet.clauses[0].unitText, "дБ");
  EXPECT_EQ(sheet.clauses[0].table->lines.back().frequency, "300–3400");
  EXPECT_EQ(sheet.clauses[0].table->lines.back().decrease, "0,82");

  // The files the run read, each with the digest sha256sum gives.
  const std::vector<std::string> read = {"DATA/A_CH_H/P1T2.TXT", "DATA/A_CH_H/p1t6.txt",
                                         "DATA/A_CH_H/p1t7.txt", "DATA/G_V_P/p1t12.txt",
                                         "DATA/G_V_P/p1t13.txt", "DATA/Psof_M_Shum/P1T14.TXT"};
  ASSERT_EQ(sheet.tables.files.size(), read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(sheet.tables.files[i].path, read[i]);
    EXPECT_EQ(sheet.tables.files[i].sha256, Sha256Sum(kSource / read[i])) << read[i];
  }
  // The text sheet lists each station's equipment under its own word.
  EXPECT_NE(report::TextSections(sheet).find("приём СИП-60; передача САЦО"), std::string::npos)
      << report::TextSections(sheet);
  ASSERT_TRUE(sheet.tables.illustrative);
  EXPECT_TRUE(
      sheet.tables.illustrative->starts_with("Внимание. Числа нормативных таблиц — "
                                             "иллюстративные"));
}

// A copy of the shipped tables and marker, to be edited.
void CopyShippedData(const test::TempDataDir& data) {
  // The recursive option brings the table folders below DATA, and the marker comes along because
  // it lies in DATA itself. Callers overwrite these files, which must never happen to the shipped
  // ones.
  fs::copy(kSource / "DATA", data.root() / "DATA", fs::copy_options::recursive);
}

// The sheet of a run of the mixed example, `store` and `files` kept over
// the runs of a batch when given.
report::NormSheet MixedExampleSheet(const fs::path& root, report::RunRecord& record,
                                    TableStore* store = nullptr,
                                    report::SheetFileStore* files = nullptr) {
  Route route;
  LoadRouteFile(kMixedExample, route, "mixed_analog_digital.csv");
  ResultSheet cells;
  record = report::RunAndRecord(route.head(), root, cells, store);
  return report::BuildNormSheet({cells,
                                 record,
                                 RouteEntries(route.head()),
                                 "mixed_analog_digital.csv",
                                 {root, DataRootSource::Option},
                                 "18.12.2026 16:53",
                                 "9.9.9"},
                                files);
}

// The digests are of the bytes the calculation read, not of the files read
// once more: a file changed after the run still shows the digest of what the
// run used.
// The route table's counts are the core's over random routes, and its rows
// are the stations' entries, made again from the Route.
TEST(NormSheet, TheRouteTableCountsAsTheCoreAndShowsEveryStation) {
  std::mt19937 random(20261218);
  for (int round = 0; round < 200 && !HasFailure(); ++round) {
    Route route;
    ReadRouteFile(WriteRouteFile(test::RandomDialogRoute(random, 40)), "random.csv", route);
    ResultSheet cells;
    const report::RunRecord record;
    const report::NormSheet sheet = report::BuildNormSheet({cells,
                                                            record,
                                                            RouteEntries(route.head()),
                                                            std::nullopt,
                                                            {kSource, DataRootSource::Option},
                                                            "18.12.2026 16:53",
                                                            "9.9.9"});
    EXPECT_EQ(sheet.route.simpleSections, CountSimpleSections(route.head())) << round;
    std::int64_t length = 0;
    std::size_t count = 0;
    for (const Station* s = route.head(); s != nullptr; s = s->next, ++count) {
      length += s->lengthKm;
      ASSERT_LT(count, sheet.route.size()) << round;
      const report::RouteRow row = sheet.route.Row(count);
      EXPECT_EQ(row.number, std::to_string(s->number)) << round;
      EXPECT_EQ(row.kind, s->isTerminal ? "Оконечная" : "Транзитная") << round;
      EXPECT_EQ(row.length, std::to_string(s->lengthKm)) << round;
    }
    EXPECT_EQ(sheet.route.size(), count) << round;
    EXPECT_EQ(sheet.route.totalLengthKm, length) << round;
  }
}

// A sheet built over the Route itself (the CLI's, which holds a long route
// once) shows every station as a sheet of the Route's entries does, and
// every writer writes the same bytes from it; the HTML written to a stream
// in pieces is the HTML made whole.
TEST(NormSheet, ASheetOverTheRouteShowsWhatASheetOfItsEntriesShows) {
  std::mt19937 random(20270102);
  for (int round = 0; round < 100 && !HasFailure(); ++round) {
    Route route;
    // Every tenth route long enough for the HTML to go out in many pieces.
    const int stations = round % 10 == 0 ? 3000 : 40;
    ReadRouteFile(WriteRouteFile(test::RandomDialogRoute(random, stations)), "random.csv", route);
    ResultSheet cells;
    const report::RunRecord record;
    const DataRoot root{kSource, DataRootSource::Option};
    const report::NormSheet entries =
        report::BuildNormSheet({cells, record, RouteEntries(route.head()), "random.csv", root,
                                "18.12.2026 16:53", "9.9.9"});
    const report::NormSheet over = report::BuildNormSheet(
        {cells, record, {}, "random.csv", root, "18.12.2026 16:53", "9.9.9", {}, route.head()});
    ASSERT_EQ(over.route.size(), route.size()) << round;
    ASSERT_EQ(over.route.size(), entries.route.size()) << round;
    EXPECT_EQ(over.route.simpleSections, entries.route.simpleSections) << round;
    EXPECT_EQ(over.route.totalLengthKm, entries.route.totalLengthKm) << round;
    for (std::size_t i = 0; i < over.route.size(); ++i) {
      const report::RouteRow a = over.route.Row(i);
      const report::RouteRow b = entries.route.Row(i);
      ASSERT_EQ(std::tie(a.number, a.kind, a.transit, a.receive, a.transmit, a.line, a.length),
                std::tie(b.number, b.kind, b.transit, b.receive, b.transmit, b.line, b.length))
          << round << ", station " << i + 1;
    }
    EXPECT_EQ(report::TextSections(over), report::TextSections(entries)) << round;
    EXPECT_EQ(report::CsvReport(over), report::CsvReport(entries)) << round;
    const std::string html = report::HtmlReport(entries);
    EXPECT_EQ(report::HtmlReport(over), html) << round;
    std::ostringstream streamed;
    report::WriteHtmlReport(streamed, over, nullptr, "<p>closing</p>\n");
    EXPECT_EQ(streamed.str(), report::HtmlReport(entries, nullptr, "<p>closing</p>\n")) << round;
  }
}

TEST(NormSheet, TheDigestsAreOfTheBytesTheRunReadWithNoFileReadAgain) {
  test::TempDataDir data;
  CopyShippedData(data);
  Route route;
  LoadRouteFile(kMixedExample, route, "mixed_analog_digital.csv");
  ResultSheet cells;
  const report::RunRecord record = report::RunAndRecord(route.head(), data.root(), cells);
  ASSERT_EQ(record.tablesRead.size(), 6u);
  ASSERT_EQ(record.tableBytes.size(), record.tablesRead.size());
  std::vector<std::string> used;
  for (const std::string& file : record.tablesRead) {
    ASSERT_TRUE(record.tableBytes.count(file) == 1 && record.tableBytes.at(file)) << file;
    used.push_back(test::ReadBytes(file));
    EXPECT_EQ(*record.tableBytes.at(file), used.back()) << file;
    test::WriteBytes(file, "changed after the run;\r\n");
  }
  const report::NormSheet sheet = report::BuildNormSheet({cells,
                                                          record,
                                                          RouteEntries(route.head()),
                                                          std::nullopt,
                                                          {data.root(), DataRootSource::Option},
                                                          "",
                                                          ""});
  ASSERT_EQ(sheet.tables.files.size(), used.size());
  for (std::size_t i = 0; i < used.size(); ++i) {
    EXPECT_EQ(sheet.tables.files[i].sha256, report::ShortSha256(used[i]))
        << sheet.tables.files[i].path;
    EXPECT_EQ(sheet.tables.files[i].sha256, Sha256Sum(kSource / sheet.tables.files[i].path));
  }
  // Without the bytes, each file is read as it is now.
  const std::vector<report::TableDigest> now = report::DigestTables(data.root(), record.tablesRead);
  for (const report::TableDigest& digest : now)
    EXPECT_EQ(digest.sha256, report::ShortSha256("changed after the run;\r\n")) << digest.path;
}

// In a batch, a file unchanged since the last route is neither read nor
// hashed again; a file edited between two routes shows its new digest.
TEST(NormSheet, InABatchAnUnchangedFileKeepsItsDigestAndAnEditedOneShowsItsNew) {
  using namespace std::chrono_literals;
  test::TempDataDir data;
  CopyShippedData(data);
  TableStore store(0ns);
  report::SheetFileStore files(store, 0ns);
  report::RunRecord first, second, third;
  const report::NormSheet firstSheet = MixedExampleSheet(data.root(), first, &store, &files);
  const report::NormSheet secondSheet = MixedExampleSheet(data.root(), second, &store, &files);
  ASSERT_EQ(second.tableBytes.size(), first.tableBytes.size());
  for (const auto& [file, bytes] : first.tableBytes)
    EXPECT_EQ(second.tableBytes.at(file), bytes) << "the same bytes object: " << file;
  ASSERT_EQ(secondSheet.tables.files.size(), firstSheet.tables.files.size());
  for (std::size_t i = 0; i < firstSheet.tables.files.size(); ++i)
    EXPECT_EQ(secondSheet.tables.files[i].sha256, firstSheet.tables.files[i].sha256);
  EXPECT_EQ(files.fileReads(), 2u) << "the marker and the set's manifest, once each";

  std::this_thread::sleep_for(10ms);
  const fs::path edited = data.root() / "DATA/A_CH_H/P1T2.TXT";
  std::string bytes = test::ReadBytes(edited);
  bytes[bytes.find(';')] = ',';  // same size: only the stamp tells the edit
  test::WriteBytes(edited, bytes);
  const report::NormSheet thirdSheet = MixedExampleSheet(data.root(), third, &store, &files);
  ASSERT_EQ(thirdSheet.tables.files.size(), firstSheet.tables.files.size());
  for (std::size_t i = 0; i < thirdSheet.tables.files.size(); ++i) {
    const report::TableDigest& digest = thirdSheet.tables.files[i];
    if (digest.path == "DATA/A_CH_H/P1T2.TXT") {
      EXPECT_EQ(digest.sha256, report::ShortSha256(bytes));
      EXPECT_NE(digest.sha256, firstSheet.tables.files[i].sha256);
    } else {
      EXPECT_EQ(digest.sha256, firstSheet.tables.files[i].sha256) << digest.path;
    }
  }
  EXPECT_EQ(files.fileReads(), 2u);
}

// The set's identity stands in every format: the text and HTML headings, the
// CSV notes, the JSON report and its line; a set without a manifest says it
// has no description, and the marker makes a set illustrative whatever its
// manifest says.
TEST(NormSheet, EveryFormatNamesTheTableSet) {
  test::TempDataDir data;
  CopyShippedData(data);
  fs::remove(data.root() / "DATA" / "ILLUSTRATIVE");
  data.Write("DATA/SET.txt",
             "название: Нормы 1988, ввод в эксплуатацию\n"
             "документ: Нормы на параметры каналов ТЧ\n"
             "приказ: приказ № 43 от 15.02.1988\n"
             "редакция: 1988\n"
             "назначение: ввод в эксплуатацию\n"
             "статус: проверен двойным вводом\n");
  report::RunRecord record;
  report::NormSheet sheet = MixedExampleSheet(data.root(), record);
  const std::vector<std::string> facts = {
      "Нормы 1988, ввод в эксплуатацию", "Нормы на параметры каналов ТЧ, приказ № 43 от 15.02.1988",
      "1988", "ввод в эксплуатацию", "проверен двойным вводом"};
  const std::string text = report::TextSections(sheet);
  EXPECT_NE(text.find("Набор таблиц: Нормы 1988, ввод в эксплуатацию\n"
                      "Документ: Нормы на параметры каналов ТЧ, приказ № 43 от 15.02.1988\n"
                      "Редакция: 1988\nНазначение: ввод в эксплуатацию\n"
                      "Статус: проверен двойным вводом\n"),
            std::string::npos)
      << text;
  const std::string html = report::HtmlReport(sheet);
  EXPECT_NE(html.find("<tr><th>Набор таблиц</th><td>Нормы 1988, ввод в эксплуатацию</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr><th>Статус</th><td>проверен двойным вводом</td></tr>"),
            std::string::npos);
  const std::string csv = report::CsvReport(sheet);
  EXPECT_NE(csv.find("\r\n\r\nНабор таблиц;Нормы 1988, ввод в эксплуатацию\r\n"
                     "Документ;Нормы на параметры каналов ТЧ, приказ № 43 от 15.02.1988\r\n"
                     "Редакция;1988\r\nНазначение;ввод в эксплуатацию\r\n"
                     "Статус;проверен двойным вводом\r\n"),
            std::string::npos)
      << csv;
  const nlohmann::json set = nlohmann::json::parse(report::JsonReport(sheet))["table_set"];
  EXPECT_EQ(set, nlohmann::json::parse(R"({"described": true,
      "name": "Нормы 1988, ввод в эксплуатацию",
      "document": "Нормы на параметры каналов ТЧ, приказ № 43 от 15.02.1988",
      "edition": "1988", "purpose": "ввод в эксплуатацию",
      "status": "проверен двойным вводом"})"));
  std::string line;
  report::AppendJsonLine(line, sheet, "route.csv");
  EXPECT_EQ(nlohmann::json::parse(line)["table_set"], set);

  // The marker wins over the manifest's status.
  data.Write("DATA/ILLUSTRATIVE", "illustrative\n");
  sheet = MixedExampleSheet(data.root(), record);
  EXPECT_EQ(nlohmann::json::parse(report::JsonReport(sheet))["table_set"]["status"],
            "иллюстративный");
  EXPECT_NE(report::TextSections(sheet).find("Статус: иллюстративный\n"), std::string::npos);

  // Without a manifest.
  fs::remove(data.root() / "DATA" / "SET.txt");
  fs::remove(data.root() / "DATA" / "ILLUSTRATIVE");
  sheet = MixedExampleSheet(data.root(), record);
  EXPECT_NE(report::TextSections(sheet).find("Набор таблиц: без описания\n\n"), std::string::npos);
  EXPECT_NE(report::CsvReport(sheet).find("\r\n\r\nНабор таблиц;без описания\r\n"),
            std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(report::JsonReport(sheet))["table_set"],
            nlohmann::json::parse(R"({"described": false, "name": "без описания",
      "document": null, "edition": null, "purpose": null, "status": null})"));
}

// The HTML sheet puts each clause's own mask after its table.
TEST(NormSheet, HtmlDrawsEachClauseItsOwnMask) {
  Built built;
  BuildMixedExample(kSource, built);
  const std::string html = report::HtmlReport(built.sheet);
  for (const report::SheetClause& clause : built.sheet.clauses) {
    if (!clause.table) continue;
    SCOPED_TRACE(clause.number);
    const std::size_t label = html.find("<p class=\"clause\">" + clause.label + "</p>");
    ASSERT_NE(label, std::string::npos);
    const std::size_t title = html.find("<title>", html.find("<svg", label));
    ASSERT_NE(title, std::string::npos);
    EXPECT_EQ(html.substr(title, html.find("</title>", title) - title), "<title>" + clause.label);
  }
}

// Texts of the tables and of the route are text in the HTML sheet, never
// markup.
TEST(NormSheet, HtmlEscapesTheTextsItShows) {
  ResultSheet cells;
  cells.SetText(Cell::kResponseExcess300, "<b>1</b>");
  cells.SetText(Cell::kCrosstalkProtection, "a & <i>");
  const report::RunRecord record;
  const report::NormSheet sheet =
      report::BuildNormSheet({cells, record, {}, "<route>.csv", {}, "", ""});
  const std::string html = report::HtmlReport(sheet);
  EXPECT_EQ(html.find("<b>1"), std::string::npos);
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  EXPECT_EQ(html.find("<route>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"number\">&lt;b&gt;1&lt;/b&gt;</td>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"number\">a &amp; &lt;i&gt;</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>&lt;route&gt;.csv</td>"), std::string::npos) << html;
}

// A table that could not be read is listed as such in every sheet, and one
// outside the data root by its own path.
TEST(NormSheet, ListsAnUnreadableTableAndOneOutsideTheRootPlainly) {
  test::TempDataDir data, elsewhere;
  elsewhere.Write("other.txt", "1;2\r\n");
  report::RunRecord record;
  record.tablesRead = {data.root() / "DATA" / "gone.txt", elsewhere.root() / "other.txt"};
  ResultSheet cells;
  const report::NormSheet sheet = report::BuildNormSheet(
      {cells, record, {}, std::nullopt, {data.root(), DataRootSource::Option}, "", ""});
  ASSERT_EQ(sheet.tables.files.size(), 2u);
  EXPECT_EQ(sheet.tables.files[0].path, "DATA/gone.txt");
  EXPECT_EQ(sheet.tables.files[1].path, (elsewhere.root() / "other.txt").generic_string());
  EXPECT_EQ(sheet.tables.files[1].sha256, report::ShortSha256("1;2\r\n"));
  EXPECT_NE(report::HtmlReport(sheet).find(
                "<tr><td><code>DATA/gone.txt</code></td><td><code>не прочитан</code></td></tr>"),
            std::string::npos);
  const std::string text = report::TextSections(sheet);
  const std::size_t line = text.find("  DATA/gone.txt");
  ASSERT_NE(line, std::string::npos) << text;
  EXPECT_TRUE(text.substr(line, text.find('\n', line) - line).ends_with("   не прочитан")) << text;
}

TEST(NormSheet, ARunStoppedAtAnErrorSaysWhichClausesWereNotComputed) {
  // Only the clause 2.4 tables: the run stops in clause 3.8, the second.
  test::TempDataDir data;
  for (const char* name : {"P1T2.TXT", "P1T3.TXT", "P1T4.TXT", "P1T5.TXT", "p1t6.txt", "p1t7.txt"})
    data.Write(std::string("DATA/A_CH_H/") + name,
               test::ReadBytes(kSource / "DATA" / "A_CH_H" / name));
  Built built;
  BuildMixedExample(data.root(), built);
  const report::NormSheet& sheet = built.sheet;
  ASSERT_FALSE(sheet.complete());
  EXPECT_EQ(*sheet.error, "List index out of bounds (0)");
  EXPECT_EQ(sheet.messages, std::vector<std::string>{"Файл \"data\\G_V_P\\p1t12.txt\" не найден!"});
  EXPECT_EQ(sheet.clauses[0].state, ClauseState::kComputed);
  for (std::size_t i = 1; i < sheet.clauses.size(); ++i)
    EXPECT_EQ(sheet.clauses[i].state, ClauseState::kNotComputed) << sheet.clauses[i].number;
  // Only what was read, and no illustrative words without the marker.
  ASSERT_EQ(sheet.tables.files.size(), 3u);
  EXPECT_EQ(sheet.tables.files[0].path, "DATA/A_CH_H/P1T2.TXT");
  EXPECT_FALSE(sheet.tables.illustrative);

  const std::string text = report::TextSections(sheet);
  EXPECT_NE(text.find("Не рассчитаны (расчёт прерван ошибкой): 3.8, 2.5, 2.6, 2.7, 2.9, 3.2,"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Место ошибки: таблица data\\G_V_P\\p1t12.txt"), std::string::npos) << text;
  EXPECT_EQ(text.find("иллюстратив"), std::string::npos);

  const std::string html = report::HtmlReport(sheet);
  EXPECT_NE(html.find("Пункт 3.8 не рассчитан: расчёт прерван ошибкой."), std::string::npos);
  EXPECT_NE(html.find("Пункт 3.14 не рассчитан: расчёт прерван ошибкой."), std::string::npos);
  EXPECT_EQ(html.find("Пункт 2.4 не"), std::string::npos);
  EXPECT_NE(html.find("Расчёт прерван ошибкой: List index out of bounds (0)"), std::string::npos);
  EXPECT_NE(html.find("<p class=\"error\">таблица data\\G_V_P\\p1t12.txt, строка 0, поле 1"),
            std::string::npos)
      << html;
  // A clause not computed has no figures to list.
  EXPECT_EQ(html.find("<table class=\"values\">"), std::string::npos);
  EXPECT_EQ(html.find("иллюстратив"), std::string::npos);

  const std::string json = report::JsonReport(sheet);
  EXPECT_NE(json.find("\"number\": \"3.8\",\n      \"label\": \"3.8  ГВП\",\n      \"unit\": "
                      "\"мс\",\n      \"state\": \"not_computed\""),
            std::string::npos);
  EXPECT_NE(json.find("\"illustrative\": null"), std::string::npos);
  EXPECT_TRUE(report::CsvReport(sheet).ends_with(
      "\r\n\r\nНабор таблиц;без описания\r\n"
      "Расчёт прерван ошибкой;List index out of bounds (0)\r\n"
      "Место ошибки;таблица data\\G_V_P\\p1t12.txt, строка 0, поле 1 (строк в таблице: 0)\r\n"));
}

TEST(NormSheet, AClauseWithSomeCellsLeftIsPartlyComputedOnlyWhenTheRunStopped) {
  ResultSheet cells;
  // One filled cell of the first clause, 2.4; its other cells and all the other clauses stay
  // empty.
  cells.SetText(Cell::kResponseExcess300, "1,00");
  // The cells are the same in both rounds, so a difference in the states can come only from the
  // error in the record.
  for (const bool stopped : {false, true}) {
    report::RunRecord record;
    if (stopped) record.error = "Floating point overflow";
    const report::NormSheet sheet =
        report::BuildNormSheet({cells, record, {}, std::nullopt, {}, "", ""});
    // Without an error an empty cell does not count against its clause. With one, a clause with
    // some text is partly computed and a clause with none, such as the second, is not computed.
    EXPECT_EQ(sheet.clauses[0].state,
              stopped ? ClauseState::kPartlyComputed : ClauseState::kComputed);
    EXPECT_EQ(sheet.clauses[1].state, stopped ? ClauseState::kNotComputed : ClauseState::kComputed);
    // Compares "found" with `stopped`, so the words must appear after an error and must be absent
    // without one.
    EXPECT_EQ(report::TextSections(sheet).find("Рассчитаны не полностью (расчёт прерван ошибкой): "
                                               "2.4.") != std::string::npos,
              stopped);
  }
}

// The heading's date and time, "dd.mm.yyyy HH:MM" in local time with zeros
// filled in, under every locale of the locale runs.
TEST(NormSheet, WritesTheDateAndTimeWithZerosFilledIn) {
  const auto localTime = [](int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // Leaves it to mktime to find out whether summer time applies. A fixed value could shift the
    // hour in some time zones, and the expected texts would no longer match there.
    local.tm_isdst = -1;
    return std::mktime(&local);
  };
  // Day, month, hour and minute all have one digit here, so each needs its zero.
  EXPECT_EQ(report::SheetDateTime(localTime(2026, 1, 5, 7, 4)), "05.01.2026 07:04");
  EXPECT_EQ(report::SheetDateTime(localTime(2026, 12, 18, 20, 59)), "18.12.2026 20:59");
  // The year is padded to four digits as well: 987 becomes 0987. Midnight gives 00:00.
  EXPECT_EQ(report::SheetDateTime(localTime(987, 3, 9, 0, 0)), "09.03.0987 00:00");
}

// The first line of the marker is a keyword and is not shown. The lines after it are trimmed and
// joined with one space; when there are none, the default words are used. The second case also
// starts with a byte-order mark, which must not hide the keyword.
TEST(NormSheet, TheMarkerGivesItsOwnWordsOrTheDefaultOnes) {
  const struct {
    const char* marker;
    const char* words;
  } cases[] = {
      {"illustrative\r\nПервая строка.\r\n  Вторая строка.\r\n", "Первая строка. Вторая строка."},
      {"\xEF\xBB\xBFillustrative\n",
       "Внимание. Нормативные таблицы — иллюстративные: это не "
       "значения нормативного документа."},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that only one marker can be found.
    test::TempDataDir data;
    data.Write("data/Illustrative", c.marker);  // found in any letter case, as the tables are
    ResultSheet cells;
    const report::RunRecord record;
    const report::NormSheet sheet = report::BuildNormSheet(
        {cells, record, {}, std::nullopt, {data.root(), DataRootSource::Option}, "", ""});
    // Compares an optional with a text, so a marker that was not found fails here too.
    EXPECT_EQ(sheet.tables.illustrative, c.words);
  }
}

}  // namespace
}  // namespace tch
