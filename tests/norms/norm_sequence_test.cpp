/*
 * Runs the whole chain of norm calculators over one mixed route, first with all its tables and
 * then with some missing. The calculators share one sheet and one message list, and an error in
 * one ends the chain, leaving what was already set.
 */
#include <gtest/gtest.h>

#include <string>

#include "norms/calculator_run.h"
#include "support/mixed_route.h"
#include "text/error.h"

namespace tch::test {
namespace {

const std::vector<S> kMixedRoute = MixedRoute();

TEST(NormSequence, ComputesEveryCellOfAMixedRouteInTheFixedOrder) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  Bench bench(data.root());
  // Has to be attached before the run, as it records cells while they are being set.
  CellRecorder recorder(bench.sheet);
  Route route;
  FillRoute(route, kMixedRoute);
  RunNormCalculators(route.head(), bench.context);

  const CellLog expected = MixedRouteCells();
  EXPECT_EQ(recorder.log, expected);
}

std::string RunUntilError(Bench& bench, const std::vector<S>& stations) {
  Route route;
  FillRoute(route, stations);
  try {
    RunNormCalculators(route.head(), bench.context);
  } catch (const Error& e) {
    return e.what();
  }
  // Returned when the chain completes, so a test that expects an error fails with a readable text.
  return "no error";
}

TEST(NormSequence, AMissingTableEndsTheRunInsideItsCalculator) {
  TempDataDir data;
  Bench bench(data.root());
  EXPECT_EQ(RunUntilError(bench, kMixedRoute), "List index out of bounds (0)");
  EXPECT_EQ(bench.messages, std::vector<std::string>{"Файл \"data\\a_ch_h\\p1t6.txt\" не найден!"});
  // The first table asked for is already missing, so not one cell has been set by then.
  for (Cell cell : ResultCells()) EXPECT_EQ(bench.sheet.GetText(cell), "") << ControlName(cell);
}

TEST(NormSequence, CellsSetBeforeTheErrorKeepTheirTextsAndLaterCalculatorsDoNotRun) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  std::filesystem::remove(data.root() / "DATA/Psof_M_Shum/P1T15a.TXT");
  Bench bench(data.root());
  bench.sheet.SetText(Cell::kUnweightedNoise, "earlier");
  EXPECT_EQ(RunUntilError(bench, kMixedRoute), "List index out of bounds (14)");
  EXPECT_EQ(bench.messages,
            std::vector<std::string>{"Файл \"DATA\\Psof_M_Shum\\P1T15a.TXT\" не найден!"});
  EXPECT_EQ(bench.sheet.GetText(Cell::kResponseExcess300), "4,82");
  EXPECT_EQ(bench.sheet.GetText(Cell::kDelayDecrease3400), "7,20");
  EXPECT_EQ(bench.sheet.GetText(Cell::kPsophometricNoise), "");
  EXPECT_EQ(bench.sheet.GetText(Cell::kPhaseJitter), "");
  // An empty cell could not tell "not run" from "cleared"; the earlier text can.
  EXPECT_EQ(bench.sheet.GetText(Cell::kUnweightedNoise), "earlier");
}

}  // namespace
}  // namespace tch::test
