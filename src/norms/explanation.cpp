/*
 * Keeps the record of how norm figures were obtained: table reads, noise contributions and facts,
 * each explanation covering the clauses it was opened for. ExplanationTrace::Open drops older
 * explanations of those clauses, starts a new one and gives it a shared copy of the route, into
 * which the contributions point by place. Values, place names and wording are worked out from
 * these compact records when a reader asks for them. The functions at the end turn numbers into
 * text.
 */
#include "norms/explanation.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "norms/psophometric_allowances.h"
#include "norms/route_facts.h"
#include "tables/number_text.h"

namespace tch {

ExplainedRoute::ExplainedRoute(const Station* head) {
  std::size_t count = 0;
  for (const Station* s = head; s != nullptr; s = s->next) ++count;
  // Places are held in 32 bits: far beyond any route that fits in memory.
  if (count > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("route too long to explain");
  stations_.reserve(count);
  for (const Station* s = head; s != nullptr; s = s->next) stations_.push_back(*s);
  // The copied `next` pointers still lead into the caller's list. They are aimed at the copies
  // once all are in place, when no push_back can move them any more.
  for (std::size_t i = 0; i < stations_.size(); ++i)
    stations_[i].next = i + 1 < stations_.size() ? &stations_[i + 1] : nullptr;
}

// Compares the stations' contents, not their addresses, so a route rebuilt with equal values
// counts as the same. The closing null check catches a caller's list that is longer than this
// copy.
bool ExplainedRoute::SameAs(const Station* head) const {
  const Station* s = head;
  for (const Station& ours : stations_) {
    if (s == nullptr || s->number != ours.number || s->isTerminal != ours.isTerminal ||
        s->transitType != ours.transitType || s->receiveEquipment != ours.receiveEquipment ||
        s->transmitEquipment != ours.transmitEquipment || s->lineEquipment != ours.lineEquipment ||
        s->lengthKm != ours.lengthKm)
      return false;
    s = s->next;
  }
  return s == nullptr;
}

bool ClauseExplanation::Explains(Clause clause) const {
  return std::find(clauses.begin(), clauses.end(), clause) != clauses.end();
}

// Stores each distinct text once and returns its index: a table path read a hundred times takes
// one entry in `texts_` and a hundred small numbers in the records.
std::uint32_t ClauseExplanation::TextIndex(std::string_view text) {
  if (const auto found = textIndex_.find(text); found != textIndex_.end()) return found->second;
  const auto index = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  textIndex_.emplace(texts_.back(), index);
  return index;
}

void ClauseExplanation::Read(std::string_view path, long long line, long long field,
                             std::string_view text, std::optional<float> value) {
  // A read without a number is stored as 0 with the last flag false, which keeps it apart from a
  // field whose number really is 0.
  reads_.push_back(
      {TextIndex(path), TextIndex(text), line, field, value.value_or(0), value.has_value()});
}

TableRead ClauseExplanation::read(std::size_t index) const {
  const ReadRecord& r = reads_[index];
  return {texts_[r.path], r.line, r.field, texts_[r.text],
          r.numeric ? std::optional<float>(r.value) : std::nullopt};
}

std::vector<TableRead> ClauseExplanation::Reads() const {
  std::vector<TableRead> reads;
  reads.reserve(reads_.size());
  for (std::size_t i = 0; i < reads_.size(); ++i) reads.push_back(read(i));
  return reads;
}

void ClauseExplanation::Add(const NoiseContribution& contribution) {
  // A scaled set shares its records with another explanation. Adding to it would change the
  // other's list, so a fresh list is started instead.
  if (!contributions_.records || contributions_.scaled) {
    contributions_ = {std::make_shared<std::vector<NoiseContribution>>(), route, 0, 1, false, {}};
  }
  contributions_.records->push_back(contribution);
  // A set taken by AddScaled keeps the count it copied, so records added here later do not appear
  // in it although the list is shared.
  contributions_.count = contributions_.records->size();
}

void ClauseExplanation::AddScaled(const ClauseExplanation& other, double factor,
                                  std::string whatSuffix) {
  // Replaces the contributions held so far. The records are shared, not copied, and the factor is
  // applied when a value is read.
  contributions_ = other.contributions_;
  contributions_.factor = factor;
  contributions_.scaled = true;
  contributions_.whatSuffix = std::move(whatSuffix);
}

double ClauseExplanation::ContributionValue(std::size_t index) const {
  const NoiseContribution& c = (*contributions_.records)[index];
  double value = c.figure;
  // A line section's figure is per kilometre: 2.5 over 100 km gives 250, and a scaling factor of
  // 0.5 makes that 125. Other figures are taken as they stand.
  if (c.what == NoiseAddition::kLineSection)
    value = static_cast<double>(contributions_.route->At(c.place).lengthKm) * c.figure;
  return contributions_.scaled ? value * contributions_.factor : value;
}

std::uint64_t ClauseExplanation::PlaceKey(std::size_t index) const {
  const NoiseContribution& c = (*contributions_.records)[index];
  // Station and section at one place get neighbouring keys: place 3 gives 6 for the station and 7
  // for the section. PlaceText undoes this by halving the key and testing whether it is odd.
  return 2 * std::uint64_t{c.place} + (c.atSection() ? 1 : 0);
}

std::string ClauseExplanation::PlaceText(std::uint64_t key) const {
  const auto place = static_cast<std::int64_t>(key / 2);
  if (key % 2 == 1) return SectionPlaceText(place);
  return StationPlaceText(place, contributions_.route->At(place).number);
}

Contribution ClauseExplanation::contribution(std::size_t index) const {
  const NoiseContribution& c = (*contributions_.records)[index];
  const Station& at = contributions_.route->At(c.place);
  Contribution shown{PlaceText(PlaceKey(index)), NoiseAdditionText(c, at),
                     ContributionValue(index)};
  if (contributions_.scaled) {
    shown.what += contributions_.whatSuffix;
  } else {
    // A scaled contribution gets no term, since the term would spell out the unscaled figure.
    shown.term = NoiseAdditionTerm(c, at);
  }
  return shown;
}

double ClauseExplanation::ContributionTotal() const {
  double total = 0;
  for (std::size_t i = 0; i < contributions_.count; ++i) total += ContributionValue(i);
  return total;
}

std::string ClauseExplanation::ContributionTerms() const {
  std::string terms;
  for (std::size_t i = 0; i < contributions_.count; ++i) {
    if (!terms.empty()) terms += " + ";
    if (contributions_.scaled) {
      terms += Figure(ContributionValue(i));
    } else {
      const NoiseContribution& c = (*contributions_.records)[i];
      terms += NoiseAdditionTerm(c, contributions_.route->At(c.place));
    }
  }
  return terms.empty() ? "0" : terms;
}

std::vector<PlaceTotal> ClauseExplanation::PlaceTotals() const {
  // Each place's row found from its key at once: a route of a million
  // stations has as many places.
  std::vector<PlaceTotal> totals;
  if (contributions_.count == 0) return totals;
  constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  // Two slots for each place from 0 to size(): a route of 3 stations gets 8, for keys 0 to 7. The
  // rows themselves come out in the order in which places first appear among the contributions.
  std::vector<std::uint32_t> rowOf(2 * (contributions_.route->size() + 1), kNone);
  for (std::size_t i = 0; i < contributions_.count; ++i) {
    const std::uint64_t key = PlaceKey(i);
    const double value = ContributionValue(i);
    std::uint32_t& row = rowOf[key];
    if (row == kNone) {
      row = static_cast<std::uint32_t>(totals.size());
      totals.push_back({key, value});
    } else {
      totals[row].value += value;
    }
  }
  return totals;
}

std::vector<Contribution> ClauseExplanation::ContributionsByPlace() const {
  std::vector<Contribution> byPlace;
  const std::vector<PlaceTotal> totals = PlaceTotals();
  byPlace.reserve(totals.size());
  for (const PlaceTotal& total : totals) byPlace.push_back({PlaceText(total.key), {}, total.value});
  return byPlace;
}

// Text facts are passed on as stored. The section facts hold just their kind, and their lines are
// made from the route at each call; without a route they give no lines.
void ClauseExplanation::ForEachFactLine(const std::function<void(const std::string&)>& line) const {
  for (const RouteFact& fact : facts) {
    switch (fact.kind) {
      case FactKind::kText:
        line(fact.text);
        break;
      case FactKind::kLineSections:
        if (route) ForEachLineSectionFact(*route, line);
        break;
      case FactKind::kSimpleSections:
        if (route) ForEachSimpleSectionFact(*route, line);
        break;
    }
  }
}

std::vector<std::string> ClauseExplanation::FactLines() const {
  std::vector<std::string> lines;
  ForEachFactLine([&](const std::string& text) { lines.push_back(text); });
  return lines;
}

ClauseExplanation& ExplanationTrace::Open(std::initializer_list<Clause> clauses,
                                          const Station* head) {
  // An explanation that shares even one clause is removed whole, so a repeated calculation
  // replaces its earlier record and Find does not meet the old one.
  std::erase_if(explanations_, [&](const ClauseExplanation& e) {
    return std::any_of(clauses.begin(), clauses.end(),
                       [&](Clause clause) { return e.Explains(clause); });
  });
  ClauseExplanation& opened = explanations_.emplace_back();
  opened.clauses.assign(clauses.begin(), clauses.end());
  if (head != nullptr) {
    // Calculators run over the same route share one copy. When the route has changed a new copy is
    // made, and earlier explanations keep the old one alive through their own pointers.
    if (!route_ || !route_->SameAs(head)) route_ = std::make_shared<const ExplainedRoute>(head);
    opened.route = route_;
  }
  return opened;
}

const ClauseExplanation* ExplanationTrace::Find(Clause clause) const {
  for (const ClauseExplanation& e : explanations_)
    if (e.Explains(clause)) return &e;
  return nullptr;
}

std::string Shown(long double value) { return FormatDisplay(value); }

std::string Decimals(double value, int decimals) {
  char buffer[64];
  // Writes the same digits in any locale, so the point is the one character to replace: 1.5 with
  // two decimals becomes "1,50". A number too long for the buffer gives "?".
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("?");
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string Term(double value) {
  char buffer[64];
  // Narrowed to float first, so the shortest digits that read back as that float are written: 0.1f
  // held in a double gives "0,1", not "0,10000000149".
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                       std::chars_format::fixed);
  if (ec != std::errc()) return "?";
  std::string text(buffer, end);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string Figure(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                       std::chars_format::fixed);
  if (ec != std::errc()) return "?";
  std::string text(buffer, end);
  std::size_t point = text.find('.');
  // Pads to at least two decimals and cuts none: 250 becomes "250,00", 2.5 becomes "2,50", and
  // 0.125 stays "0,125". A whole number comes without a point, so one is added first for the
  // padding to count from.
  if (point == std::string::npos) {
    point = text.size();
    text += '.';
  }
  while (text.size() - point - 1 < 2) text += '0';
  text[point] = ',';
  return text;
}

}  // namespace tch
