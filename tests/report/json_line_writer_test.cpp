// The JSON written without a tree against the report object dumped by
// nlohmann: the batch's line (compact) and the indented report whose route
// is written from the sheet, byte for byte, for every example route, random
// routes, a run stopped at an error, refused routes, and texts that
// nlohmann has to escape or repair in every string member.
#include "report/json_line_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "report/batch_line_writer.h"
#include "report/json_indented_writer.h"
#include "report/run_record.h"
#include "report/sheet_writers.h"
#include "report/table_digest.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "support/fixtures.h"
#include "support/random_route.h"
#include "support/refused_routes.h"

namespace tch {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kSource = TCH_SOURCE_DIR;

// The line as the batch wrote it from the tree: {"route_file": ..., then the
// members of `report` moved over}, dumped compactly, a byte that is not UTF-8
// as U+FFFD.
std::string TreeLine(Json report, const std::string& routeFile) {
  Json line = Json::object();
  Json::object_t::Container& members = line.get_ref<Json::object_t&>();
  members.emplace_back("route_file", routeFile);
  for (auto& member : report.get_ref<Json::object_t&>())
    members.emplace_back(member.first, std::move(member.second));
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string WrittenLine(const report::NormSheet& sheet, const std::string& routeFile) {
  std::string line = "kept before ";  // the writer appends
  report::AppendJsonLine(line, sheet, routeFile);
  return line.substr(12);
}

void ExpectSameText(const std::string& written, const std::string& tree, const std::string& what) {
  if (written == tree) return;
  const auto [at, ignored] =
      std::mismatch(written.begin(), written.end(), tree.begin(), tree.end());
  const std::size_t offset = static_cast<std::size_t>(at - written.begin());
  ADD_FAILURE() << what << ": the texts part at byte " << offset
                << "\nwritten: " << written.substr(offset > 40 ? offset - 40 : 0, 120)
                << "\ntree:    " << tree.substr(offset > 40 ? offset - 40 : 0, 120);
}

// The indented report, its route written from the sheet, into a string and
// to a stream, against the whole tree dumped by nlohmann-json.
void ExpectSameReport(const report::NormSheet& sheet, const std::string& what) {
  const std::string tree =
      report::JsonReportObject(sheet).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  const Json partial = report::JsonReportObject(sheet, report::RouteMember::kFromSheet);
  ExpectSameText(report::JsonReportText(partial, sheet), tree, what);
  ExpectSameText(report::JsonReport(sheet), tree, what + " (JsonReport)");
  std::ostringstream stream;
  report::WriteJsonReport(stream, partial, sheet);
  ExpectSameText(stream.str(), tree, what + " (to a stream)");
}

void ExpectSameLine(const report::NormSheet& sheet, const std::string& routeFile) {
  ExpectSameText(WrittenLine(sheet, routeFile),
                 TreeLine(report::JsonReportObject(sheet), routeFile), routeFile);
  ExpectSameReport(sheet, routeFile);
}

struct Built {
  ResultSheet cells;
  report::RunRecord record;
  report::NormSheet sheet;
};

void Build(const Route& route, const fs::path& root, const std::string& name, Built& built) {
  built.record = report::RunAndRecord(route.head(), root, built.cells);
  built.sheet = report::BuildNormSheet({built.cells,
                                        built.record,
                                        RouteEntries(route.head()),
                                        name,
                                        {root, DataRootSource::Option},
                                        "18.12.2026 16:53",
                                        "9.9.9"});
}

void BuildFile(const fs::path& file, const fs::path& root, Built& built) {
  Route route;
  LoadRouteFile(file, route, file.string());
  Build(route, root, file.string(), built);
}

std::vector<fs::path> ExampleRoutes() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kSource / "examples"))
    if (entry.path().extension() == ".csv") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(JsonLineWriter, EveryExampleRouteGivesTheTreesLine) {
  const std::vector<fs::path> files = ExampleRoutes();
  ASSERT_GE(files.size(), 4u);
  for (const fs::path& file : files) {
    Built built;
    BuildFile(file, kSource, built);
    ASSERT_TRUE(built.sheet.complete()) << file << ": " << *built.sheet.error;
    ExpectSameLine(built.sheet, file.string());
    // A line is one object on one line that reads back as the report.
    const std::string line = WrittenLine(built.sheet, file.string());
    ASSERT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(Json::parse(line).at("clauses").size(), Clauses().size());
  }
}

