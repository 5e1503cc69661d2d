// Clause 2.5: the psophometric noise power.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "norms/calculator_test_support.h"
#include "norms/calculators.h"
#include "support/fixtures.h"

namespace tch::test {
namespace {

constexpr Cell kCell = Cell::kPsophometricNoise;
const std::string kSep = "\xC2\xA0";  // between groups of thousands

// P1T14: line i holds i + 0,5 per km. P1T15a: line r holds 100 + r + 0,25
// per km, and lines 4..9, which are never read, hold no number.
void WriteNoiseTables(const TempDataDir& dir) {
  std::vector<std::string> cable, radio;
  for (int i = 0; i < 32; ++i) {
    cable.push_back(std::to_string(i) + ",5;");
    radio.push_back(i >= 4 && i <= 9 ? "x;" : std::to_string(100 + i) + ",25;");
  }
  dir.Write("DATA/Psof_M_Shum/P1T14.TXT", TableText(cable));
  dir.Write("DATA/Psof_M_Shum/P1T15a.TXT", TableText(radio));
}

class PsophometricNoiseTest : public ::testing::Test {
 protected:
  static std::string Run(const std::vector<S>& stations, Bench& b) {
    Route route;
    FillRoute(route, stations);
    CalculatePsophometricNoise(route.head(), b.context);
    return b.sheet.GetText(kCell);
  }

