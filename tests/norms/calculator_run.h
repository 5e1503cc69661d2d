#pragma once

// Running one calculator over a test route, for the calculators that read no
// norm table.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "norms/calculators.h"
#include "norms/simple_sections.h"
#include "route/route.h"
#include "support/fixtures.h"

namespace tch::test {

using Calculator = void (*)(const Station*, CalculationContext&);

// Transit type "ПГ": a transit station that is not a ТЧ point.
constexpr int kGroupTransit = 1;

struct CalculatorRun {
  ResultSheet sheet;
  CellLog log;
};

// Runs `calculator` once over a route of `stations` on a fresh sheet over an
// empty data root; `prepare` may set cells before the run.
inline CalculatorRun RunCalculator(Calculator calculator, const std::vector<S>& stations,
                                   const std::function<void(ResultSheet&)>& prepare = {}) {
  TempDataDir data;
  Bench bench(data.root());
  if (prepare) prepare(bench.sheet);
  CellLog log;
  {
    CellRecorder recorder(bench.sheet);
    Route route;
    FillRoute(route, stations);
    calculator(route.head(), bench.context);
    log = std::move(recorder.log);
  }
  return {bench.sheet, log};
}

// One simple section of a chain: the transmit equipment where it starts and
// the receive equipment where it ends.
struct Section {
  int transmit = -1;
  int receive = -1;
};

// A route of ТЧ points only, simple section k running from station k to
// station k+1; every line section is "К-5400", 100 km.
inline std::vector<S> SectionChain(const std::vector<Section>& sections) {
  std::vector<S> stations(sections.size() + 1);
  for (std::size_t k = 0; k < sections.size(); ++k) {
    stations[k].transmit = sections[k].transmit;
    stations[k].line = 0;
    stations[k].length = 100;
    stations[k + 1].receive = sections[k].receive;
  }
  return stations;
}

// `count` copies of `section`.
inline std::vector<Section> Sections(std::size_t count, Section section) {
  return std::vector<Section>(count, section);
}

// The sections of `a` followed by those of `b`.
inline std::vector<Section> operator+(std::vector<Section> a, const std::vector<Section>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A route of `count` + 1 stations whose line sections all are `line`,
// `length` km each; the last station has none.
inline std::vector<S> LineChain(std::size_t count, int line, int length) {
  std::vector<S> stations(count + 1);
  for (std::size_t k = 0; k < count; ++k) {
    stations[k].line = line;
    stations[k].length = length;
  }
  return stations;
}

}  // namespace tch::test
