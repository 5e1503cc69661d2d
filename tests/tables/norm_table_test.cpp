/*
 * Takes norm tables from a catalogue path down to a single field: the path is resolved to a real
 * file whatever its ASCII letter case, the bytes become UTF-8 lines, and a field is cut from a
 * line on request. The loading tests fill a temporary directory and put a Bench over its root,
 * then look at the returned table and at the messages gathered on the way. The two kinds of
 * failure differ: a missing line or field throws, while a file that cannot be loaded gives an
 * empty table and one message. ResolvedByListing restates the resolution rule plainly, so that
 * ResolveTablePath can be compared with it.
 */
#include "tables/norm_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "support/fixtures.h"
#include "tables/table_layouts.h"
#include "text/error.h"
#include "text/lines.h"

namespace tch {
namespace {

// Turns the thrown Error into its text so that cases can compare strings. The fixed "no error"
// text makes a read that unexpectedly succeeds show up as a mismatch.
std::string ErrorOf(const NormTable& table, long long line, long long field) {
  try {
    ReadTableField(table, line, field);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

TEST(ReadTableField, CutsFieldsAtSemicolonsAndTrimsBlanks) {
  // The explicit length 9 keeps the NUL inside the string, where a plain literal would end.
  // Control characters are trimmed like blanks at both ends, while the blank between a and b
  // stays.
  const NormTable table{{"0,9;1,1;1,6;", " 0,9 ;1,1;", ";5;", "1;;3;", "1;2;note",
                         std::string("\t\x01 a b \x00;", 9), "x;  ;"}};
  const struct {
    int line, field;
    std::string text;
  } cases[] = {{0, 1, "0,9"}, {0, 3, "1,6"}, {1, 1, "0,9"}, {1, 2, "1,1"}, {2, 1, ""}, {2, 2, "5"},
               {3, 2, ""},    {3, 3, "3"},   {4, 2, "2"},   {5, 1, "a b"}, {6, 2, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(ReadTableField(table, c.line, c.field), c.text) << c.line << ":" << c.field;
}

// A field exists only if a semicolon closes it: "1;2;note" has two fields, so asking for the third
// is a range error, and an empty line lacks even field 1. The line is looked up by its own check,
// whose message repeats the index as given, negative ones included.
TEST(ReadTableField, MissingLinesAndFieldsRaiseThePlatformErrors) {
  const NormTable table{{"0,9;1,1;1,6;", "1;2;note", ""}};
  EXPECT_EQ(ErrorOf(table, 0, 4), "Range check error");
  EXPECT_EQ(ErrorOf(table, 1, 3), "Range check error");
  EXPECT_EQ(ErrorOf(table, 2, 1), "Range check error");
  EXPECT_EQ(ErrorOf(table, 3, 1), "List index out of bounds (3)");
  EXPECT_EQ(ErrorOf(table, -1, 1), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorOf(table, 2147483647, 1), "List index out of bounds (2147483647)");
  EXPECT_EQ(ErrorOf(NormTable{}, 0, 1), "List index out of bounds (0)");
  EXPECT_EQ(ErrorOf(table, 0, 2147483647), "Range check error");
}

// A line end closes a line and does not open another, so "a\r\n" is one line and empty input is
// none. CR LF counts as one end: "\r\r\n" is a lone CR and then a pair, hence two empty lines. A
// NUL is an ordinary character.
TEST(SplitLines, EndsLinesAtCrLfLfOrCr) {
  using V = std::vector<std::string>;
  const struct {
    std::string bytes;
    V lines;
  } cases[] = {
      {"", V{}},
      {"a", V{"a"}},
      {"a\r\n", V{"a"}},
      {"a\r\nb", V{"a", "b"}},
      {"a\nb\rc\r\n", V{"a", "b", "c"}},
      {"a\r\n\r\nb\r\n", V{"a", "", "b"}},
      {"\r", V{""}},
      {"\r\r\n", V{"", ""}},
      {"\n\n", V{"", ""}},
      {std::string("a\0b\n", 4), V{std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.bytes;
}

TEST(LoadNormTable, FindsBothSpellingsOfACatalogueFile) {
  test::TempDataDir dir;
  dir.Write("DATA/A_CH_H/P1T2.TXT", "1,5;\r\n");
  dir.Write("DATA/Psof_M_Shum/P1T15a.TXT", "2;\r\n");
  test::Bench bench(dir.root());
  for (const char* path : {"DATA\\A_CH_H\\P1T2.TXT", "data\\a_ch_h\\p1t2.txt"}) {
    const NormTable table = bench.tables.LoadNormTable(path);
    ASSERT_EQ(table.lines.size(), 1u) << path;
    EXPECT_EQ(ReadTableField(table, 0, 1), "1,5");
  }
  EXPECT_EQ(bench.tables.LoadNormTable("DATA\\Psof_M_Shum\\P1T15a.TXT").lines.size(), 1u);
  // A successful load stays silent, also when the letter case had to be matched.
  EXPECT_TRUE(bench.messages.empty());
}

// Needs a file system that tells letter case apart, since the three folders differ in nothing
// else. Capitals sort before small letters in byte order, so "dAtA", which has no exact match,
// goes to DATA ahead of Data and data.
TEST(LoadNormTable, PrefersTheExactNameThenTheFirstInByteOrder) {
  test::TempDataDir dir;
  dir.Write("data/t.txt", "lower;");
  dir.Write("DATA/t.txt", "upper;");
  dir.Write("Data/t.txt", "mixed;");
  test::Bench bench(dir.root());
  EXPECT_EQ(ReadTableField(bench.tables.LoadNormTable("Data\\t.txt"), 0, 1), "mixed");
  EXPECT_EQ(ReadTableField(bench.tables.LoadNormTable("dAtA\\T.TXT"), 0, 1), "upper");
}

// The resolution rule written out with a listing at every step: the exact
// name when it exists, else the first name in byte order of the directory's
// entries that matches ignoring ASCII letter case.
std::filesystem::path ResolvedByListing(const std::filesystem::path& root,
                                        const std::string& catalogPath) {
  namespace fs = std::filesystem;
  // Only A to Z are folded. The bytes of other UTF-8 letters pass unchanged, so Cyrillic names
  // match only in their own case.
  const auto lower = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  };
  fs::path current = root;
  std::size_t begin = 0;
  for (;;) {
    // After the last backslash find gives npos, which min cuts to the path's length, so the last
    // name needs no separate step. For "DATA\t.txt" end is 4, then 10.
    const std::size_t end = std::min(catalogPath.find('\\', begin), catalogPath.size());
    const std::string name = catalogPath.substr(begin, end - begin);
    std::error_code ec;
    // exists follows links, so a link to nowhere does not count as the exact name. The listing
    // below still offers it as a candidate by its name.
    if (fs::exists(current / name, ec)) {
      current /= name;
    } else {
      std::optional<std::string> best;
      // Directory order is unspecified, so every entry is looked at and the smallest match kept. A
      // folder that cannot be opened sets ec, and the search then ends with no match.
      for (fs::directory_iterator it(current, ec), last; !ec && it != last; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (lower(candidate) == lower(name) && (!best || candidate < *best)) best = candidate;
      }
      // There is no going back: if the folder chosen earlier lacks the next name, another spelling
      // of that folder is not tried.
      if (!best) return {};
      current /= *best;
    }
    if (end == catalogPath.size()) return current;
    begin = end + 1;
  }
}

// Every query has its answer written by hand, and both the resolver and the listing rule must give
// it. The link cases separate the two steps of the rule: with DATA leading nowhere beside a good
// Data, "data" picks DATA by byte order and finds nothing, while "Data" is taken exactly.
TEST(ResolveTablePath, ChoosesTheExactNameElseTheFirstInByteOrderAsAListingWould) {
  namespace fs = std::filesystem;
  struct Entry {
    std::string path;
    std::string linkTo = {};  // a symbolic link to this (relative) target
  };
  struct Query {
    std::string catalogPath;
    std::string found;  // relative to the root; empty: nothing matches
  };
  const struct {
    const char* what;
    std::vector<Entry> entries;
    std::vector<Query> queries;
  } cases[] = {
      {"both DATA and Data",
       {{"DATA/t.txt"}, {"Data/t.txt"}},
       {{"data\\t.txt", "DATA/t.txt"},
        {"Data\\T.TXT", "Data/t.txt"},
        {"DATA\\t.txt", "DATA/t.txt"}}},
      {"only Data",
       {{"Data/t.txt"}},
       {{"data\\t.txt", "Data/t.txt"}, {"DATA\\T.txt", "Data/t.txt"}}},
      {"only data",
       {{"data/t.txt"}},
       {{"DATA\\T.TXT", "data/t.txt"}, {"data\\t.txt", "data/t.txt"}}},
      {"two mixed spellings", {{"dAtA/t.txt"}, {"DaTa/t.txt"}}, {{"data\\t.txt", "DaTa/t.txt"}}},
      {"the upper-case spelling a link to nowhere",
       {{"DATA", "nowhere"}, {"Data/t.txt"}},
       {{"data\\t.txt", ""}, {"Data\\t.txt", "Data/t.txt"}}},
      {"the exact spelling a link to nowhere",
       {{"data", "nowhere"}, {"Data/t.txt"}},
       {{"data\\t.txt", "Data/t.txt"}}},
      {"the upper-case spelling a link to a directory",
       {{"DATA", "real"}, {"real/t.txt"}},
       {{"data\\t.txt", "DATA/t.txt"}}},
      {"an upper-case file name a link to nowhere",
       {{"DATA/T.TXT", "nowhere"}, {"DATA/t.txt"}},
       {{"DATA\\t.Txt", "DATA/T.TXT"}, {"DATA\\t.txt", "DATA/t.txt"}}},
      {"a '/' within a name",
       {{"DATA/A/t.txt"}},
       {{"data/a\\t.txt", ""}, {"DATA/A\\t.txt", "DATA/A/t.txt"}}},
      {"letters beyond ASCII keep their case",
       {{"DATA/Шум/t.txt"}},
       {{"data\\шум\\t.txt", ""}, {"data\\Шум\\T.TXT", "DATA/Шум/t.txt"}}},
      {"nothing of that name", {{"DATA/t.txt"}}, {{"data\\u.txt", ""}, {"dat\\t.txt", ""}}},
  };
  for (const auto& c : cases) {
    test::TempDataDir dir;
    for (const Entry& entry : c.entries) {
      if (entry.linkTo.empty()) {
        dir.Write(entry.path, "1;");
      } else {
        // create_symlink does not make parent folders, so DATA must exist before DATA/T.TXT can be
        // linked.
        fs::create_directories((dir.root() / entry.path).parent_path());
        fs::create_symlink(entry.linkTo, dir.root() / entry.path);
      }
    }
    for (const Query& query : c.queries) {
      const fs::path expected = query.found.empty() ? fs::path() : dir.root() / query.found;
      EXPECT_EQ(ResolveTablePath(dir.root(), query.catalogPath), expected)
          << c.what << ": " << query.catalogPath;
      // A new object for each query, so nothing remembered from an earlier query can affect the
      // answer. The result must be the same with and without it.
      DirectoryLookups lookups;
      EXPECT_EQ(ResolveTablePath(dir.root(), query.catalogPath, &lookups), expected)
          << c.what << ": " << query.catalogPath;
      EXPECT_EQ(ResolvedByListing(dir.root(), query.catalogPath), expected)
          << c.what << ": " << query.catalogPath << " (the rule by listing)";
    }
  }
}

// One lookups object serves all the layouts, so the empty listings at the end speak for every
// catalogue path: each was found by its exact spelling.
TEST(ResolveTablePath, FindsTheShippedTablesWithoutListingADirectory) {
  const std::filesystem::path root = TCH_SOURCE_DIR;
  DirectoryLookups lookups;
  for (const TableLayout& layout : CatalogueLayouts()) {
    const std::filesystem::path path = ResolveTablePath(root, layout.catalogPath, &lookups);
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << layout.catalogPath;
    EXPECT_EQ(path, ResolvedByListing(root, std::string(layout.catalogPath)));
  }
  EXPECT_TRUE(lookups.listings.empty());
}

// Byte 0x98 has no character in Windows-1251 and becomes U+FFFD, whose UTF-8 bytes are EF BF BD.
TEST(LoadNormTable, ConvertsWindows1251Text) {
  test::TempDataDir dir;
  dir.Write("DATA/x.txt", "\xD0\xE0\xE7;\xFF;\x98;\r\n");
  test::Bench bench(dir.root());
  const NormTable table = bench.tables.LoadNormTable("DATA\\x.txt");
  EXPECT_EQ(ReadTableField(table, 0, 1), "Раз");
  EXPECT_EQ(ReadTableField(table, 0, 2), "я");
  EXPECT_EQ(ReadTableField(table, 0, 3), "\xEF\xBF\xBD");
}

TEST(LoadNormTable, ReportsATableThatCannotBeLoadedAndLoadsItEmpty) {
  test::TempDataDir dir;
  dir.Write("DATA/A_CH_H/empty.txt", "");
  dir.Write("DATA/locked.txt", "1;");
  // A folder under a table's name: it exists, yet must be reported like a missing file.
  std::filesystem::create_directories(dir.root() / "DATA/P1T4.TXT");
  ::chmod((dir.root() / "DATA/locked.txt").c_str(), 0);
  const bool root = ::geteuid() == 0;  // root reads any file
  test::Bench bench(dir.root());

  EXPECT_TRUE(bench.tables.LoadNormTable("DATA\\A_CH_H\\empty.txt").lines.empty());
  EXPECT_TRUE(bench.messages.empty()) << "an empty file loads without a message";

  for (const char* path :
       {"data\\a_ch_h\\p1t6.txt", "", "DATA\\P1T4.TXT", "DATA\\A_CH_H\\", "DATA\\nowhere\\x.txt"}) {
    // Cleared for each path, so that the count of one below belongs to this path alone. The
    // message quotes the path exactly as passed, with its letter case and backslashes.
    bench.messages.clear();
    EXPECT_TRUE(bench.tables.LoadNormTable(path).lines.empty()) << path;
    ASSERT_EQ(bench.messages.size(), 1u) << path;
    EXPECT_EQ(bench.messages[0], std::string("Файл \"") + path + "\" не найден!");
  }
  bench.messages.clear();
  const NormTable locked = bench.tables.LoadNormTable("DATA\\locked.txt");
  // Permissions do not stop root, so the outcome is checked only for other users.
  if (!root) {
    EXPECT_TRUE(locked.lines.empty());
    EXPECT_EQ(bench.messages, std::vector<std::string>{"Файл \"DATA\\locked.txt\" не найден!"});
  }
}

}  // namespace
}  // namespace tch
