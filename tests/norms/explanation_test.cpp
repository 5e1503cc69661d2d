// The explanations the calculators record: hand-worked explanations of small
// routes over small tables, and over random routes the figures with and
// without a trace.

#include "norms/explanation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "norms/calculators.h"
#include "route/route.h"
#include "route/station_lists.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"
#include "tables/number_text.h"

namespace tch::test {
namespace {

// The routes of the hand-worked cases.
//   mixed:   MixedRoute (support/mixed_route.h): СИП-60, САЦО, СИП-60 sections,
//            "К-60", digital and "КУРС-4" line sections.
//   uniform: two СИП-60 sections over "К-60", 100 km each.
//   digital: one САЦО section over a digital line, 500 km.
std::map<std::string, std::vector<S>> Routes() {
  return {
      {"mixed", MixedRoute()},
      {"uniform",
       {{.transmit = kSip60, .line = 13, .length = 100},
        {.receive = kSip60, .transmit = kSip60, .line = 13, .length = 100},
        {.receive = kSip60}}},
      {"digital", {{.transmit = kSaco, .line = kDigitalLine, .length = 500}, {.receive = kSaco}}},
  };
}

struct Explained {
  ResultSheet sheet;
  ExplanationTrace trace;
};

// Runs the thirteen over a route with a trace attached, over the small
// tables of the mixed route and the uniform tables the other routes read.
Explained Explain(const std::vector<S>& stations) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  data.Write("DATA/A_CH_H/P1T4.TXT", TableLines(9, "0,7;") + "0,3;\r\n");
  data.Write("DATA/G_V_P/P1T8.TXT", TableLines(15, "1;2;") + "3;4;\r\n");
  data.Write("DATA/G_V_P/P1T10.TXT", TableLines(15, "5;") + "6;\r\n");
  Bench bench(data.root());
  Explained result;
  bench.context.trace = &result.trace;
  Route route;
  FillRoute(route, stations);
  RunNormCalculators(route.head(), bench.context);
  result.sheet = bench.sheet;
  return result;
}

const ClauseExplanation& Of(const Explained& run, Clause clause) {
  const ClauseExplanation* e = run.trace.Find(clause);
  if (e == nullptr) {
    ADD_FAILURE() << "no explanation of clause " << Info(clause).number;
    static const ClauseExplanation kNone;
    return kNone;
  }
  return *e;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The formula (with its numbers) that explains each cell, as worked by hand.
struct FormulaCase {
  std::string route;
  Cell cell;
  std::string formula;
};

TEST(Explanation, EveryCellHasTheHandWorkedFormulaOrChoice) {
  const std::vector<FormulaCase> cases = {
      // 2.4 mixed: c = 2 СИП-60 and 1 САЦО sections, m and d from p1t6 / p1t7.
      {"mixed", Cell::kResponseExcess300,
       "Σ c·m + 3·√(Σ c·d²) = 2·1,20 + 1·0,50 + 3·√(2·0,1600 + 1·0,0900) = 4,82"},
      {"mixed", Cell::kResponseDecrease,
       "текст таблицы data\\a_ch_h\\p1t2.txt, строка 9, поле 3: 1,6"},
      {"mixed", Cell::kDelayDecrease3400,
       "Σ c·m + 3·√(Σ c·d²) = 2·2,00 + 1·1,00 + 3·√(2·0,2500 + 1·0,0400) = 7,20"},
      {"mixed", Cell::kCrosstalkProtection, "55 − 10·lg 3 = 50,23"},
      {"mixed", Cell::kAccompanyingInterference,
       "10·lg(10^(0,1·(23 − lg d)) + 10⁻⁹·X), X = P − 320 − (160·d − 160) = 3" + kNbsp +
           "830,00 − 320 − (160·1 − 160) = 3" + kNbsp +
           "510,00 (P — значение п. 2.5, как показано): 10·lg(10^(0,1·(23 − lg 1)) + "
           "10⁻⁹·3" +
           kNbsp + "510,00) = 23,00"},
      {"mixed", Cell::kAmplitudeCharacteristic, "0,5·√a = 0,5·√2 = 0,71"},
      {"mixed", Cell::kParasiticModulationSecond,
       "к обоим добавлено 51 − 10·lg k = 51 − 10·lg 1 = 51,00"},
      {"mixed", Cell::kFrequencyShift, "√n = √3 = 1,73"},
      {"mixed", Cell::kTelegraphDistortionShare, "15·L / 12500, нацело = 15·1100 / 12500 = 1"},
      {"mixed", Cell::kPhaseJitter, "1,4·√n = 1,4·√5 = 3,13"},
      {"mixed", Cell::kPsophometricExceedance,
       "радиорелейный участок 5–6 (\"КУРС-4\") найден у станции 5 (21157) — «3 раза»"},
      {"mixed", Cell::kUnweightedNoise,
       "U + D = 6" + kNbsp + "855,70 + 0,00 = 6" + kNbsp + "855,70"},
      // Uniform: the texts of P1T2 / P1T8 at field 2, the number of sections.
      {"uniform", Cell::kResponseExcess1200,
       "текст таблицы DATA\\A_CH_H\\P1T2.TXT, строка 3, поле 2: 9"},
      {"uniform", Cell::kResponseDecrease,
       "текст таблицы DATA\\A_CH_H\\P1T2.TXT, строка 9, поле 2: 1,1"},
      {"uniform", Cell::kDelayDecrease600,
       "текст таблицы DATA\\G_V_P\\P1T8.TXT, строка 15, поле 2: 4"},
      {"uniform", Cell::kCrosstalkProtection, "48 − 10·lg 2 = 44,99"},
      {"uniform", Cell::kAmplitudeCharacteristic, "0,5·√a = 0,5·√2 = 0,71"},
      {"uniform", Cell::kUnweightedExceedance, "радиорелейных участков на трассе нет — «ни разу»"},
      // 2.5 over "К-60" (2 pWOp/km): both sections, СИП-60 at three stations
      // on both sides where chosen, ПГ 75 and ВГ 75 at both ends of each section.
      {"uniform", Cell::kPsophometricNoise,
       "Σ длина·пВтОп/км + надбавки = 100·2,00 + 100·2,00 + 150 + 75 + 75 + 75 + 75 + 150 + "
       "150 + 75 + 75 + 75 + 75 + 150 = 1" +
           kNbsp + "600,00"},
      // Digital: one САЦО section.
      {"digital", Cell::kResponseExcess300,
       "текст таблицы DATA\\A_CH_H\\P1T4.TXT, строка 0, поле 1: 0,7"},
      {"digital", Cell::kDelayExcess3400,
       "текст таблицы DATA\\G_V_P\\P1T10.TXT, строка 14, поле 1: 5"},
      {"digital", Cell::kPsophometricNoise, "Σ длина·пВтОп/км + надбавки = 320 + 160 = 480,00"},
      {"digital", Cell::kCrosstalkProtection, "один простой участок, цифровой или СИП-300: 55"},
      {"digital", Cell::kAccompanyingInterference,
       "все простые участки цифровые: 33 − 10·lg d = 33 − 10·lg 1 = 33,00"},
      {"digital", Cell::kAmplitudeCharacteristic,
       "ни один простой участок не кончается аналоговой аппаратурой — «3,14+-0,3»"},
      {"digital", Cell::kUnweightedNoise, "U + D = 0,00 + 572,80 = 572,80"},
  };
  std::map<std::string, Explained> runs;
  for (const auto& [name, stations] : Routes()) runs.emplace(name, Explain(stations));
  for (const FormulaCase& c : cases) {
    const Explained& run = runs.at(c.route);
    EXPECT_EQ(CellExplanation(Of(run, Info(c.cell).clause), c.cell), c.formula)
        << c.route << " " << ControlName(c.cell);
  }
}

TEST(Explanation, TablesReadAreListedWithLineFieldTextAndValue) {
  const Explained mixed = Explain(MixedRoute());
  // 2.4 mixed: per line the mean and deviation of equipment 0 (p1t6) then 2
  // (p1t7), nine lines, then the decrease from P1T2 (СИП-60 present).
  const std::vector<TableRead> reads = Of(mixed, Clause::k2_4).Reads();
  ASSERT_EQ(reads.size(), 9u * 4 + 1);
  const auto expectRead = [](const TableRead& read, const std::string& path, long long line,
                             long long field, const std::string& text, std::optional<float> value) {
    EXPECT_EQ(read.path, path);
    EXPECT_EQ(read.line, line);
    EXPECT_EQ(read.field, field);
    EXPECT_EQ(read.text, text);
    EXPECT_EQ(read.value, value);
  };
  expectRead(reads[0], "data\\a_ch_h\\p1t6.txt", 0, 1, "1,2", 1.2f);
  expectRead(reads[1], "data\\a_ch_h\\p1t6.txt", 0, 2, "0,4", 0.4f);
  expectRead(reads[2], "data\\a_ch_h\\p1t7.txt", 0, 1, "0,5", 0.5f);
  expectRead(reads[3], "data\\a_ch_h\\p1t7.txt", 0, 2, "0,3", 0.3f);
  expectRead(reads[35], "data\\a_ch_h\\p1t7.txt", 8, 2, "0,3", 0.3f);
  expectRead(reads[36], "data\\a_ch_h\\p1t2.txt", 9, 3, "1,6", std::nullopt);
  // 2.5: "К-60" twice on line 13 of the cable table, "КУРС-4" (40) on line
  // 14 of the radio-relay table.
  const std::vector<TableRead> noise = Of(mixed, Clause::k2_5).Reads();
  ASSERT_EQ(noise.size(), 3u);
  expectRead(noise[0], "DATA\\Psof_M_Shum\\P1T14.TXT", 13, 1, "2", 2.0f);
  expectRead(noise[1], "DATA\\Psof_M_Shum\\P1T14.TXT", 13, 1, "2", 2.0f);
  expectRead(noise[2], "DATA\\Psof_M_Shum\\P1T15a.TXT", 14, 1, "3", 3.0f);
  // Clauses that read no table list none.
  for (Clause clause : {Clause::k2_7, Clause::k2_9, Clause::k3_4, Clause::k3_6, Clause::k3_14})
    EXPECT_EQ(Of(mixed, clause).readCount(), 0u) << Info(clause).number;
}

// 3.6: the choice names the figures the two cells start with, on each side
// of the 1500 km limit and without the second group.
TEST(Explanation, TheChoiceOfClause36NamesTheFiguresItsCellsShow) {
  const struct {
    const char* name;
    std::vector<S> stations;
    std::string choice;
  } cases[] = {
      {"second group, short", Routes().at("uniform"),
       "вторая группа и 200 км ≤ 1500 км — «51» и «45»"},
      {"second group, long",
       {{.transmit = kSip60, .line = 13, .length = 800},
        {.receive = kSip60, .transmit = kSip60, .line = 13, .length = 800},
        {.receive = kSip60}},
       "вторая группа и 1600 км > 1500 км — «45» и «40»"},
      {"no second group", Routes().at("digital"), "второй группы нет — «51» и «51»"},
  };
  for (const auto& c : cases) {
    const Explained run = Explain(c.stations);
    EXPECT_EQ(Of(run, Clause::k3_6).choices, std::vector<std::string>{c.choice}) << c.name;
    const auto figure = [&](Cell cell) {
      const std::string text = run.sheet.GetText(cell);
      return "«" + text.substr(0, text.find(';')) + "»";
    };
    EXPECT_TRUE(c.choice.ends_with(figure(Cell::kParasiticModulationFirst) + " и " +
                                   figure(Cell::kParasiticModulationSecond)))
        << c.name << ": " << run.sheet.GetText(Cell::kParasiticModulationFirst);
  }
}

TEST(Explanation, RouteFactsCountsAndTheChoiceOfUniformOrMixed) {
  const Explained mixed = Explain(MixedRoute());
  const ClauseExplanation& response = Of(mixed, Clause::k2_4);
  EXPECT_TRUE(Has(response.FactLines(),
                  "простой участок 2: станция 3 (21155) → станция 5 (21157), передача САЦО, "
                  "приём САЦО, аппаратура участка САЦО, 400 км"));
  EXPECT_TRUE(Has(response.FactLines(),
                  "простых участков по аппаратуре участка: СИП-60 — 2; СИП-300, VKM-300/600, "
                  "СМК и АКП — 0; САЦО — 1; САЦК-1, САЦК-2 — 0"));
  ASSERT_EQ(response.choices.size(), 1u);
  EXPECT_TRUE(response.choices[0].starts_with(
      "трасса смешанная: первая станция передаёт на СИП-60, а станция 3 (21155) принимает на "
      "СИП-300, VKM-300/600, СМК и АКП"));
  EXPECT_TRUE(Has(Of(mixed, Clause::k2_5).FactLines(),
                  "участок 4–5: станция 4 (21156), транзит ПЦТ → станция 5 (21157), Цыфровые, "
                  "100 км"));
  // 3.6: the groups met and the length against 1500 km.
  EXPECT_EQ(Of(mixed, Clause::k3_6).choices,
            std::vector<std::string>{"вторая группа и 700 км ≤ 1500 км — «51» и «45»"});

  const Explained uniform = Explain(Routes().at("uniform"));
  EXPECT_EQ(Of(uniform, Clause::k3_8).choices,
            std::vector<std::string>{"трасса однородная: все ТЧ-пункты принимают и передают на "
                                     "СИП-60; тексты из таблицы этой аппаратуры, поле 2 (число "
                                     "простых участков)"});
  const Explained digital = Explain(Routes().at("digital"));
  EXPECT_EQ(Of(digital, Clause::k2_4).choices,
            std::vector<std::string>{"трасса однородная: один простой участок; таблица "
                                     "аппаратуры САЦО (меньшей из передачи первой и приёма "
                                     "последней станции), поле 1"});
}

TEST(Explanation, PsophometricContributionsByStationAndSection) {
  // Mixed route: 100·2 and 200·2 on "К-60", 320 + 160 for the digital
  // stretch from station 3, 400·3 on "КУРС-4"; station 1 adds СИП-60 150 and
  // ПГ 75 + ВГ 75 for "К-60".
  const Explained mixed = Explain(MixedRoute());
  const ClauseExplanation& noise = Of(mixed, Clause::k2_5);
  const std::vector<Contribution> byPlace = noise.ContributionsByPlace();
  std::map<std::string, double> value;
  for (const Contribution& c : byPlace) value[c.place] = c.value;
  EXPECT_EQ(value["участок 1–2"], 200);
  EXPECT_EQ(value["участок 2–3"], 400);
  EXPECT_EQ(value["участок 3–4"], 480);
  EXPECT_EQ(value["участок 5–6"], 1200);
  EXPECT_EQ(value["станция 1 (21153)"], 300);
  EXPECT_EQ(noise.ContributionTotal(), 3830);
  EXPECT_EQ(byPlace.front().place, "участок 1–2");
  EXPECT_EQ(noise.contribution(1).what, "К-60, 200 км × 2,00 пВтОп/км");
  // 3.2 from 2.5 on this route of two line groups: every contribution × 1,79.
  const ClauseExplanation& unweighted = Of(mixed, Clause::k3_2);
  ASSERT_EQ(unweighted.contributionCount(), noise.contributionCount());
  EXPECT_NEAR(unweighted.ContributionTotal(), 3830 * 1.79, 1e-9);
  EXPECT_EQ(unweighted.contributionUnit, "пВтО");
}

TEST(Explanation, TextRendering) {
  const Explained digital = Explain(Routes().at("digital"));
  const ClauseExplanation& noise = Of(digital, Clause::k2_5);
  EXPECT_EQ(ExplanationLines(noise),
            (std::vector<std::string>{
                "Трасса:",
                "  участок 1–2: станция 1 (21153), транзит ТЧ → станция 2 (21154), Цыфровые, "
                "500 км",
                "Расчёт:",
                "  Σ длина·пВтОп/км + надбавки = 320 + 160 = 480,00",
                "Слагаемые в порядке сложения, пВтОп:",
                "  участок 1–2, первый цифровой участок трассы: 320,00",
                "  участок 1–2, цифровой участок до ТЧ-пункта: 160,00",
                "Вклад станций и участков, пВтОп (доля суммы):",
                "  участок 1–2: 480,00 (100,0 %)",
            }));
}

// A clause explained again (the route computed anew) has the new
// explanation only.
TEST(Explanation, AClauseExplainedAnewHasOnlyItsNewExplanation) {
  ExplanationTrace trace;
  trace.Open({Clause::k2_5}).Formula({}, "old");
  trace.Open({Clause::k2_7}).Formula({}, "other");
  trace.Open({Clause::k2_5}).Formula({}, "new");
  ASSERT_NE(trace.Find(Clause::k2_5), nullptr);
  EXPECT_EQ(trace.Find(Clause::k2_5)->formulas.front().text, "new");
  EXPECT_EQ(trace.explanations().size(), 2u);
  EXPECT_EQ(trace.Find(Clause::k2_7)->formulas.front().text, "other");
}

// A formula over a row is labelled by its own row; a formula over no cell
// in particular is every cell's explanation.
TEST(Explanation, AFormulaIsLabelledByItsRowAndOneForAllExplainsEveryCell) {
  ClauseExplanation delay;
  delay.clauses = {Clause::k3_8};
  delay.Formula({Cell::kDelayExcess300, Cell::kDelayExcess3400}, "a");
  delay.Formula({Cell::kDelayDecrease300, Cell::kDelayDecrease3400}, "b");
  EXPECT_EQ(ExplanationLines(delay), (std::vector<std::string>{
                                         "Расчёт:",
                                         "  превышение, 300–3400 Гц: a",
                                         "  снижение, 300–3400 Гц: b",
                                     }));
  ClauseExplanation shared;
  shared.clauses = {Clause::k3_8};
  shared.Formula({}, "for every cell");
  shared.Choice("a choice");
  EXPECT_EQ(CellExplanation(shared, Cell::kDelayExcess600), "for every cell");
  EXPECT_EQ(CellExplanation(shared, Cell::kDelayDecrease3400), "for every cell");
}

// Dialog-valid routes: the first station a ТЧ point with transmit
// equipment, every ТЧ transit with both equipments, other transits with
// none, the last a ТЧ point with receive equipment only; every line section
// with a line system and a length 0..1000.
std::vector<S> RandomDialogRoute(std::mt19937& random) {
  const auto pick = [&](int first, int last) {
    return std::uniform_int_distribution<int>(first, last)(random);
  };
  std::vector<S> stations(static_cast<std::size_t>(pick(2, 12)));
  for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
    S& s = stations[i];
    s.transit = i == 0 ? 0 : pick(0, 9);
    if (s.transit == 0) {
      s.receive = i == 0 ? -1 : pick(0, 3);
      s.transmit = pick(0, 3);
    }
    s.line = pick(0, 2) == 0 ? kDigitalLine : pick(0, 58);
    s.length = pick(0, 1000);
  }
  stations.back() = {.transit = 0, .receive = pick(0, 3)};
  return stations;
}

TEST(Explanation, ATraceChangesNoFigureAndTheContributionsAddUpToTheTotal) {
  namespace fs = std::filesystem;
  std::mt19937 random(15);
  int full = 0;
  for (int round = 0; round < 400; ++round) {
    const std::vector<S> stations = RandomDialogRoute(random);
    std::vector<std::string> plain;
    std::vector<std::string> traced;
    std::string plainError;
    std::string tracedError;
    ExplanationTrace trace;
    for (bool attach : {false, true}) {
      Bench bench(fs::path(TCH_SOURCE_DIR));
      if (attach) bench.context.trace = &trace;
      Route route;
      FillRoute(route, stations);
      std::string& error = attach ? tracedError : plainError;
      try {
        RunNormCalculators(route.head(), bench.context);
      } catch (const std::exception& e) {
        error = e.what();
      }
      for (Cell cell : ResultCells())
        (attach ? traced : plain).push_back(bench.sheet.GetText(cell));
    }
    ASSERT_EQ(plain, traced) << "round " << round;
    ASSERT_EQ(plainError, tracedError) << "round " << round;
    if (!plainError.empty()) continue;
    ++full;
    const ClauseExplanation* noise = trace.Find(Clause::k2_5);
    ASSERT_NE(noise, nullptr);
    ASSERT_EQ(noise->formulas.size(), 1u);
    const double total = *noise->formulas[0].value;
    // Each addition rounds the running sum to single precision once.
    const double rounding = static_cast<double>(noise->contributionCount() + 1) * total * 0x1p-24;
    EXPECT_NEAR(noise->ContributionTotal(), total, rounding) << "round " << round;
    double byPlace = 0;
    for (const Contribution& c : noise->ContributionsByPlace()) byPlace += c.value;
    EXPECT_NEAR(byPlace, total, rounding) << "round " << round;
    EXPECT_EQ(FormatDisplay(static_cast<float>(total)),
              traced[static_cast<std::size_t>(Cell::kPsophometricNoise)]);
  }
  EXPECT_GT(full, 300);
}

}  // namespace
}  // namespace tch::test
