/*
 * Checks the norm that CalculateAccompanyingInterference writes for chains of simple sections,
 * chosen by the transmit equipment each section starts on. With digital and analog sections mixed,
 * the result also depends on the psophometric noise cell, so each row seeds that cell before the
 * run. Every row gets a fresh sheet, and both the logged cells and the seeded text are compared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "norms/calculator_run.h"

namespace tch::test {
namespace {

// The no-break space U+00A0 as UTF-8 bytes, spelled out because it looks like a plain space in
// source.
constexpr const char* kNbsp = "\xC2\xA0";

TEST(AccompanyingInterference, NormByTheStartingEquipmentOfTheSimpleSections) {
  const Section sip60{kSip60, kSip60};
  const Section sip300{kSip300, kSip300};
  const Section saco{kSaco, kSaco};
  const Section sack{kSack, kSack};
  const std::string shown1000 = std::string("1") + kNbsp + "000,00";
  struct Case {
    const char* name;
    std::vector<S> route;
    std::string clause25;  // the text of StaticText60 before the run
    const char* text;
  };
  // For n digital sections alone the expected texts fit 33 − 10·lg n: two give 33 − 3.01 = 29,99.
  // With an analog section added and 1000 in the cell they fit 23 − lg n: two give 22,70, ten give
  // 22,00.
  const Case cases[] = {
      {"analog only", SectionChain({sip60, sip300, sip60}), "320,00", "-"},
      {"one САЦО", SectionChain({saco}), "", "33,00"},
      {"САЦО and САЦК", SectionChain({saco, sack}), "", "29,99"},
      {"three САЦК", SectionChain(Sections(3, sack)), "", "28,23"},
      {"ten digital", SectionChain(Sections(10, saco)), "", "23,00"},
      {"one digital and analog", SectionChain({sip60, saco, sip300}), "1 280,00", "23,00"},
      {"one digital and analog, 2.5 of 1000", SectionChain({saco, sip60}), shown1000, "23,00"},
      {"two digital and analog", SectionChain({saco, sip60, sack}), shown1000, "22,70"},
      {"ten digital and analog", SectionChain(Sections(10, saco) + Sections(1, sip60)), shown1000,
       "22,00"},
      // Read back whole, thousands separators skipped: 3·10^8 pWOp moves the
      // norm by 0.0065 dB, over the half hundredth.
      {"2.5 of 300 000 000", SectionChain({saco, sip60}),
       std::string("300") + kNbsp + "000" + kNbsp + "000,00", "23,01"},
      {"2.5 of 300", SectionChain({saco, sip60}), "300,00", "23,00"},
      {"САЦО sent, СИП-60 received: digital", SectionChain({{kSaco, kSip60}}), "", "33,00"},
      {"unchosen start not counted", SectionChain({{-1, kSip60}, saco}), "", "33,00"},
      {"receive side plays no part", SectionChain({{kSip60, kSaco}}), "", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculatorRun run = RunCalculator(
        CalculateAccompanyingInterference, c.route,
        [&](ResultSheet& sheet) { sheet.SetText(Cell::kPsophometricNoise, c.clause25); });
    // The seed is set before recording starts, so the log must hold the norm alone; a write to
    // another cell fails here.
    EXPECT_EQ(run.log, (CellLog{{Cell::kAccompanyingInterference, c.text}}));
    EXPECT_EQ(run.sheet.GetText(Cell::kPsophometricNoise), c.clause25);
  }
}

}  // namespace
}  // namespace tch::test