TEST(JsonLineWriter, RandomRoutesGiveTheTreesLine) {
  std::mt19937 random(20261219);
  for (int round = 0; round < 300 && !HasFailure(); ++round) {
    const std::vector<StationEntry> stations = test::RandomDialogRoute(random);
    Route route;
    ReadRouteFile(WriteRouteFile(stations), "random.csv", route);
    Built built;
    Build(route, kSource, "random.csv", built);
    ExpectSameLine(built.sheet, "random " + std::to_string(round) + ".csv");
  }
}

TEST(JsonLineWriter, RunsStoppedAtAnErrorGiveTheTreesLine) {
  // The clause 2.5 table of the lower end equipment emptied: the cable and
  // radio relay examples stop at it with an error and its detail, the
  // clauses after it not computed. No tables at all: the first load fails.
  test::TempDataDir broken;
  fs::copy(kSource / "DATA", broken.root() / "DATA", fs::copy_options::recursive);
  broken.Write("DATA/G_V_P/P1T8.TXT", "");
  test::TempDataDir none;
  for (const fs::path& root : {broken.root(), none.root()}) {
    for (const char* name : {"two_stations_cable.csv", "radio_relay.csv"}) {
      Built built;
      BuildFile(kSource / "examples" / name, root, built);
      ASSERT_FALSE(built.sheet.complete()) << name;
      ASSERT_TRUE(built.sheet.errorDetail.has_value() || root == none.root()) << name;
      ExpectSameLine(built.sheet, name);
    }
  }
}

// Texts nlohmann writes otherwise than as they are (quotes, backslashes,
// control bytes, bytes that are not UTF-8, which become U+FFFD), and texts
// it writes unchanged though they are unusual (DEL, U+2028, Cyrillic, four
// byte characters, nothing at all).
const std::vector<std::string> kHostileTexts = {
    "",
    "Оконечная \"К-60\"",
    "C:\\routes\\трасса.csv",
    std::string("nul\0byte", 8),
    "\x01\x07\b\t\n\v\f\r\x1b\x1f",
    "del \x7f",
    "line\xe2\x80\xa8separator\xe2\x80\xa9",
    "four \xf0\x9f\x93\x9e bytes",
    "cp1251 \xce\xea\xee\xed\xf7\xe0\xed\xe8\xff",
    "cut \xd0",
    "overlong \xc0\xaf \xe0\x80\xaf",
    "surrogate \xed\xa0\x80",
    "past U+10FFFF \xf4\x90\x80\x80",
    "stray continuation \x80\xbf",
    "mixed \"\xff\\\n\xd0\xb0",
};

TEST(JsonLineWriter, RefusedRoutesGiveTheTreesLine) {
  for (const test::RefusedRoute& refused : test::RefusedRoutes()) {
    std::string message;
    try {
      Route route;
      ReadRouteFile(refused.content, "route.csv", route);
    } catch (const RouteFileError& refusal) {
      message = refusal.what();
    }
    ASSERT_FALSE(message.empty()) << refused.name;
    for (const std::string& name : {std::string("route.csv"), kHostileTexts.back()}) {
      std::string line;
      report::AppendRefusalLine(line, message, name);
      EXPECT_EQ(line, TreeLine({{"refusal", message}}, name)) << refused.name;
    }
  }
  for (const std::string& text : kHostileTexts) {
    std::string line;
    report::AppendRefusalLine(line, text, text);
    EXPECT_EQ(line, TreeLine({{"refusal", text}}, text));
  }
}

// Every string member of the sheet set to `text`.
void SetEveryText(report::NormSheet& sheet, const std::string& text) {
  sheet.heading = {text, text, text, text};
  // The station number is the route table's one text not from the catalogue.
  for (StationEntry& station : sheet.route.stations) station.numberText = text;
  for (report::SheetClause& clause : sheet.clauses) {
    clause.number = clause.label = clause.unitText = text;
    for (report::SheetCell& cell : clause.cells) {
      cell.name = cell.frequencyText = cell.text = text;
      cell.rowName = text;  // a view: of `text`, not of the cell's own strings
    }
  }
  sheet.tables.root = text;
  sheet.tables.folder = text;
  for (report::TableDigest& file : sheet.tables.files) file = {text, text};
  sheet.tables.illustrative = text;
  sheet.messages = {text, text + text};
  sheet.error = text;
  sheet.errorDetail = text;
  for (Cell cell : ResultCells())
    if (!IsFixedCell(cell)) sheet.cells.SetText(cell, text);
}

