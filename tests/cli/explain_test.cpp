// tch-norms-cli --explain: the explanations after each clause of the text
// report and as "explanations" in JSON; without the option the reports hold
// no explanation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli_program.h"
#include "norms/result_cells.h"
#include "support/date_time.h"
#include "support/mixed_route.h"

namespace tch::test {
namespace {

// The result starts with `from` itself and stops before `to`. The search for `to` starts after
// `from`, so a marker is not matched against its own text. A missing `from` gives an empty string,
// and a missing `to` gives the rest of the text.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t begin = text.find(from);
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find(to, begin + from.size());
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Both runs read the same data folder, so the option is the one difference between their reports.
// RunCliProcess captures output in a temporary folder of its own, which keeps the first run from
// changing the second's input.
TEST(CliExplain, TextReportExplainsEachClauseAfterItAndIsUnchangedWithout) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  data.Write("route.csv", MixedRouteFile());
  const ProgramRun plain = RunCliProcess(data.root(), {"route.csv"});
  const ProgramRun explained = RunCliProcess(data.root(), {"--explain", "route.csv"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(explained.status, 0) << explained.err;
  EXPECT_EQ(plain.out.find("Как получено"), std::string::npos);
  // Every clause is followed by its explanation before the next clause.
  std::size_t explanations = 0;
  // `at` is left on the match, so the step by one is what moves the next search past it.
  for (std::size_t at = 0;
       (at = explained.out.find("     Как получено:\n", at)) != std::string::npos; ++at)
    ++explanations;
  EXPECT_EQ(explanations, Clauses().size());
  // Removing the explanations gives the plain report back.
  std::string stripped;
  // The heading sets `inside` before the append, and a blank line clears it after the append, so
  // both are dropped along with the block. This needs an explanation to end in a blank line and to
  // hold none within.
  bool inside = false;
  std::size_t begin = 0;
  while (begin < explained.out.size()) {
    std::size_t end = explained.out.find('\n', begin);
    const std::string line = explained.out.substr(begin, end - begin + 1);
    if (line == "     Как получено:\n") inside = true;
    if (!inside) stripped += line;
    if (inside && line == "\n") inside = false;
    begin = end + 1;
  }
  // The two runs may fall in different minutes of the heading.
  EXPECT_EQ(WithoutDateTime(stripped), WithoutDateTime(plain.out));
  // The clause 2.5 explanation: the tables read, the sum and where it went.
  const std::string noise = Between(explained.out, "2.5  ", "2.6  ");
  EXPECT_NE(noise.find("DATA\\Psof_M_Shum\\P1T15a.TXT, строка 14, поле 1: \"3\" → 3,00"),
            std::string::npos)
      << noise;
  // The thousands separator is a no-break space, bytes C2 A0 in UTF-8. The literal is split after
  // it because a hex escape would otherwise take in the digits that follow. The share is 1200 /
  // 3830 = 31,3 %.
  EXPECT_NE(noise.find("участок 5–6: 1\xC2\xA0"
                       "200,00 (31,3 %)"),
            std::string::npos)
      << noise;
  EXPECT_NE(noise.find("= 3\xC2\xA0"
                       "830,00"),
            std::string::npos)
      << noise;
  for (const std::string& line : {std::string("Трасса:"), std::string("Расчёт:")})
    EXPECT_NE(noise.find(line), std::string::npos) << line;
  // Lines fit 80 columns unless one word is wider.
  std::size_t lineBegin = 0;
  while (lineBegin < explained.out.size()) {
    const std::size_t end = explained.out.find('\n', lineBegin);
    const std::string line = explained.out.substr(lineBegin, end - lineBegin);
    std::size_t columns = 0;
    // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): the two bytes of a
    // Cyrillic letter, such as D0 9F, make one column.
    for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
    // The search starts after the indentation, so a space found there means at least two words.
    // Blank lines and single words find none and are exempt.
    if (line.find(' ', line.find_first_not_of(' ')) != std::string::npos) {
      EXPECT_LE(columns, 80u) << line;
    }
    lineBegin = end + 1;
  }
}

TEST(CliExplain, JsonHasExplanationsKeyedByClauseWithTheirCells) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  data.Write("route.csv", MixedRouteFile());
  const ProgramRun plain = RunCliProcess(data.root(), {"--format", "json", "route.csv"});
  // The option is spelled `--format=json` here and as two arguments above, so both forms are
  // exercised.
  const ProgramRun explained =
      RunCliProcess(data.root(), {"--format=json", "--explain", "route.csv"});
  ASSERT_EQ(explained.status, 0) << explained.err;
  const auto json = nlohmann::ordered_json::parse(explained.out);
  const auto without = nlohmann::ordered_json::parse(plain.out);
  EXPECT_FALSE(without.contains("explanations"));
  // Comparison of ordered_json objects includes key order, so the other members must also keep
  // their places when the explanations are added.
  auto cellsOnly = json;
  cellsOnly.erase("explanations");
  EXPECT_EQ(cellsOnly, without);
  const auto& explanations = json.at("explanations");
  ASSERT_EQ(explanations.size(), Clauses().size());
  for (const ClauseInfo& clause : Clauses()) {
    // `at` throws on a missing key, which fails the test; with the size check above, the keys have
    // to match the clause numbers.
    const auto& e = explanations.at(std::string(clause.number));
    for (Cell cell : clause.cells) {
      // Fixed cells are not required in the explanation's list.
      if (IsFixedCell(cell)) continue;
      EXPECT_NE(std::find(e.at("cells").begin(), e.at("cells").end(), ControlName(cell)),
                e.at("cells").end())
          << clause.number << " " << ControlName(cell);
    }
  }
  const auto& noise = explanations.at("2.5");
  EXPECT_EQ(noise.at("formulas").at(0).at("value"), 3830.0);
  // The contributions by place must add up to the formula's value exactly, as there is no
  // tolerance.
  double sum = 0;
  for (const auto& c : noise.at("by_place")) sum += c.at("value").get<double>();
  EXPECT_EQ(sum, 3830.0);
  // The position in the list is checked too. `text` holds the field as a string and `value` the
  // number; the doubled backslashes are JSON escapes, since the literal is raw.
  EXPECT_EQ(noise.at("tables").at(2),
            nlohmann::ordered_json::parse(R"({"path": "DATA\\Psof_M_Shum\\P1T15a.TXT", "line": 14,
                                              "field": 1, "text": "3", "value": 3.0})"));
}

TEST(CliExplain, HtmlSheetHasTheAppendixOnlyWithTheOption) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  data.Write("route.csv", MixedRouteFile());
  const ProgramRun plain = RunCliProcess(data.root(), {"--format", "html", "route.csv"});
  const ProgramRun explained =
      RunCliProcess(data.root(), {"--format", "html", "--explain", "route.csv"});
  ASSERT_EQ(explained.status, 0) << explained.err;
  const std::string heading = "<h2>Приложение. Как получены нормы</h2>";
  EXPECT_EQ(plain.out.find(heading), std::string::npos);
  const std::size_t appendix = explained.out.find(heading);
  ASSERT_NE(appendix, std::string::npos);
  // Everything before the appendix is the plain sheet.
  EXPECT_EQ(explained.out.substr(0, appendix), plain.out.substr(0, appendix));
  std::size_t blocks = 0;
  // Counting starts at the appendix heading, so blocks before it would not be counted.
  for (std::size_t at = appendix;
       (at = explained.out.find("<pre class=\"explanation\">", at)) != std::string::npos; ++at)
    ++blocks;
  EXPECT_EQ(blocks, Clauses().size());
  // 10·lg 3 is about 4,77, and 55 − 4,77 = 50,23.
  EXPECT_NE(explained.out.find("55 − 10·lg 3 = 50,23", appendix), std::string::npos);
}

}  // namespace
}  // namespace tch::test
