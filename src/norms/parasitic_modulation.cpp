// Clause 3.6: protection from parasitic modulation products, by the kinds and
// total length of the line systems and the number of digital simple sections.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "norms/calculators.h"
#include "norms/route_facts.h"
#include "norms/simple_sections.h"
#include "tables/number_text.h"
#include "text/integer_text.h"

namespace tch {
namespace {

// For this clause the line systems -1 (none), 0 "К-5400" and 1 "К-3600" form
// the first group; 2..57 the second.
constexpr std::int32_t kFirstSecondGroup = 2;
constexpr std::int64_t kLongRouteKm = 1500;

// The two norms, dB, before the digital simple sections' term: by whether a
// line system of the second group is met and how long the route is.
struct NormPair {
  std::string_view first, second;
};
constexpr NormPair kFirstGroupOnly = {"51", "51"};
constexpr NormPair kSecondGroup = {"51", "45"};
constexpr NormPair kSecondGroupLong = {"45", "40"};  // over kLongRouteKm

// The term of the digital simple sections: kDigitalBase − 10·lg k.
constexpr std::int64_t kDigitalBase = 51;

}  // namespace

void CalculateParasiticModulation(const Station* head, CalculationContext& context) {
  std::int64_t lengthKm = 0;  // first and second group stations examined
  bool secondGroup = false;
  std::int64_t digitalSections = 0;
  // Walked by hand: a digital simple section is stepped over whole, so the
  // lengths of the stations inside it are not added.
  const Station* s = head;
  while (s != nullptr) {
    const std::int32_t line = s->lineEquipment;
    if (line < kFirstSecondGroup) {
      lengthKm += s->lengthKm;
    } else if (line < kDigitalLine) {
      lengthKm += s->lengthKm;
      secondGroup = true;
    } else if (line == kDigitalLine && (s == head || IsTchPoint(*s))) {
      // A digital simple section: pass over its inner stations and go on with
      // the ТЧ point that ends it.
      ++digitalSections;
      s = NextTchPoint(*s);
      continue;
    }
    s = s->next;
  }

  const bool longRoute = lengthKm > kLongRouteKm;
  const NormPair& pair = !secondGroup ? kFirstGroupOnly
                         : longRoute  ? kSecondGroupLong
                                      : kSecondGroup;
  Record(context, head, {Clause::k3_6});
  Record(context, [&](ClauseExplanation& e) {
    AddLineSectionFacts(e);
    e.Fact(std::string(secondGroup ? "встречены линейные системы второй группы (К-1920П … "
                                     "радиорелейные)"
                                   : "линейные системы только первой группы (нет, К-5400, "
                                     "К-3600) или цифровые") +
           "; длина их участков " + IntegerText(lengthKm) +
           " км (цифровые простые участки "
           "не считаются)");
    e.Fact("цифровых простых участков k = " + IntegerText(digitalSections));
    const std::string figures =
        "«" + std::string(pair.first) + "» и «" + std::string(pair.second) + "»";
    e.Choice(!secondGroup
                 ? "второй группы нет — " + figures
                 : "вторая группа и " + IntegerText(lengthKm) + " км " + (longRoute ? "> " : "≤ ") +
                       IntegerText(kLongRouteKm) + " км — " + figures);
  });
  std::string first(pair.first);
  std::string second(pair.second);
  if (digitalSections > 0) {
    const float v = static_cast<float>(
        static_cast<long double>(kDigitalBase) -
        10.0L * static_cast<long double>(std::log10(static_cast<double>(digitalSections))));
    const std::string term = "; " + FormatNormValue(v);
    Record(context, [&](ClauseExplanation& e) {
      e.Formula({Cell::kParasiticModulationFirst, Cell::kParasiticModulationSecond},
                "к обоим добавлено " + IntegerText(kDigitalBase) +
                    " − 10·lg k = " + IntegerText(kDigitalBase) + " − 10·lg " +
                    IntegerText(digitalSections) + " = " + FormatNormValue(v),
                v);
    });
    first += term;
    second += term;
  }
  context.sheet.SetText(Cell::kParasiticModulationFirst, first);
  context.sheet.SetText(Cell::kParasiticModulationSecond, second);
}

}  // namespace tch
