// Clause 3.2: the mean-minute unweighted noise power of the channel, pWO.
// A route of one analog group gets a figure of its own (per kilometre for
// cable systems 0..24, from the clause 2.5 value for wire-line 25..31, from a norm
// table by length band for radio-relay); a route mixing groups gets the
// clause 2.5 value times 1.79. Digital sections leaving a ТЧ point add an
// allowance when at most one group is present.

#include <array>
#include <cstdint>
#include <string_view>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/psophometric_allowances.h"
#include "norms/route_facts.h"
#include "norms/simple_sections.h"
#include "tables/number_text.h"
#include "tables/table_layouts.h"
#include "text/integer_text.h"

namespace tch {
namespace {

constexpr double kUnweightedPerPsophometric = 1.79;

struct LineGroups {
  bool cable = false;               // kCableLines
  bool wireLine = false;            // kWireLines
  bool radioRelay = false;          // kRadioRelayLines
  std::int64_t cableKm = 0;         // Lc
  std::int64_t radioRelayKm = 0;    // Lr
  std::int64_t digitalFromTch = 0;  // g: digital sections leaving a ТЧ point

  int present() const { return int{cable} + int{wireLine} + int{radioRelay}; }
};

LineGroups GatherLineSections(const Station* head) {
  LineGroups groups;
  ForEachLineSection(head, [&](const Station& s) {
    const std::int32_t line = s.lineEquipment;
    if (kCableLines.Contains(line)) {
      groups.cable = true;
      groups.cableKm += s.lengthKm;
    } else if (kWireLines.Contains(line)) {
      groups.wireLine = true;
    } else if (IsRadioRelay(line)) {
      groups.radioRelay = true;
      groups.radioRelayKm += s.lengthKm;
    } else if (line == kDigitalLine && IsTchPoint(s)) {
      ++groups.digitalFromTch;
    }
  });
  return groups;
}

void ExplainGroups(ClauseExplanation& e, const LineGroups& groups) {
  AddLineSectionFacts(e);
  std::string met;
  if (groups.cable) met += " кабельные (" + IntegerText(groups.cableKm) + " км)";
  if (groups.wireLine) met += " воздушные";
  if (groups.radioRelay) met += " радиорелейные (" + IntegerText(groups.radioRelayKm) + " км)";
  e.Fact("группы линейных систем:" + (met.empty() ? std::string(" нет аналоговых") : met));
}

// U from the clause 2.5 value as shown, and the contributions of clause 2.5
// scaled by the same factor.
void ExplainFromPsophometric(ClauseExplanation& e, const CalculationContext& context, float base) {
  const std::string shown = context.sheet.GetText(Cell::kPsophometricNoise);
  e.Choice("несколько групп линейных систем или воздушные: U = P·1,79, P — значение п. 2.5 = " +
           shown + "; U = " + Shown(base));
  e.contributionUnit = "пВтО";
  if (const ClauseExplanation* noise =
          context.trace != nullptr ? context.trace->Find(Clause::k2_5) : nullptr) {
    e.AddScaled(*noise, kUnweightedPerPsophometric, " ×1,79");
  }
}

}  // namespace

void CalculateUnweightedNoise(const Station* head, CalculationContext& context) {
  const LineGroups groups = GatherLineSections(head);
  Record(context, head, {Clause::k3_2});
  Record(context, [&](ClauseExplanation& e) { ExplainGroups(e, groups); });
  const auto fromPsophometric = [&context] {
    // The clause 2.5 value, read back as displayed.
    const float p = ParseShownNumber(context.sheet.GetText(Cell::kPsophometricNoise));
    return static_cast<float>(p * kUnweightedPerPsophometric);
  };

  float base = 0;  // U
  if (groups.present() >= 2 || (groups.present() == 1 && groups.wireLine)) {
    base = fromPsophometric();
    Record(context, [&](ClauseExplanation& e) { ExplainFromPsophometric(e, context, base); });
  } else if (groups.cable) {
    // 7.2 pWO per kilometre, rounded down over the whole length.
    base = static_cast<float>(groups.cableKm * 18000 / 2500);
    Record(context, [&](ClauseExplanation& e) {
      e.Choice("только кабельные системы: U = Lк·18000 / 2500, нацело = " +
               IntegerText(groups.cableKm) + "·18000 / 2500 = " + Shown(base));
    });
  } else if (groups.radioRelay) {
    // By length band: up to 320, 640, 1600, 2500, 5000, 10000 km, and above.
    const UnweightedNoiseTable& bands = kUnweightedNoiseTable;
    const NormTable& table = context.LoadNormTable(bands.path);
    base = context.ReadNumber(table, bands.LineForLength(groups.radioRelayKm), bands.field);
    Record(context, [&](ClauseExplanation& e) {
      e.Choice("только радиорелейные системы, " + IntegerText(groups.radioRelayKm) +
               " км: U по строке " + IntegerText(bands.LineForLength(groups.radioRelayKm)) +
               " таблицы = " + Shown(base));
    });
  }

  float digital = 0;  // D
  if (groups.digitalFromTch > 0 && groups.present() < 2) {
    const std::int64_t stretches = kDigitalStretchAllowance * groups.digitalFromTch;
    digital = static_cast<float>(static_cast<double>(stretches + kDigitalStretchAllowance) *
                                 kUnweightedPerPsophometric);
  }

  const std::string text = FormatDisplay(ToSingle(base + digital));
  Record(context, [&](ClauseExplanation& e) {
    if (digital != 0) {
      const std::string stretch = IntegerText(kDigitalStretchAllowance);
      e.Choice("цифровых участков от ТЧ-пунктов g = " + IntegerText(groups.digitalFromTch) +
               ": D = (" + stretch + "·g + " + stretch + ")·1,79 = (" + stretch + "·" +
               IntegerText(groups.digitalFromTch) + " + " + stretch + ")·1,79 = " + Shown(digital));
    }
    e.Formula({Cell::kUnweightedNoise},
              "U + D = " + Shown(base) + " + " + Shown(digital) + " = " + text,
              static_cast<double>(base + digital));
  });
  context.sheet.SetText(Cell::kUnweightedNoise, text);
}

}  // namespace tch
