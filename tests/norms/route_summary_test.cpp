// The route in three figures for the results window's status bar: stations,
// simple sections (one a ТЧ point after the first station) and length,
// grouped by thousands as the cells are.
#include "norms/route_summary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "route/route.h"
#include "tables/number_text.h"

namespace tch {
namespace {

// Ten stations; ТЧ points at the first, the third, the sixth, the eighth and
// the last: four simple sections, 2 360 km of line sections.
void TenStations(Route& route) {
  const int transit[] = {0, 1, 0, 2, 1, 0, 1, 0, 1, 0};
  const int length[] = {300, 250, 260, 270, 280, 240, 260, 250, 250, 0};
  for (int i = 0; i < 10; ++i) {
    StationEntry e;
    e.numberText = std::to_string(21150 + i);
    e.isTerminal = i == 0 || i == 9;
    e.transitType = transit[i];
    e.lengthKm = length[i];
    route.AppendStation(e);
  }
}

TEST(RouteSummary, CountsStationsSimpleSectionsAndLength) {
  Route route;
  TenStations(route);
  const RouteSummary summary = SummariseRoute(route.head());
  EXPECT_EQ(summary.stations, 10);
  EXPECT_EQ(summary.simpleSections, 4);
  EXPECT_EQ(summary.lengthKm, 2360);
  EXPECT_EQ(RouteSummaryText(summary, "трасса10.csv"),
            "Станций: 10 · простых участков: 4 · 2\u00A0360 км · трасса10.csv");
  // A route typed in has no file to name.
  EXPECT_EQ(RouteSummaryText(summary, ""), "Станций: 10 · простых участков: 4 · 2\u00A0360 км");
  // No route.
  EXPECT_EQ(RouteSummaryText(SummariseRoute(nullptr), ""),
            "Станций: 0 · простых участков: 0 · 0 км");
}

TEST(RouteSummary, GroupsWholeNumbersAsTheDisplayFormatDoes) {
  const struct {
    std::int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1\u00A0000"},
      {2360, "2\u00A0360"},
      {1234567, "1\u00A0234\u00A0567"},
      {-1000, "-1\u00A0000"},
      {std::numeric_limits<std::int64_t>::min(),
       "-9\u00A0223\u00A0372\u00A0036\u00A0854\u00A0775\u00A0808"},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupedInteger(c.value), c.text) << c.value;
  for (std::int64_t value : {0, 7, 1000, 99999, 1000000})
    EXPECT_EQ(GroupedInteger(value) + ",00", FormatDisplay(static_cast<long double>(value)));
}

}  // namespace
}  // namespace tch
