// Verdicts over the three senses of limit and the norm texts the calculators
// write: the boundary equal to the shown norm meets it, a hundredth past it
// does not; "-" and an empty cell are no norm; a text that is no figure is
// not judged.
#include "protocol/verdict.h"

#include <gtest/gtest.h>

#include <string>

#include "norms/result_sheet.h"
#include "protocol/measurements_file.h"
#include "protocol/protocol_export.h"

namespace tch::protocol {
namespace {

using enum VerdictKind;

struct VerdictCase {
  Cell cell;
  const char* norm;
  const char* measured;
  VerdictKind kind;
  const char* margin;  // null for none
  const char* deciding = "";
};

const VerdictCase kCases[] = {
    // Not more than: the frequency response excess, by its magnitude.
    {Cell::kResponseExcess300, "2,81", "2,81", kMet, "0,00"},
    {Cell::kResponseExcess300, "2,81", "2,82", kFailed, "-0,01"},
    {Cell::kResponseExcess300, "2,81", "2.1", kMet, "+0,71"},
    {Cell::kResponseExcess300, "2,81", "-2,81", kMet, "0,00"},
    {Cell::kResponseExcess300, "2,81", "2,815", kFailed, "-0,005"},
    {Cell::kResponseExcess300, "2,81", "2.815", kFailed, "-0,005"},
    // Judged as written, not after rounding to single precision.
    {Cell::kResponseExcess300, "2,81", "2,8100000001", kFailed, "-0,000000000"},
    {Cell::kResponseExcess300, "2,81", "2,8099999999", kMet, "+0,000000000"},
    {Cell::kCrosstalkProtection, "50,23", "50,2299999", kFailed, "-0,0000001"},
    {Cell::kPsophometricNoise,
     "7\xC2\xA0"
     "152,84",
     "7 152,840000001", kFailed, "-0,000000001"},
    {Cell::kResponseDecrease, "-0,00", "0", kMet, "0,00"},
    {Cell::kDelayDecrease3400, "3,62", "3,63", kFailed, "-0,01"},
    // The group delay is a deviation too: a value below the reference by
    // more than the norm fails.
    {Cell::kDelayDecrease3400, "3,62", "-3,63", kFailed, "-0,01"},
    {Cell::kFrequencyShift, "1,41", "-1,42", kFailed, "-0,01"},
    // Noise with U+00A0 between the thousands; the measured value may group
    // them with a blank.
    {Cell::kPsophometricNoise,
     "7\xC2\xA0"
     "152,84",
     "7 152,84", kMet, "0,00"},
    {Cell::kPsophometricNoise,
     "7\xC2\xA0"
     "152,84",
     "7152,85", kFailed, "-0,01"},
    {Cell::kUnweightedNoise,
     "3\xC2\xA0"
     "380,80",
     "2000", kMet,
     "+1\xC2\xA0"
     "380,80"},
    // Percentages.
    {Cell::kDistortionTotal, "1,5%", "1,5", kMet, "0,00"},
    {Cell::kDistortionTotal, "1,5%", "1,51", kFailed, "-0,01"},
    {Cell::kDistortionThirdHarmonic, "1%", "0,5", kMet, "+0,50"},
    {Cell::kTelegraphDistortionShare, "0,00", "0,01", kFailed, "-0,01"},
    // Not less than: the protections.
    {Cell::kCrosstalkProtection, "50,23", "50,23", kMet, "0,00"},
    {Cell::kCrosstalkProtection, "50,23", "50,22", kFailed, "-0,01"},
    {Cell::kAccompanyingInterference, "23,00", "30", kMet, "+7,00"},
    // Two figures: both must be met, the nearer one decides.
    {Cell::kParasiticModulationFirst, "51; 51,00", "51", kMet, "0,00", "51"},
    {Cell::kParasiticModulationFirst, "51; 51,00", "50,99", kFailed, "-0,01", "51"},
    {Cell::kParasiticModulationSecond, "45; 47,99", "47,99", kMet, "0,00", "47,99"},
    {Cell::kParasiticModulationSecond, "45; 47,99", "46", kFailed, "-1,99", "47,99"},
    {Cell::kParasiticModulationSecond, "45; 51,00", "48", kFailed, "-3,00", "51,00"},
    // Counts of times, from the words of the norm.
    {Cell::kPsophometricExceedance, "ни разу", "0", kMet, "0"},
    {Cell::kPsophometricExceedance, "ни разу", "1", kFailed, "-1"},
    {Cell::kUnweightedExceedance, "3 раза", "3", kMet, "0"},
    {Cell::kUnweightedExceedance, "3 раза", "4", kFailed, "-1"},
    {Cell::kUnweightedExceedance, "3 раза", "ни разу", kMet, "+3"},
    {Cell::kUnweightedExceedance, "5 раз", "2", kMet, "+3"},
    {Cell::kUnweightedExceedance, "трижды", "2", kUnreadable, nullptr},
    {Cell::kUnweightedExceedance, "3", "2", kUnreadable, nullptr},
    // No norm: "-" (nothing to compute), or never computed.
    {Cell::kCrosstalkProtection, "-", "52", kNoNorm, nullptr},
    {Cell::kAccompanyingInterference, "", "22", kNoNorm, nullptr},
    {Cell::kDistortionProduct, "", "3", kNoNorm, nullptr},
    // Texts that are no figure are not judged rather than read in part.
    {Cell::kAmplitudeCharacteristic, "3,14+-0,3", "3", kUnreadable, nullptr},
    {Cell::kResponseExcess400, "1,2,3", "1", kUnreadable, nullptr},
    {Cell::kResponseExcess400, "51;", "1", kUnreadable, nullptr},
};

TEST(Verdict, JudgesEachSenseOfLimitAtItsBoundary) {
  for (const VerdictCase& c : kCases) {
    SCOPED_TRACE(std::string(ControlName(c.cell)) + " norm '" + c.norm + "' measured '" +
                 c.measured + "'");
    std::string why;
    const std::optional<double> value = ParseMeasuredValue(c.measured, c.cell, why);
    ASSERT_TRUE(value) << why;
    const Verdict verdict = Judge(c.cell, c.norm, *value, c.measured);
    EXPECT_EQ(verdict.kind, c.kind) << VerdictWords(verdict.kind);
    if (c.margin == nullptr) {
      EXPECT_FALSE(verdict.margin);
    } else {
      ASSERT_TRUE(verdict.margin);
      EXPECT_EQ(MarginText(c.cell, *verdict.margin, verdict.decimals), c.margin);
    }
    EXPECT_EQ(verdict.deciding, c.deciding);
  }
}

TEST(Verdict, AMarginJustBelowZeroKeepsItsMinus) {
  // A failure by less than the shown hundredth is still a failure.
  EXPECT_EQ(MarginText(Cell::kResponseExcess300, -0.004, 2), "-0,00");
  EXPECT_EQ(MarginText(Cell::kCrosstalkProtection, -0.0001, 2), "-0,00");
}

TEST(Verdict, TextNamesTheVerdictTheMarginInTheUnitAndTheDecidingFigure) {
  const Verdict failed = Judge(Cell::kParasiticModulationFirst, "51; 47,99", 48.0f);
  EXPECT_EQ(VerdictText(Cell::kParasiticModulationFirst, failed),
            "норма не выполнена, запас -3,00 дБ (решает 51)");
  EXPECT_EQ(
      VerdictText(Cell::kPsophometricNoise, Judge(Cell::kPsophometricNoise, "2 605,00", 2300)),
      "норма не прочитана");  // a plain blank is not the display's separator
  EXPECT_EQ(VerdictText(Cell::kPsophometricNoise, Judge(Cell::kPsophometricNoise,
                                                        "2\xC2\xA0"
                                                        "605,00",
                                                        2300)),
            "норма выполнена, запас +305,00 пВтОп");
  // Clause 3.2 is unweighted noise: picowatts at a zero point, no "п".
  EXPECT_EQ(VerdictText(Cell::kUnweightedNoise, Judge(Cell::kUnweightedNoise,
                                                      "3\xC2\xA0"
                                                      "380,80",
                                                      2000)),
            "норма выполнена, запас +1\xC2\xA0"
            "380,80 пВтО");
  EXPECT_EQ(VerdictText(Cell::kPsophometricExceedance,
                        Judge(Cell::kPsophometricExceedance, "ни разу", 0)),
            "норма выполнена, запас 0");
  EXPECT_EQ(VerdictText(Cell::kCrosstalkProtection, Judge(Cell::kCrosstalkProtection, "-", 52)),
            "нет нормы");
}

TEST(Protocol, CountsTheVerdictsAndListsTheCellsNotMeasured) {
  ResultSheet sheet;
  sheet.SetText(Cell::kCrosstalkProtection, "50,23");
  sheet.SetText(Cell::kAccompanyingInterference, "-");
  sheet.SetText(Cell::kPsophometricExceedance, "ни разу");
  sheet.SetText(Cell::kAmplitudeCharacteristic, "3,14+-0,3");
  const std::vector<Measurement> measurements =
      ParseMeasurementsFile("3.4;1\n2.6;1\n2.9;20\n2.7;52\n", "m.txt");
  const Protocol protocol = BuildProtocol(sheet, measurements);
  ASSERT_EQ(protocol.checked(), 4u);
  // Catalogue order, whatever the order of the file.
  EXPECT_EQ(protocol.lines[0].measurement.cell, Cell::kPsophometricExceedance);
  EXPECT_EQ(protocol.lines[1].measurement.cell, Cell::kCrosstalkProtection);
  EXPECT_EQ(protocol.lines[1].norm, "50,23");
  EXPECT_EQ(protocol.met, 1u);
  EXPECT_EQ(protocol.failed, 1u);
  EXPECT_EQ(protocol.noNorm, 1u);
  EXPECT_EQ(protocol.unreadable, 1u);
  EXPECT_FALSE(protocol.channelMeetsNorms());
  EXPECT_EQ(protocol.notMeasured.size(), kResultCellCount - 4);
  EXPECT_EQ(protocol.notMeasured.front(), Cell::kResponseExcess300);
  EXPECT_EQ(SummaryText(protocol),
            "Проверено 4: норма выполнена 1, не выполнена 1, нет нормы 1, норма не прочитана 1; "
            "не измерено 51.");
}

TEST(Protocol, ChannelMeetsItsNormsWhenNoValueFails) {
  ResultSheet sheet;
  sheet.SetText(Cell::kCrosstalkProtection, "-");
  const Protocol protocol = BuildProtocol(sheet, ParseMeasurementsFile("2.7;52\n", "m.txt"));
  EXPECT_TRUE(protocol.channelMeetsNorms());
  EXPECT_EQ(protocol.noNorm, 1u);
}

TEST(Protocol, CsvGivesEachRowItsOwnFrequency) {
  ResultSheet sheet;
  sheet.SetText(Cell::kResponseDecrease, "0,82");
  sheet.SetText(Cell::kDelayDecrease300, "3,62");
  const Protocol protocol =
      BuildProtocol(sheet, ParseMeasurementsFile("3.8;300;снижение;-3\n", "m.txt"));
  const std::string csv = ProtocolCsv(sheet, protocol);
  // The whole-band decrease of 2.4 spans the band; the decrease rows of 3.8
  // stand at their frequency.
  EXPECT_NE(csv.find("\r\n2.4;снижение;300–3400;0,82;дБ;;;\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n3.8;снижение;300;3,62;мс;-3;+0,62;норма выполнена\r\n"),
            std::string::npos)
      << csv;
}

}  // namespace
}  // namespace tch::protocol
