#pragma once

// How each figure was obtained. The calculators record what they do into an
// ExplanationTrace attached to their context (see Record in
// calculation_context.h); with none attached they record nothing. The
// explanation of a clause holds the route facts it used, the norm table fields
// it read, the formula of each cell with its numbers put in, the fixed texts
// and the choices that picked them, and for clauses 2.5 and 3.2 the
// contribution of every station and section to the sum.

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_cells.h"

namespace tch {

// One field of a norm table as a calculator read it.
struct TableRead {
  std::string path;  // catalogue path, as the calculator names it
  long long line = 0;
  long long field = 0;
  std::string text;            // the field's text, trimmed
  std::optional<float> value;  // the number taken from it, for a numeric read
};

// The formula of one or more cells with the numbers put in, and the exact
// value behind the shown text where there is one.
struct FormulaStep {
  std::vector<Cell> cells;
  std::string text;
  std::optional<double> value = std::nullopt;
};

// One addition to a sum (clause 2.5): where it arose, what it is, pWOp.
struct Contribution {
  std::string place;  // "станция 2 (21154)" or "участок 1–2"
  std::string what;  // "аппаратура СИП-60, приём", "К-60, 100 км × 0,60 пВтОп/км"
  double value = 0;
  std::string term = {};  // as written in the formula: "100·0,60", "150"
};

// The explanation of one calculator's clauses (2.6 and 3.3 share one).
struct ClauseExplanation {
  std::vector<Clause> clauses;
  std::vector<std::string> facts;  // the route facts used
  std::vector<TableRead> reads;    // in the order read
  std::vector<FormulaStep> formulas;
  std::vector<std::string> choices;  // fixed texts and what picked them
  std::vector<Contribution> contributions;
  std::string contributionUnit = "пВтОп";

  void Fact(std::string text) { facts.push_back(std::move(text)); }
  void Choice(std::string text) { choices.push_back(std::move(text)); }
  void Formula(std::vector<Cell> forCells, std::string text,
               std::optional<double> value = std::nullopt) {
    formulas.push_back({std::move(forCells), std::move(text), value});
  }
  void Add(std::string place, std::string what, double value, std::string term) {
    contributions.push_back({std::move(place), std::move(what), value, std::move(term)});
  }
  // "100·0,60 + 320 + 160 + 150 + …": the terms in the order added.
  std::string ContributionTerms() const;

  bool Explains(Clause clause) const;
  // The sum of the contributions.
  double ContributionTotal() const;
  // The contributions summed by place, in the order the places first occur.
  std::vector<Contribution> ContributionsByPlace() const;
};

// The explanations of one calculation run, in the order the calculators ran.
class ExplanationTrace {
 public:
  // Starts the explanation of a calculator's clauses; what is recorded next
  // goes into it. A clause explained earlier in the trace is explained anew.
  ClauseExplanation& Open(std::initializer_list<Clause> clauses);
  // The explanation being recorded, or null before the first Open.
  ClauseExplanation* current() { return explanations_.empty() ? nullptr : &explanations_.back(); }

  const ClauseExplanation* Find(Clause clause) const;
  const std::vector<ClauseExplanation>& explanations() const { return explanations_; }
  void Clear() { explanations_.clear(); }

 private:
  std::vector<ClauseExplanation> explanations_;
};

// Number texts of explanations, with the decimal comma whatever the locale:
// the display format, and a fixed number of decimals (no grouping).
std::string Shown(long double value);
std::string Decimals(double value, int decimals);
// A figure read from a table or put into a formula: as short as it stands
// exactly in single precision, with at least two decimals ("0,50", "0,125").
std::string Figure(double value);
// A term of a sum as short as it stands exactly ("320", "0,5").
std::string Term(double value);

// The explanation for people, in Russian, line by line.
std::vector<std::string> ExplanationLines(const ClauseExplanation& explanation);
// The short explanation of one cell (the tool tip): its formula with numbers,
// or else the choice that picked its text.
std::string CellExplanation(const ClauseExplanation& explanation, Cell cell);
// The explanation as JSON: English keys, the cells it explains by control
// name, exact values beside the shown texts.
nlohmann::ordered_json ExplanationJson(const ClauseExplanation& explanation);
// {"2.4": {...}, ...} keyed by clause number, in the order of the catalogue.
nlohmann::ordered_json ExplanationsJson(const ExplanationTrace& trace);

}  // namespace tch
