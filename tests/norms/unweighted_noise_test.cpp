// Clause 3.2: the unweighted noise power.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norms/calculator_test_support.h"
#include "norms/calculators.h"
#include "support/fixtures.h"

namespace tch::test {
namespace {

constexpr Cell kCell = Cell::kUnweightedNoise;
// An input here: the mixed and wire-line routes take P from the text of this cell, so it has to be
// filled before the calculator runs.
constexpr Cell kPsophometricCell = Cell::kPsophometricNoise;
const std::string kSep = "\xC2\xA0";  // between groups of thousands

// Line j (1..7) of the radio-relay table holds j·100 + 0,5; line 0 is never
// read.
void WriteRadioRelayTable(const TempDataDir& dir) {
  std::vector<std::string> lines = {"x;"};
  for (int j = 1; j <= 7; ++j) lines.push_back(std::to_string(j) + "00,5;");
  dir.Write("DATA/Psof_M_Shum/P1T20.TXT", TableText(lines));
}

// A route of sections of one line system adding up to `km`, each of at most
// 1000 km, through group transits.
std::vector<S> Sections(int line, int km) {
  std::vector<S> stations = {{.transmit = 2}};
  // Each pass fills in the section leaving the last station and then adds the station it leads to.
  // 2500 km gives sections of 1000, 1000 and 500 km.
  while (km > 0) {
    const int length = std::min(km, 1000);
    stations.back().line = line;
    stations.back().length = length;
    stations.push_back({.transit = 1});
    km -= length;
  }
  // The loop leaves a group transit at the end; it is replaced whole, so that the route closes
  // with a receiving station. `km` must be above zero, or this would overwrite the starting
  // station instead.
  stations.back() = {.receive = 2};
  return stations;
}

// The bench belongs to the caller, so texts set in its sheet beforehand are what the calculator
// reads, and its messages add up over several runs. When the calculator throws, nothing is
// returned and the caller looks at the cell itself.
std::string RunUnweighted(const std::vector<S>& stations, Bench& b) {
  Route route;
  FillRoute(route, stations);
  CalculateUnweightedNoise(route.head(), b.context);
  return b.sheet.GetText(kCell);
}

struct RouteCase {
  const char* name;
  std::vector<S> stations;
  std::string psophometric;  // the text of the clause 2.5 cell
  std::string text;
};

TEST(UnweightedNoise, RoutesNotPurelyRadioRelay) {
  TempDataDir empty;  // they open no table
  Bench bench(empty.root());
  // Cable alone gives 18000 × km / 2500 cut to a whole number: 101 km is 727,2 and shows 727,00.
  // Digital sections add 160 × (n + 1) × 1,79, where n counts those starting at a ТЧ point: 572,80
  // for one, 859,20 for two. Systems 24 and 25, like 31 and 32, lie on either side of a group
  // boundary, so the mixed cases also pin where the groups part.
  const std::vector<RouteCase> cases = {
      {"cable 101 km", Sections(0, 101), "", "727,00"},
      {"cable 1 km", Sections(24, 1), "", "7,00"},
      {"cable 2500 km", Sections(10, 2500), "", "18" + kSep + "000,00"},
      // 120 000 km × 18000 does not fit 32 bits.
      {"cable 120 000 km", Sections(0, 120000), "", "864" + kSep + "000,00"},
      {"cable and a digital section from a ТЧ point",
       {{.transmit = 2, .line = 0, .length = 101}, {.line = 58}, {.receive = 2}},
       "",
       "1" + kSep + "299,80"},
      {"one digital section", {{.transmit = 2, .line = 58}, {.receive = 2}}, "", "572,80"},
      {"two digital sections from ТЧ points",
       {{.transmit = 2, .line = 58}, {.line = 58}, {.receive = 2}},
       "",
       "859,20"},
      {"a digital section from a group transit",
       {{.transmit = 2, .line = 58}, {.transit = 1, .line = 58}, {.receive = 2}},
       "",
       "572,80"},
      {"a digital section from an unchosen transit",
       {{.transmit = 2, .line = 58}, {.transit = -1, .line = 58}, {.receive = 2}},
       "",
       "572,80"},
      {"no line equipment", {{.transmit = 2}, {.receive = 2}}, "", "0,00"},
      // k = 2: 1,79 × P, and the digital section adds nothing.
      {"cable and radio-relay",
       {{.transmit = 2, .line = 0, .length = 10},
        {.line = 58},
        {.transit = 1, .line = 40, .length = 10},
        {.receive = 2}},
       "1" + kSep + "000,00",
       "1" + kSep + "790,00"},
      {"cable and wire-line",
       {{.transmit = 2, .line = 24, .length = 10}, {.line = 25, .length = 10}, {.receive = 2}},
       "320,00",
       "572,80"},
      {"all three groups",
       {{.transmit = 2, .line = 0, .length = 10},
        {.line = 31, .length = 10},
        {.line = 32, .length = 10},
        {.receive = 2}},
       "100,00",
       "179,00"},
      // 1,79 × P + (160 + 160) × 1,79, though P holds its own digital part.
      {"wire-line and a digital section",
       {{.transmit = 2, .line = 25, .length = 10}, {.line = 58}, {.receive = 2}},
       "850,00",
       "2" + kSep + "094,30"},
      // P is the value as displayed, with two decimals.
      {"wire-line, P of 1000 or more", Sections(30, 50), "1" + kSep + "234,56",
       "2" + kSep + "209,86"},
      // 1001,5 × 1,79 is 1792,685: the double 1,79 lies above it, the
      // single-precision one below.
      {"wire-line, 1,79 in double precision", Sections(26, 50), "1" + kSep + "001,50",
       "1" + kSep + "792,69"},
  };
  for (const auto& c : cases) {
    // Set for every case, empty text included, so that no P is left over from the case before. The
    // result cell is not cleared: "no line equipment" has to write 0,00 over the 572,80 already
    // there.
    bench.sheet.SetText(kPsophometricCell, c.psophometric);
    EXPECT_EQ(RunUnweighted(c.stations, bench), c.text) << c.name;
  }
  // A table looked for in the empty folder would have left a message here.
  EXPECT_TRUE(bench.messages.empty());
}

struct BandCase {
  int km;
  std::string text;
};

TEST(UnweightedNoise, RadioRelayOnlyReadsTheLineOfItsLengthBand) {
  TempDataDir dir;
  WriteRadioRelayTable(dir);
  Bench bench(dir.root());
  for (const auto& c : std::vector<BandCase>{{1, "100,50"},
                                             {320, "100,50"},
                                             {321, "200,50"},
                                             {640, "200,50"},
                                             {641, "300,50"},
                                             {1600, "300,50"},
                                             {1601, "400,50"},
                                             {2500, "400,50"},
                                             {2501, "500,50"},
                                             {5000, "500,50"},
                                             {5001, "600,50"},
                                             {10000, "600,50"},
                                             {10001, "700,50"}}) {
    EXPECT_EQ(RunUnweighted(Sections(45, c.km), bench), c.text) << c.km << " km";
  }
  // With a digital section from a ТЧ point: 100,5 + 572,8.
  EXPECT_EQ(RunUnweighted(
                {{.transmit = 2, .line = 57, .length = 320}, {.line = 58}, {.receive = 2}}, bench),
            "673,30");
  EXPECT_TRUE(bench.messages.empty());
}

TEST(UnweightedNoise, ReadsBackTheClause25TextOfTheSameRun) {
  TempDataDir dir;
  std::vector<std::string> cable, radio;
  // Every line holds a figure of its own, so reading a neighbouring line would change the sum
  // asserted below.
  for (int i = 0; i < 32; ++i) {
    cable.push_back(std::to_string(i) + ",5;");
    radio.push_back(std::to_string(100 + i) + ",25;");
  }
  dir.Write("DATA/Psof_M_Shum/P1T14.TXT", TableText(cable));
  dir.Write("DATA/Psof_M_Shum/P1T15a.TXT", TableText(radio));
  Bench bench(dir.root());
  Route route;
  FillRoute(route, {{.transmit = 0, .line = 13, .length = 100},
                    {.receive = 2, .transmit = 2, .line = 40, .length = 10},
                    {.receive = 0}});
  // This has to run first: the cable and radio-relay route is a mixed one, whose unweighted noise
  // is taken from the text written here.
  CalculatePsophometricNoise(route.head(), bench.context);
  // An assertion that ends the test, since the second figure means nothing if P is already
  // different.
  ASSERT_EQ(bench.sheet.GetText(kPsophometricCell), "3" + kSep + "462,50");
  CalculateUnweightedNoise(route.head(), bench.context);
  // 3462,5 × 1,79 is 6197,875 in single precision, a half rounded up.
  EXPECT_EQ(bench.sheet.GetText(kCell), "6" + kSep + "197,88");
}

TEST(UnweightedNoise, RadioRelayTableFailuresLeaveTheCell) {
  TempDataDir empty;
  Bench bench(empty.root());
  // A marker text: finding it afterwards shows that the error came before any write to the cell.
  bench.sheet.SetText(kCell, "before");
  EXPECT_EQ(ErrorOf([&] { RunUnweighted(Sections(32, 320), bench); }),
            "List index out of bounds (1)");
  EXPECT_EQ(bench.messages,
            std::vector<std::string>{"Файл \"DATA\\Psof_M_Shum\\P1T20.TXT\" не найден!"});
  EXPECT_EQ(bench.sheet.GetText(kCell), "before");

  TempDataDir dir;
  dir.Write("DATA/Psof_M_Shum/P1T20.TXT", TableText({"0;", "1;", "2;", "3;", "4;", "5;", "6;"}));
  Bench short_(dir.root());
  short_.sheet.SetText(kCell, "before");
  EXPECT_EQ(ErrorOf([&] { RunUnweighted(Sections(32, 10001), short_); }),
            "List index out of bounds (7)");
  dir.Write("DATA/Psof_M_Shum/P1T20.TXT", TableText({"0;", "1;", "2.5;"}));
  EXPECT_EQ(ErrorOf([&] { RunUnweighted(Sections(32, 321), short_); }),
            "'2.5' is not a valid floating point value");
  EXPECT_EQ(short_.sheet.GetText(kCell), "before");
  // Faults inside a table that opens give only the error; the message is kept for a file that is
  // not found.
  EXPECT_TRUE(short_.messages.empty());
}

}  // namespace
}  // namespace tch::test
