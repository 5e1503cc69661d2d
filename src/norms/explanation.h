#pragma once

// How each figure was obtained. The calculators record what they do into an
// ExplanationTrace attached to their context (see Record in
// calculation_context.h); with none attached they record nothing. The
// explanation of a clause holds the route facts it used, the norm table fields
// it read, the formula of each cell with its numbers put in, the fixed texts
// and the choices that picked them, and for clauses 2.5 and 3.2 the
// contribution of every station and section to the sum.
//
// A route of a million stations is explained line by line: what a station or
// a section adds is held as a small record naming its place on the route (the
// trace keeps one copy of the route's stations), and its texts are made only
// when the explanation is printed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "norms/result_cells.h"
#include "route/station.h"

namespace tch {

// The stations of the explained route, copied once for every explanation of
// a run: a station is named by its place on the route, found from its
// address in the copy.
class ExplainedRoute {
 public:
  explicit ExplainedRoute(const Station* head);
  ExplainedRoute(const ExplainedRoute&) = delete;
  ExplainedRoute& operator=(const ExplainedRoute&) = delete;

  const Station* head() const { return stations_.empty() ? nullptr : stations_.data(); }
  std::size_t size() const { return stations_.size(); }
  // The place from 1 along the route of a station of this copy.
  std::int64_t PlaceOf(const Station& station) const {
    return static_cast<std::int64_t>(&station - stations_.data()) + 1;
  }
  const Station& At(std::int64_t place) const {
    return stations_[static_cast<std::size_t>(place - 1)];
  }
  // Whether the route at `head` holds the same stations.
  bool SameAs(const Station* head) const;

 private:
  std::vector<Station> stations_;
};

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

// One addition to a sum (clause 2.5) as printed: where it arose, what it is,
// pWOp.
struct Contribution {
  std::string place;  // "станция 2 (21154)" or "участок 1–2"
  std::string what;  // "аппаратура СИП-60, приём", "К-60, 100 км × 0,60 пВтОп/км"
  double value = 0;
  std::string term = {};  // as written in the formula: "100·0,60", "150"
};

// What an addition to the psophometric noise sum is for.
enum class NoiseAddition : std::uint8_t {
  kLineSection,          // the section's length × its line system's pWOp/km
  kFirstDigital,         // the first digital stretch of the route
  kDigitalStretch,       // a digital stretch up to the next ТЧ point
  kGroupEquipment,       // group equipment of a level for the section's line system
  kTransit,              // a transit at the level
  kRadioRelayEquipment,  // the radio-relay equipment at an end of its section
  kReceive,              // channel-forming equipment, receive side
  kTransmit,             // channel-forming equipment, transmit side
};

// One addition as recorded: its place on the route, what it is for and the
// figure added (per kilometre for a line section).
struct NoiseContribution {
  std::uint32_t place = 0;      // the station's, or of the station the section leaves
  float figure = 0;             // the allowance, or pWOp/km of a line section
  std::int32_t equipment = -1;  // line system or channel equipment named
  std::uint8_t level = 0;       // transit type of the group level
  NoiseAddition what = NoiseAddition::kLineSection;

  bool atSection() const {
    return what == NoiseAddition::kLineSection || what == NoiseAddition::kFirstDigital ||
           what == NoiseAddition::kDigitalStretch;
  }
};

// A station's or a section's part of a sum: the place as a key (the place
// twice, plus one for a section) and the sum of what it added.
struct PlaceTotal {
  std::uint64_t key = 0;
  double value = 0;
};

// A fact of the route: a text, or one line for every line section or for
// every simple section, made from the route when printed.
enum class FactKind : std::uint8_t { kText, kLineSections, kSimpleSections };
struct RouteFact {
  FactKind kind = FactKind::kText;
  std::string text = {};
};

// The explanation of one calculator's clauses (2.6 and 3.3 share one).
class ClauseExplanation {
 public:
  std::vector<Clause> clauses;
  // The stations the facts and contributions name; null when recorded
  // without a route.
  std::shared_ptr<const ExplainedRoute> route;
  std::vector<RouteFact> facts;  // the route facts used
  std::vector<FormulaStep> formulas;
  std::vector<std::string> choices;  // fixed texts and what picked them
  std::string contributionUnit = "пВтОп";