TEST(JsonLineWriter, TextsThatNeedEscapingInEveryMemberGiveTheTreesLine) {
  Built built;
  BuildFile(kSource / "examples" / "mixed_analog_digital.csv", kSource, built);
  ASSERT_FALSE(built.sheet.tables.files.empty());
  for (const std::string& text : kHostileTexts) {
    report::NormSheet sheet = built.sheet;
    SetEveryText(sheet, text);
    ExpectSameLine(sheet, text);
  }
  // Nothing at all: no stations, clauses, files, messages or optional texts.
  ExpectSameLine(report::NormSheet{}, "");
}

// One writer over many routes, as a batch uses it: the catalogue's members
// it keeps between lines are written again only where the texts are the
// same, so a sheet whose clause or cell texts differ from the one before
// (the others unchanged) still gives its own line.
TEST(JsonLineWriter, OneWriterOverManyRoutesGivesEachRoutesLine) {
  std::vector<report::NormSheet> sheets;
  for (const fs::path& file : ExampleRoutes()) {
    Built built;
    BuildFile(file, kSource, built);
    sheets.push_back(built.sheet);
  }
  ASSERT_FALSE(sheets.empty());
  const report::NormSheet example = sheets.front();
  for (std::size_t hostile : {1, 4, 8}) {
    // A row name is a view: the text must outlive the sheets.
    const std::string& text = kHostileTexts.at(hostile);
    report::NormSheet one = example;  // one cell's and one clause's texts changed
    one.clauses.back().label = text;
    one.clauses.front().cells.at(2).frequencyText = text;
    one.clauses.front().cells.at(3).rowName = text;
    sheets.push_back(one);
    SetEveryText(one, text);
    sheets.push_back(one);
    sheets.push_back(example);
  }
  sheets.push_back(report::NormSheet{});
  sheets.push_back(example);
  report::JsonLineWriter writer;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    std::string line;
    writer.Append(line, sheets[i], "route.csv");
    EXPECT_EQ(line, TreeLine(report::JsonReportObject(sheets[i]), "route.csv")) << "sheet " << i;
  }
}

// The batch's writer, which writes a line from what the run left without a
// sheet, against the tree of the sheet built from the same sources. One
// writer over the example routes in turns: the shipped tables, a set whose
// 2.5 table is emptied (runs stopped at an error), a folder with no tables,
// each under two origins; plain and hostile texts where a route brings its
// own (channel details, messages, station numbers), list indices past their
// lists and a negative length; so every text the writer keeps from one line
// to the next is seen to change and come back.
TEST(BatchLineWriter, EachRouteGivesTheTreesLineOfItsSheet) {
  test::TempDataDir broken;
  fs::copy(kSource / "DATA", broken.root() / "DATA", fs::copy_options::recursive);
  broken.Write("DATA/G_V_P/P1T8.TXT", "");
  test::TempDataDir none;
  const std::vector<DataRoot> roots = {{kSource, DataRootSource::Option},
                                       {kSource, DataRootSource::Environment},
                                       {broken.root(), DataRootSource::Option},
                                       {none.root(), DataRootSource::WorkingDirectory},
                                       {kSource, DataRootSource::Option}};
  TableStore store;
  report::SheetFileStore files(store);
  report::BatchLineWriter writer;
  std::size_t lines = 0;
  for (std::size_t round = 0; round < 3; ++round) {
    for (const DataRoot& root : roots) {
      for (const fs::path& file : ExampleRoutes()) {
        SCOPED_TRACE(file.filename().string() + " under " + root.path.string());
        Route route;
        ChannelDetails channel;
        LoadRouteFile(file, route, file.string(), &channel);
        ResultSheet cells;
        report::RunRecord record = report::RunAndRecord(route.head(), root.path, cells, &store);
        report::SheetSources sources{cells,         record, RouteEntries(route.head()),
                                     file.string(), root,   "18.12.2026 16:53",
                                     "9.9.9",       channel};
        const std::string& text = kHostileTexts[lines % kHostileTexts.size()];
        if (round == 1) {
          sources.channel.designation = text;
          sources.channel.otherLines = {text + "=" + text};
          record.messages.push_back(text);
          sources.stations.front().numberText = text;
          sources.stations.back().transitType = 99;
          sources.stations.back().lineEquipment = -7;
          sources.stations.back().lengthKm = -5;
          sources.routeFileName = text;
        } else if (round == 2) {
          sources.routeFileName.reset();
        }
        std::string line = "kept before ";
        writer.Append(line, sources, text, round == 2 ? nullptr : &files);
        const report::NormSheet sheet =
            report::BuildNormSheet(sources, round == 2 ? nullptr : &files);
        ExpectSameText(line.substr(12), TreeLine(report::JsonReportObject(sheet), text),
                       "line " + std::to_string(lines));
        ++lines;
      }
    }
  }
}

