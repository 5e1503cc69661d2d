#include "protocol/verdict.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "protocol/measurement_keys.h"
#include "tables/number_text.h"
#include "text/blanks.h"
#include "text/integer_text.h"

namespace tch::protocol {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kNotOnce = "ни разу";

// One figure of a displayed norm: an optional minus, digit groups parted by
// U+00A0, a decimal comma and digits, and for a percentage a '%'. The value
// is the decimal the text shows, in double precision, so that a measured
// value is judged against the figure as shown, digit by digit; none when
// the text is no figure.
std::optional<double> ReadFigure(std::string_view text) {
  text = Trimmed(text, IsBlank);
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.ends_with('%')) text.remove_suffix(1);
  std::string decimal;
  std::string_view rest = text;
  bool digitLast = false;
  bool comma = false;
  while (!rest.empty()) {
    if (IsDigit(rest.front())) {
      decimal += rest.front();
      digitLast = true;
      rest.remove_prefix(1);
    } else if (digitLast && !comma && rest.starts_with(kNoBreakSpace) &&
               rest.size() > kNoBreakSpace.size() && IsDigit(rest[kNoBreakSpace.size()])) {
      rest.remove_prefix(kNoBreakSpace.size());
      digitLast = false;
    } else if (digitLast && !comma && rest.front() == ',' && rest.size() > 1 && IsDigit(rest[1])) {
      decimal += '.';
      rest.remove_prefix(1);
      comma = true;
      digitLast = false;
    } else {
      return std::nullopt;
    }
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
  if (decimal.empty() || ec != std::errc()) return std::nullopt;
  return negative ? -value : value;
}

// The count of a count-of-times norm: "ни разу" is 0, "3 раза" (or "1 раз",
// "5 раз") its number; none for any other text.
std::optional<double> ReadTimes(std::string_view text) {
  text = Trimmed(text, IsBlank);
  if (text == kNotOnce) return 0.0;
  for (std::string_view word : {" раза", " раз"}) {
    if (!text.ends_with(word)) continue;
    const std::string_view count = text.substr(0, text.size() - word.size());
    if (count.empty() || count.size() > 6 || !std::all_of(count.begin(), count.end(), IsDigit))
      return std::nullopt;
    int n = 0;
    std::from_chars(count.data(), count.data() + count.size(), n);
    return n;
  }
  return std::nullopt;
}

// Clauses whose measured value is a deviation judged by its magnitude: the
// frequency response (2.4), the group delay variation (3.8) and the
// frequency shift (3.7), where a value below the reference or a shift down
// is written with a minus.
bool JudgedByMagnitude(Clause clause) {
  return clause == Clause::k2_4 || clause == Clause::k3_8 || clause == Clause::k3_7;
}

int DecimalsOf(std::string_view text) {
  const std::size_t mark = text.find_first_of(",.");
  if (mark == std::string_view::npos) return 0;
  int n = 0;
  for (std::size_t i = mark + 1; i < text.size() && IsDigit(text[i]); ++i) ++n;
  return n;
}

}  // namespace

Verdict Judge(Cell cell, std::string_view normText, double measured,
              std::string_view measuredText) {
  const ClauseInfo& clause = Info(Info(cell).clause);
  Verdict verdict;
  verdict.decimals = std::max(2, DecimalsOf(measuredText));
  const std::string_view norm = Trimmed(normText, IsBlank);
  if (norm.empty() || norm == "-") return verdict;  // kNoNorm

  // The figures of the norm: one, or two parted by "; " (clause 3.6 with
  // digital simple sections).
  std::array<std::string_view, 2> texts{};
  std::size_t count = 0;
  if (const std::size_t semicolon = norm.find(';'); semicolon != std::string_view::npos) {
    texts = {Trimmed(norm.substr(0, semicolon), IsBlank),
             Trimmed(norm.substr(semicolon + 1), IsBlank)};
    count = 2;
  } else {
    texts[0] = norm;
    count = 1;
  }
  const double value = JudgedByMagnitude(clause.id) ? std::fabs(measured) : measured;
  std::optional<double> worst;
  std::size_t deciding = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<double> figure =
        clause.sense == LimitSense::kTimes ? ReadTimes(texts[i]) : ReadFigure(texts[i]);
    if (!figure) {
      verdict.kind = VerdictKind::kUnreadable;
      return verdict;
    }
    const double margin = clause.sense == LimitSense::kNotLess ? value - *figure : *figure - value;
    if (!worst || margin < *worst) {
      worst = margin;
      deciding = i;
    }
  }
  verdict.margin = worst;
  verdict.kind = *worst >= 0 ? VerdictKind::kMet : VerdictKind::kFailed;
  if (count == 2) verdict.deciding = std::string(texts[deciding]);
  return verdict;
}

