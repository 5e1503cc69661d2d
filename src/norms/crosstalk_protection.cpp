// Clause 2.7: protection against intelligible crosstalk between the two
// directions of transmission, by the simple sections' section equipment.

#include <cmath>
#include <cstdint>
#include <string>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/route_facts.h"
#include "norms/simple_sections.h"
#include "tables/number_text.h"
#include "text/integer_text.h"

namespace tch {
namespace {

// constant - 10·lg(count), the logarithm of the whole count taken in double
// and the difference rounded to single precision.
float DecibelsLessCount(double constant, std::int64_t count) {
  return static_cast<float>(constant - 10.0 * std::log10(static_cast<double>(count)));
}

// Norm of the equipment-0 sections alone: 48 - 10·lg n0, but 44 from four on.
float Sip60Norm(std::int64_t n0) { return n0 < 4 ? DecibelsLessCount(48.0, n0) : 44.0f; }

// "60 − 10·lg 3 = 55,23"
std::string LessCountText(int constant, std::int64_t count, float value) {
  return IntegerText(constant) + " − 10·lg " + IntegerText(count) + " = " + Shown(value);
}

void Explain(CalculationContext& context, std::string formula) {
  Record(context, [&](ClauseExplanation& e) {
    e.Formula({Cell::kCrosstalkProtection}, std::move(formula));
  });
}

float CrosstalkNorm(CalculationContext& context, const EquipmentCounts& counts,
                    std::int64_t stations) {
  const std::int64_t n0 = counts[kSip60];
  const std::int64_t n1 = counts[kSip300];
  const std::int64_t a = counts.analog();
  const std::int64_t d = counts.digital();
  const std::int64_t t = counts.total();
  if (t == 1) {
    if (a < d || n1 == 1) {
      if (context.trace) Explain(context, "один простой участок, цифровой или СИП-300: 55");
      return 55.0f;
    }
    // At most ten stations between the two terminal stations.
    const float one = stations - 2 < 11 ? 50.0f : 48.0f;
    if (context.trace)
      Explain(context, "один простой участок СИП-60, станций между оконечными " +
                           IntegerText(stations - 2) + (one == 50.0f ? " ≤ 10" : " > 10") + ": " +
                           Shown(one));
    return one;
  }
  float value = 0.0f;
  if (a == 0) value = DecibelsLessCount(60.0, d);
  if (a == 0 && context.trace) Explain(context, LessCountText(60, d, value));
  if (d == 0) {
    if (n0 == 0) value = DecibelsLessCount(55.0, n1);
    if (n0 == 0 && context.trace) Explain(context, LessCountText(55, n1, value));
    if (n1 == 0) value = Sip60Norm(n0);
    if (n1 == 0 && context.trace)
      Explain(context, n0 < 4 ? LessCountText(48, n0, value) : "СИП-60 на 4 и более участках: 44");
    if (n0 > 0 && n1 > 0) {
      const float a1 = DecibelsLessCount(55.0, n1);
      const float a0 = Sip60Norm(n0);
      // Power sum of the two norms.
      const double sum = std::pow(10.0, -0.1 * static_cast<double>(a1)) +
                         std::pow(10.0, -0.1 * static_cast<double>(a0));
      value = static_cast<float>(-10.0 * std::log10(sum));
      if (context.trace)
        Explain(context, "−10·lg(10^(−0,1·A₁) + 10^(−0,1·A₀)), A₁ = " + LessCountText(55, n1, a1) +
                             ", A₀ = " + Shown(a0) + ": −10·lg(10^(−0,1·" + Shown(a1) +
                             ") + 10^(−0,1·" + Shown(a0) + ")) = " + Shown(value));
    }
  }
  if (a > 0 && d > 0) {
    value = DecibelsLessCount(55.0, t);
    if (context.trace)
      Explain(context, LessCountText(55, t, value) + (value < 44.0f ? ", но не менее 44" : ""));
    if (value < 44.0f) value = 44.0f;
  }
  return value;
}

}  // namespace

void CalculateCrosstalkProtection(const Station* head, CalculationContext& context) {
  const EquipmentCounts counts = CountBySectionEquipment(head);
  const std::int64_t stations = CountStations(head);
  Record(context, head, {Clause::k2_7});
  Record(context, [&](ClauseExplanation& e) {
    AddSimpleSectionFacts(e);
    AddCountsFact(e, "простых участков по аппаратуре участка", counts);
    e.Fact("станций на трассе: " + IntegerText(stations));
    if (counts.total() == 0) e.Choice("ни у одного простого участка не выбрана аппаратура — «-»");
  });
  // No counted simple section (equipment left unchosen on one side of each):
  // there is no norm to show.
  const std::string text = counts.total() == 0
                               ? std::string("-")
                               : FormatDisplay(CrosstalkNorm(context, counts, stations));
  context.sheet.SetText(Cell::kCrosstalkProtection, text);
}

}  // namespace tch
