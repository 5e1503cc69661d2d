// The table check and the calculators agree on what is read: each of a
// sample of the fields the check lists is damaged in a copy of the shipped
// tables; the check then names exactly that field, and a route that reaches
// it stops at that field, its error naming the same table, line and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "norms/calculators.h"
#include "support/table_damage.h"
#include "tables/table_check.h"
#include "tables/table_layouts.h"
#include "text/error.h"

namespace tch {
namespace {

using test::S;

constexpr int kDigital = 58;
constexpr int kPrimaryGroup = 1;  // a transit that is no ТЧ point

// k simple sections, every ТЧ point on equipment e, digital lines between.
std::vector<S> UniformRoute(int e, long long sections) {
  std::vector<S> route;
  for (long long i = 0; i <= sections; ++i)
    route.push_back({0, i == 0 ? -1 : e, i == sections ? -1 : e, i == sections ? -1 : kDigital, 0});
  return route;
}

// Two simple sections, one on section equipment k and one on another: the
// mixed case, which reads the per-section figures of k.
std::vector<S> MixedRoute(int k) {
  const int other = k == 3 ? 2 : 3;
  return {{0, -1, k, kDigital, 0}, {0, k, other, kDigital, 0}, {0, other, -1, -1, 0}};
}

// One line section of line system `line`, 100 km.
std::vector<S> LineRoute(int line) { return {{0, -1, 0, line, 100}, {0, 0, -1, -1, 0}}; }

// Radio-relay sections of at most 1000 km adding up to `km`, joined at
// group transits.
std::vector<S> RadioRelayRoute(std::int64_t km) {
  std::vector<S> route;
  for (std::int64_t left = km; left > 0; left -= 1000)
    route.push_back({route.empty() ? 0 : kPrimaryGroup, -1, route.empty() ? 0 : -1, 32,
                     static_cast<int>(std::min<std::int64_t>(left, 1000))});
  route.push_back({0, 0, -1, -1, 0});
  return route;
}

// A route that reads field `field` of line `line` of the table `path` (as
// the check spells it), found from the same table layouts the calculators
// use.
std::vector<S> RouteReaching(const std::string& path, long long line, long long field) {
  for (const UniformMixedTables* tables : {&kFrequencyResponseTables, &kGroupDelayTables}) {
    for (int e = 0; e < 4; ++e)
      if (tables->uniform[static_cast<std::size_t>(e)] == path) return UniformRoute(e, field);
    for (int k = 0; k < 4; ++k) {
      const SectionFigures& figures = tables->section[static_cast<std::size_t>(k)];
      if (figures.path == path && (figures.meanField == field || figures.deviationField == field))
        return MixedRoute(k);
    }
  }
  for (int system = 0; system < 58; ++system) {
    const TablePlace place = NoisePerKmPlace(system);
    if (place.path == path && place.line == line && place.field == field) return LineRoute(system);
  }
  if (path == kUnweightedNoiseTable.path) {
    const auto& ends = kUnweightedNoiseTable.bandEnds;
    const auto band = static_cast<std::size_t>(line - kUnweightedNoiseTable.firstLine);
    const std::int64_t km = band < ends.size() ? ends[band] : ends.back() + 1;
    EXPECT_EQ(kUnweightedNoiseTable.LineForLength(km), line);
    return RadioRelayRoute(km);
  }
  ADD_FAILURE() << "no route reads " << path << ":" << line << ":" << field;
  return {};
}

struct Stop {
  std::string what, detail;
};

Stop RunRoute(const std::filesystem::path& root, const std::vector<S>& stations) {
  test::Bench bench(root);
  Route route;
  test::FillRoute(route, stations);
  try {
    RunNormCalculators(route.head(), bench.context);
  } catch (const Error& error) {
    return {error.what(), error.detail()};
  }
  return {"no error", ""};
}

TEST(TableCheckAgreement, EverySeventhListedFieldDamagedStopsARouteThere) {
  const test::ShippedTablesCopy tables;
  std::vector<CheckedField> listed;
  ASSERT_TRUE(CheckNormTables(tables.root(), &listed).complete());
  ASSERT_GT(listed.size(), 4000u);
  int sampled = 0;
  for (std::size_t i = 0; i < listed.size(); i += 7) {
    const CheckedField& f = listed[i];
    const std::string place = f.path + ":" + std::to_string(f.line) + ":" + std::to_string(f.field);
    SCOPED_TRACE(place);
    // A text shown unchanged stops no route; without the field it does.
    if (f.use == FieldUse::kNumber) {
      tables.SetField(f.path, f.line, f.field, "abc");
    } else {
      tables.CutBeforeField(f.path, f.line, f.field);
    }

    const TableSetCheck damaged = CheckNormTables(tables.root());
    std::vector<std::string> places;
    for (const CheckedTable& table : damaged.tables)
      for (const TableProblem& problem : table.problems) places.push_back(problem.Place());
    EXPECT_EQ(places, std::vector<std::string>{place});

    const Stop stop = RunRoute(tables.root(), RouteReaching(f.path, f.line, f.field));
    EXPECT_EQ(stop.what, f.use == FieldUse::kNumber ? "'abc' is not a valid floating point value"
                                                    : "Range check error");
    const std::string at = "таблица " + f.path + ", строка " + std::to_string(f.line) + ", поле " +
                           std::to_string(f.field);
    EXPECT_TRUE(stop.detail.starts_with(at)) << stop.detail;

    tables.Restore(f.path);
    ++sampled;
  }
  EXPECT_GT(sampled, 600);
}

}  // namespace
}  // namespace tch