// Strings of bytes drawn from the places where UTF-8 and JSON escaping
// part, among plain letters (runs of eight and more are looked at a word at
// a time): nlohmann's writing of each is the rule.
TEST(JsonLineWriter, AJsonStringIsWrittenAsNlohmannWritesIt) {
  const std::string bytes =
      std::string("\0\x01\x1f \"\\/a\x7f", 9) +
      "\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe1\xec\xed\xee\xef\xf0\xf1\xf3\xf4\xf5\xff" +
      "abcdefghijklmnopqrstuvwxyz!#[]^`{}~";
  std::mt19937 random(2026);
  std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1), length(0, 24);
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) text += bytes[pick(random)];
    std::string written;
    report::AppendJsonString(written, text);
    ASSERT_EQ(written, Json(text).dump(-1, ' ', false, Json::error_handler_t::replace))
        << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace tch

namespace tch {
namespace {

// Trees of every kind of value, nested, empty and not, with hostile member
// names and texts, written by AppendIndentedJson as dump(2) writes them, at
// the top and as a member's value deeper in.
TEST(JsonIndentedWriter, AnyTreeIsWrittenAsNlohmannIndentsIt) {
  std::vector<Json> trees = {Json(),
                             Json::object(),
                             Json::array(),
                             Json(true),
                             Json(false),
                             Json(0),
                             Json(-12345678901234),
                             Json(18446744073709551615u),
                             Json(0.1f),
                             Json(-2.5e-300),
                             Json(1e300),
                             Json(""),
                             Json(std::numeric_limits<std::int64_t>::min()),
                             Json(std::uint64_t{7})};
  Json nested = Json::object();
  for (const std::string& text : kHostileTexts) {
    trees.emplace_back(text);
    nested[text] = {{"a", Json::array()}, {text, {1, text, Json::object(), {Json::array()}}}};
  }
  nested["empty"] = Json::object();
  trees.push_back(nested);
  trees.push_back(Json::array({nested, Json::array({Json::array(), nested}), nullptr}));
  for (const Json& tree : trees) {
    const std::string expected = tree.dump(2, ' ', false, Json::error_handler_t::replace);
    std::string written = "kept ";
    report::AppendIndentedJson(written, tree);
    ExpectSameText(written.substr(5), expected, "at the top");
    const Json outer = {{"outer", {{"inner", tree}}}};
    written.clear();
    report::AppendIndentedJson(written, outer);
    ExpectSameText(written, outer.dump(2, ' ', false, Json::error_handler_t::replace), "deeper");
  }
}

// A route long enough that the stream gets the report in many pieces, and a
// tree the CLI has added to (verdicts, explanations: members after the
// route's) written as the whole tree dumped.
TEST(JsonIndentedWriter, ALongRouteAndAddedMembersAreWrittenAsTheWholeTree) {
  std::mt19937 random(20261218);
  std::vector<StationEntry> stations;
  while (stations.size() < 2000) stations = test::RandomDialogRoute(random, 5000);
  Route route;
  ReadRouteFile(WriteRouteFile(stations), "long.csv", route);
  Built built;
  Build(route, kSource, "long.csv", built);
  ASSERT_GT(built.sheet.route.size(), 2000u);
  ExpectSameReport(built.sheet, "long.csv");
  // The text sections, likewise written to a stream in pieces.
  std::ostringstream text;
  report::WriteTextSections(text, built.sheet);
  ASSERT_GT(text.str().size(), std::size_t{1} << 17);
  ExpectSameText(text.str(), report::TextSections(built.sheet), "text sections");

  Json whole = report::JsonReportObject(built.sheet);
  Json partial = report::JsonReportObject(built.sheet, report::RouteMember::kFromSheet);
  for (Json* tree : {&whole, &partial}) {
    (*tree)["verdicts"] = {{"meets_norms", false}, {"lines", Json::array({{{"x", 1.5}}})}};
    (*tree)["explanations"] = Json::object();
  }
  std::ostringstream stream;
  report::WriteJsonReport(stream, partial, built.sheet);
  ExpectSameText(stream.str(), whole.dump(2, ' ', false, Json::error_handler_t::replace) + "\n",
                 "with members added");
}

}  // namespace
}  // namespace tch