  // Recording.
  void Fact(std::string text) { facts.push_back({FactKind::kText, std::move(text)}); }
  void Choice(std::string text) { choices.push_back(std::move(text)); }
  void Formula(std::vector<Cell> forCells, std::string text,
               std::optional<double> value = std::nullopt) {
    formulas.push_back({std::move(forCells), std::move(text), value});
  }
  void Read(std::string_view path, long long line, long long field, std::string_view text,
            std::optional<float> value);
  void Add(const NoiseContribution& contribution);
  // The contributions of `other` (clause 2.5, recorded to its end), each
  // value times `factor` and its text followed by `whatSuffix`.
  void AddScaled(const ClauseExplanation& other, double factor, std::string whatSuffix);

  // The route facts, line by line.
  void ForEachFactLine(const std::function<void(const std::string&)>& line) const;
  std::vector<std::string> FactLines() const;

  // The fields read, in the order read.
  std::size_t readCount() const { return reads_.size(); }
  TableRead read(std::size_t index) const;
  std::vector<TableRead> Reads() const;

  // The contributions in the order added.
  std::size_t contributionCount() const { return contributions_.count; }
  bool hasContributions() const { return contributions_.count != 0; }
  Contribution contribution(std::size_t index) const;
  double ContributionValue(std::size_t index) const;
  // "100·0,60 + 320 + 160 + 150 + …": the terms in the order added.
  std::string ContributionTerms() const;

  bool Explains(Clause clause) const;
  // The sum of the contributions.
  double ContributionTotal() const;
  // The contributions summed by place, in the order the places first occur.
  std::vector<PlaceTotal> PlaceTotals() const;
  std::vector<Contribution> ContributionsByPlace() const;
  // "станция 2 (21154)" or "участок 1–2" of a PlaceTotal's key.
  std::string PlaceText(std::uint64_t key) const;

 private:
  struct ReadRecord {
    std::uint32_t path = 0;  // index into texts_
    std::uint32_t text = 0;
    long long line = 0;
    long long field = 0;
    float value = 0;
    bool numeric = false;
  };
  struct Contributions {
    std::shared_ptr<std::vector<NoiseContribution>> records;
    std::shared_ptr<const ExplainedRoute> route;
    std::size_t count = 0;
    double factor = 1;
    bool scaled = false;
    std::string whatSuffix;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };

  std::uint32_t TextIndex(std::string_view text);
  std::uint64_t PlaceKey(std::size_t index) const;

  std::vector<ReadRecord> reads_;
  std::vector<std::string> texts_;  // the paths and field texts read, each once
  std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> textIndex_;
  Contributions contributions_;
};

// The explanations of one calculation run, in the order the calculators ran.
class ExplanationTrace {
 public:
  // Starts the explanation of a calculator's clauses over the route at
  // `head` (none: an explanation that names no station); what is recorded
  // next goes into it. A clause explained earlier in the trace is explained
  // anew.
  ClauseExplanation& Open(std::initializer_list<Clause> clauses, const Station* head = nullptr);
  // The explanation being recorded, or null before the first Open.
  ClauseExplanation* current() { return explanations_.empty() ? nullptr : &explanations_.back(); }

  const ClauseExplanation* Find(Clause clause) const;
  const std::vector<ClauseExplanation>& explanations() const { return explanations_; }
  void Clear() {
    explanations_.clear();
    route_.reset();
  }

 private:
  std::vector<ClauseExplanation> explanations_;
  std::shared_ptr<const ExplainedRoute> route_;  // the copy every explanation shares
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

// The explanation for people, in Russian, line by line: ForEachExplanationLine
// hands each line over as it is made.
void ForEachExplanationLine(const ClauseExplanation& explanation,
                            const std::function<void(const std::string&)>& line);
std::vector<std::string> ExplanationLines(const ClauseExplanation& explanation);
// The short explanation of one cell (the tool tip): its formula with numbers,
// or else the choice that picked its text.
std::string CellExplanation(const ClauseExplanation& explanation, Cell cell);

}  // namespace tch