  TempDataDir dir;
  Bench bench{dir.root()};
};

struct RouteCase {
  const char* name;
  std::vector<S> stations;
  std::string text;
};

TEST_F(PsophometricNoiseTest, SumsSectionsStretchesEquipmentAndEnds) {
  WriteNoiseTables(dir);
  const std::vector<RouteCase> cases = {
      // 100 × 13,5 + 150 + 150 + 150 + 150
      {"К-60, 100 km, СИП-60 at both ends",
       {{.transmit = 0, .line = 13, .length = 100}, {.receive = 0}},
       "1" + kSep + "950,00"},
      // 10 × 13,5 + 640 + two ends of 150
      {"two digital stretches around an analog section",
       {{.transmit = 2, .line = 58},
        {.receive = 2, .transmit = 2, .line = 13, .length = 10},
        {.receive = 2, .transmit = 2, .line = 58},
        {.receive = 2}},
       "1" + kSep + "075,00"},
      // line 0 of P1T15a: 10 × 100,25, no 30 in stages 1 and 2, 250 at the
      // near end only
      {"Р-600 (32)",
       {{.transmit = 2, .line = 32, .length = 10}, {.receive = 2}},
       "1" + kSep + "252,50"},
      // line 14 of P1T15a twice; ends 60 + 250, 75 + 250, 75 + 250, 60
      {"one radio-relay system through a ПГ transit",
       {{.transmit = 2, .line = 40, .length = 10},
        {.transit = 1, .line = 40, .length = 10},
        {.receive = 2}},
       "3" + kSep + "305,00"},
      // lines 14 and 15; the far end of the first is not on its system
      {"two radio-relay systems through a ПГ transit",
       {{.transmit = 2, .line = 40, .length = 10},
        {.transit = 1, .line = 41, .length = 10},
        {.receive = 2}},
       "3" + kSep + "065,00"},
      // ends 168 + 168
      {"analog section of 0 km",
       {{.transmit = 2, .line = 0, .length = 0}, {.receive = 2}},
       "336,00"},
      // 480; СИП-300 at both ends; ends at the ПГ transit 15 + 15
      {"channel equipment counts at ТЧ points only",
       {{.transmit = 1, .line = 58},
        {.transit = 1, .receive = 0, .transmit = 0, .line = 58},
        {.receive = 1}},
       "710,00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.stations, bench), c.text) << c.name;
  EXPECT_TRUE(bench.messages.empty());
}

TEST_F(PsophometricNoiseTest, RoutesWithoutAnalogSectionsOpenNoTable) {
  // The data root is empty.
  const std::vector<RouteCase> cases = {
      {"one digital section, САЦО at both ends",
       {{.transmit = 2, .line = 58}, {.receive = 2}},
       "480,00"},
      // The К-60 section after the unchosen transit lies in the digital
      // stretch: only its ends count (150 + 150), with 150 + 150 for the
      // transit's СИП-60 and 150 + 150 at the ends of the route.
      {"a transit left unchosen does not end a digital stretch",
       {{.transmit = 0, .line = 58},
        {.transit = -1, .receive = 0, .transmit = 0, .line = 13, .length = 10},
        {.receive = 0}},
       "1" + kSep + "380,00"},
      // 480, then the ends of the К-60 section at the ПГ transit (165) and at
      // the last station (150), and the digital end at the transit (15).
      {"sections passed over in a digital stretch",
       {{.transmit = 2, .line = 58}, {.transit = 1, .line = 13, .length = 100}, {.receive = 2}},
       "810,00"},
      {"a section with no line equipment", {{.transmit = 3}, {.receive = 3}}, "480,00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.stations, bench), c.text) << c.name;
  EXPECT_TRUE(bench.messages.empty());
}

// End allowances by line equipment and the transit type at that end: the
// columns ТЧ or none, ПГ, ВГ, ТГ, ЧГ, and ЛТ with the digital transits.
using Row = std::array<int, 6>;
Row EndAllowances(int L) {
  if (L < 0 || L == 58) return {0, 15, 15, 15, 20, 0};
  if (L == 0) return {168, 183, 153, 123, 75, 0};
  if (L == 1) return {135, 150, 120, 75, 20, 0};
  if (L <= 7) return {93, 108, 78, 33, 20, 0};
  if (L <= 12) return {80, 95, 50, 15, 20, 0};
  if (L == 13 || L == 14 || L == 19) return {150, 165, 75, 15, 20, 0};
  if (L <= 18) return {100, 115, 50, 15, 20, 0};
  if (L <= 28) return {150, 150, 15, 15, 20, 0};
  if (L <= 32) return {0, 15, 15, 15, 20, 0};
  return {60, 75, 45, 15, 20, 0};  // 33..57
}
int Column(int transit) { return transit <= 0 ? 0 : std::min(transit, 5); }

TEST_F(PsophometricNoiseTest, EndAllowancesByLineSystemAndTransitType) {
  WriteNoiseTables(dir);
  for (int L = 0; L <= 57; ++L) {
    for (int T = -1; T <= 9; ++T) {
      // A section of 0 km from a ТЧ point to a transit of type T, whose own
      // section has no line equipment (a digital stretch: 480).
      const int expected = 480 + EndAllowances(L)[0] + (L >= 32 ? 250 : 0) +
                           EndAllowances(L)[Column(T)] + EndAllowances(-1)[Column(T)];
      EXPECT_EQ(Run({{.transmit = 2, .line = L}, {.transit = T}, {.receive = 2}}, bench),
                std::to_string(expected) + ",00")
          << "line " << L << ", transit " << T;
    }
  }
  EXPECT_TRUE(bench.messages.empty());
}

struct FailureCase {
  const char* name;
  bool withCableTable;
  std::vector<S> stations;
  std::vector<std::string> messages;
  std::string error;
};

TEST_F(PsophometricNoiseTest, FailuresLeaveTheCell) {
  const std::vector<FailureCase> cases = {
      {"cable table missing",
       false,
       {{.transmit = 2, .line = 0, .length = 10}, {.receive = 2}},
       {"Файл \"DATA\\Psof_M_Shum\\P1T14.TXT\" не найден!"},
       "List index out of bounds (0)"},
      {"cable table missing, line 13",
       false,
       {{.transmit = 2, .line = 13, .length = 10}, {.receive = 2}},
       {"Файл \"DATA\\Psof_M_Shum\\P1T14.TXT\" не найден!"},
       "List index out of bounds (13)"},
      {"radio-relay table missing after a cable section",
       true,
       {{.transmit = 2, .line = 13, .length = 10},
        {.receive = 2, .transmit = 2, .line = 32, .length = 10},
        {.receive = 2}},
       {"Файл \"DATA\\Psof_M_Shum\\P1T15a.TXT\" не найден!"},
       "List index out of bounds (0)"},
      {"per-km figure written with a point",
       true,
       {{.transmit = 2, .line = 5, .length = 10}, {.receive = 2}},
       {},
       "'5.5' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    TempDataDir d;
    if (c.withCableTable) {
      std::vector<std::string> cable(32, "1;");
      cable[5] = "5.5;";
      d.Write("DATA/Psof_M_Shum/P1T14.TXT", TableText(cable));
    }
    Bench b(d.root());
    b.sheet.SetText(kCell, "before");
    EXPECT_EQ(ErrorOf([&] { Run(c.stations, b); }), c.error) << c.name;
    EXPECT_EQ(b.messages, c.messages) << c.name;
    EXPECT_EQ(b.sheet.GetText(kCell), "before") << c.name;
  }
}

}  // namespace
}  // namespace tch::test