std::string_view VerdictWords(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::kMet:
      return "норма выполнена";
    case VerdictKind::kFailed:
      return "норма не выполнена";
    case VerdictKind::kNoNorm:
      return "нет нормы";
    case VerdictKind::kUnreadable:
      break;
  }
  return "норма не прочитана";
}

std::string MarginText(Cell cell, double margin, int decimals) {
  // The magnitude, then its sign: a margin just below zero that rounds to
  // nothing still shows "-0,00", a failure.
  const double magnitude = std::fabs(margin);
  std::string text;
  if (Info(Info(cell).clause).sense == LimitSense::kTimes) {
    text = IntegerText(std::llround(magnitude));
  } else if (decimals <= 2) {
    text = FormatDisplay(static_cast<long double>(magnitude));
  } else {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, std::min(decimals, 9));
    text.assign(buffer.data(), result.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
  }
  if (margin < 0) return "-" + text;
  if (margin > 0) return "+" + text;
  return text;
}

std::string VerdictText(Cell cell, const Verdict& verdict) {
  std::string text(VerdictWords(verdict.kind));
  if (verdict.margin) {
    text += ", запас " + MarginText(cell, *verdict.margin, verdict.decimals);
    if (const std::string_view unit = Info(Info(cell).clause).unitText(); !unit.empty())
      text.append(" ").append(unit);
  }
  if (!verdict.deciding.empty()) text += " (решает " + verdict.deciding + ")";
  return text;
}

namespace {

// Adds the verdict of a cell's measured value, or the cell to those not
// measured.
void AddCell(Protocol& protocol, const ResultSheet& sheet, Cell cell, const Measurement* m) {
  if (m == nullptr) {
    protocol.notMeasured.push_back(cell);
    return;
  }
  const std::string& norm = sheet.GetText(cell);
  ProtocolLine line{*m, norm, Judge(cell, norm, m->value, m->text)};
  switch (line.verdict.kind) {
    case VerdictKind::kMet:
      ++protocol.met;
      break;
    case VerdictKind::kFailed:
      ++protocol.failed;
      break;
    case VerdictKind::kNoNorm:
      ++protocol.noNorm;
      break;
    case VerdictKind::kUnreadable:
      ++protocol.unreadable;
      break;
  }
  protocol.lines.push_back(std::move(line));
}

}  // namespace

Protocol BuildProtocol(const ResultSheet& sheet, const std::vector<Measurement>& measurements) {
  Protocol protocol;
  std::array<const Measurement*, kCellCount> byCell{};
  for (const Measurement& m : measurements) byCell[static_cast<std::size_t>(m.cell)] = &m;
  // The order of the norm sheet: clause by clause as the tabs show them.
  for (const ClauseInfo& clause : Clauses())
    for (Cell cell : clause.cells)
      if (!IsFixedCell(cell))
        AddCell(protocol, sheet, cell, byCell[static_cast<std::size_t>(cell)]);
  return protocol;
}

std::string SummaryText(const Protocol& protocol) {
  std::string text = "Проверено " + IntegerText(protocol.checked()) + ": норма выполнена " +
                     IntegerText(protocol.met) + ", не выполнена " + IntegerText(protocol.failed) +
                     ", нет нормы " + IntegerText(protocol.noNorm);
  if (protocol.unreadable > 0) text += ", норма не прочитана " + IntegerText(protocol.unreadable);
  text += "; не измерено " + IntegerText(protocol.notMeasured.size()) + ".";
  return text;
}

}  // namespace tch::protocol
