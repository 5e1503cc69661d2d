// The explanations in the JSON report, written straight from the trace: the
// text is what nlohmann's indented dump of the same tree writes, and each
// clause has its members and values.

#include "report/explanation_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "norms/calculators.h"
#include "route/route.h"
#include "route/station_lists.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"

namespace tch::test {
namespace {

using Json = nlohmann::ordered_json;

struct Explained {
  ResultSheet sheet;
  ExplanationTrace trace;
};

// The thirteen over `stations` with a trace attached, over the small tables
// of the mixed route (and those a single САЦО section reads).
void Explain(const std::vector<S>& stations, ExplanationTrace& trace) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  data.Write("DATA/A_CH_H/P1T4.TXT", TableLines(9, "0,7;") + "0,3;\r\n");
  data.Write("DATA/G_V_P/P1T10.TXT", TableLines(15, "5;") + "6;\r\n");
  Bench bench(data.root());
  bench.context.trace = &trace;
  Route route;
  FillRoute(route, stations);
  RunNormCalculators(route.head(), bench.context);
}

std::string Written(const ExplanationTrace& trace, int depth) {
  std::string text;
  report::AppendExplanationsJson(text, trace, depth);
  return text;
}

// Whatever the route, the text is the tree's indented dump, at the top and
// as a member's value one level in; handed on in pieces, it is the same.
TEST(ExplanationJson, IsTheIndentedDumpOfItsTree) {
  const std::vector<std::vector<S>> routes = {
      MixedRoute(),
      {{.transmit = kSaco, .line = kDigitalLine, .length = 500}, {.receive = kSaco}},
  };
  for (const std::vector<S>& stations : routes) {
    ExplanationTrace trace;
    Explain(stations, trace);
    const std::string text = Written(trace, 0);
    const Json tree = Json::parse(text);
    EXPECT_EQ(text, tree.dump(2, ' ', false, Json::error_handler_t::replace));
    const Json wrapped = {{"explanations", tree}};
    const std::string member = wrapped.dump(2, ' ', false, Json::error_handler_t::replace);
    EXPECT_EQ("{\n  \"explanations\": " + Written(trace, 1) + "\n}", member);

    std::string pieces;
    std::string out;
    int passes = 0;
    report::AppendExplanationsJson(out, trace, 0, [&] {
      pieces += out;
      out.clear();
      ++passes;
    });
    EXPECT_EQ(pieces + out, text);
    EXPECT_GT(passes, 10);
  }
}

TEST(ExplanationJson, MembersAndValuesOfEachClause) {
  ExplanationTrace trace;
  Explain({{.transmit = kSaco, .line = kDigitalLine, .length = 500}, {.receive = kSaco}}, trace);
  const Json json = report::ExplanationsJson(trace);
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"2.4", "3.8", "2.5", "2.6", "2.7", "2.9", "3.2", "3.3",
                                            "3.4", "3.5", "3.6", "3.7", "3.10", "3.14"}));
  EXPECT_EQ(json["2.6"]["cells"], Json::parse(R"(["StaticText61","StaticText65"])"));
  EXPECT_EQ(
      json["2.4"]["tables"][0],
      Json::parse(
          R"({"path":"DATA\\A_CH_H\\P1T4.TXT","line":0,"field":1,"text":"0,7","value":null})"));
  EXPECT_EQ(json["2.5"]["route"],
            Json::parse(R"(["участок 1–2: станция 1 (21153), транзит ТЧ → станция 2 (21154), )"
                        R"(Цыфровые, 500 км"])"));
  EXPECT_EQ(json["2.5"]["contributions"],
            Json::parse(R"([{"place":"участок 1–2","what":"первый цифровой участок трассы",)"
                        R"("value":320.0},{"place":"участок 1–2","what":"цифровой участок до )"
                        R"(ТЧ-пункта","value":160.0}])"));
  EXPECT_EQ(json["2.5"]["by_place"],
            Json::parse(R"([{"place":"участок 1–2","value":480.0,"share":1.0}])"));
  EXPECT_EQ(json["2.5"]["formulas"][0]["value"], 480.0);
  EXPECT_EQ(json["2.5"]["unit"], "пВтОп");
  EXPECT_FALSE(json["2.4"].contains("contributions"));
  EXPECT_EQ(json["2.9"]["tables"], Json::array());
}

// The cells of an explanation in JSON are those computed: never the
// reference cells, always 0.
TEST(ExplanationJson, ListsNoFixedCell) {
  ClauseExplanation explanation;
  explanation.clauses = {Clause::k2_4, Clause::k3_8};
  const Json cells = report::ExplanationJson(explanation)["cells"];
  for (Cell fixed : {Cell::kResponseExcess1020, Cell::kDelayExcess1900, Cell::kDelayDecrease1900})
    EXPECT_EQ(std::find(cells.begin(), cells.end(), std::string(ControlName(fixed))), cells.end())
        << ControlName(fixed);
  EXPECT_NE(std::find(cells.begin(), cells.end(), std::string(ControlName(Cell::kDelayExcess300))),
            cells.end());
}

}  // namespace
}  // namespace tch::test
