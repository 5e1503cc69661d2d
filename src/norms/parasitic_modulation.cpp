// Clause 3.6: protection from parasitic modulation products, by the kinds and
// total length of the line systems and the number of digital simple sections.

#include <cmath>
#include <cstdint>
#include <string>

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
    e.Choice(!secondGroup ? "второй группы нет — «51» и «51»"
             : lengthKm > kLongRouteKm
                 ? "вторая группа и " + IntegerText(lengthKm) + " км > 1500 км — «45» и «40»"
                 : "вторая группа и " + IntegerText(lengthKm) + " км ≤ 1500 км — «51» и «45»");
  });
  std::string first = "51";
  std::string second = "51";
  if (secondGroup) {
    if (lengthKm > kLongRouteKm) {
      first = "45";
      second = "40";
    } else {
      second = "45";
    }
  }
  if (digitalSections > 0) {
    const float v = static_cast<float>(
        51.0L - 10.0L * static_cast<long double>(std::log10(static_cast<double>(digitalSections))));
    const std::string term = "; " + FormatNormValue(v);
    Record(context, [&](ClauseExplanation& e) {
      e.Formula({Cell::kParasiticModulationFirst, Cell::kParasiticModulationSecond},
                "к обоим добавлено 51 − 10·lg k = 51 − 10·lg " + IntegerText(digitalSections) +
                    " = " + FormatNormValue(v),
                v);
    });
    first += term;
    second += term;
  }
  context.sheet.SetText(Cell::kParasiticModulationFirst, first);
  context.sheet.SetText(Cell::kParasiticModulationSecond, second);
}

}  // namespace tch
