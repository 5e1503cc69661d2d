#pragma once

// Verdicts: each measured value against the norm of its cell as the norm
// sheet shows it, by the sense of limit of the clause in the catalogue.
//
// The norm is read from its displayed text as the decimal it shows, and the
// measured value as the decimal it is written as, both in double precision,
// so that the value is judged against the figure the engineer sees digit by
// digit (2,8100000001 fails a norm of 2,81). A norm text reads when it is a number in the
// display format ("7 152,84" with U+00A0, "0,82", "51", "-0,00"), a
// percentage ("1,5%"), a count of times ("ни разу", "3 раза"), or two such
// numbers ("51; 51,00", where the value must meet both); "-" and an empty
// cell are no norm; any other text ("3,14+-0,3") is not judged.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_cells.h"
#include "norms/result_sheet.h"
#include "protocol/measurements_file.h"

namespace tch::protocol {

enum class VerdictKind : std::uint8_t {
  kMet,         // "норма выполнена"
  kFailed,      // "норма не выполнена"
  kNoNorm,      // "нет нормы": "-" or not computed
  kUnreadable,  // "норма не прочитана": a norm text that does not read as a figure
};

struct Verdict {
  VerdictKind kind = VerdictKind::kNoNorm;
  // In the unit of the clause, positive when the norm is met: the norm minus
  // the value for a limit not to be exceeded and for a count of times, the
  // value minus the norm for a limit not to be fallen short of (the
  // protections). The value is the measured one, by its magnitude for 2.4,
  // 3.8 and 3.7. For a norm of two figures, the smaller of the two margins,
  // that to the figure that decides. Empty when there is no norm or it does
  // not read.
  std::optional<double> margin;
  // The figure of a two-figure norm that decides ("51,00"); empty otherwise.
  std::string deciding;
  // Decimals the margin is shown with: two, or as many as the measured
  // value was written with when more.
  int decimals = 2;
};

// Judges a measured value against the displayed norm text of its cell;
// `measuredText` (as written) sets the decimals of the margin.
Verdict Judge(Cell cell, std::string_view normText, double measured,
              std::string_view measuredText = {});

// "норма выполнена", "норма не выполнена", "нет нормы", "норма не прочитана".
std::string_view VerdictWords(VerdictKind kind);
// The verdict with its margin and deciding figure, for a protocol line:
// "норма не выполнена, запас -0,50 дБ (решает 51,00)".
std::string VerdictText(Cell cell, const Verdict& verdict);
// The margin as shown: "+0,71", "-1,00", "+3" for a count of times.
std::string MarginText(Cell cell, double margin, int decimals = 2);

// One line of the protocol: a measured cell, its norm text and verdict.
struct ProtocolLine {
  Measurement measurement;
  std::string norm;
  Verdict verdict;
};

// Every measured value judged, and the result cells not measured, in the
// order of the norm sheet (clause by clause as the tabs show them).
struct Protocol {
  std::vector<ProtocolLine> lines;
  std::vector<Cell> notMeasured;
  std::size_t met = 0;
  std::size_t failed = 0;
  std::size_t noNorm = 0;
  std::size_t unreadable = 0;

  std::size_t checked() const { return lines.size(); }
  // The channel meets its norms when no measured value fails.
  bool channelMeetsNorms() const { return failed == 0; }
};

Protocol BuildProtocol(const ResultSheet& sheet, const std::vector<Measurement>& measurements);

// "Проверено 19: норма выполнена 15, не выполнена 4, нет нормы 0; не
// измерено 36." (with the norms not read, when there are).
std::string SummaryText(const Protocol& protocol);

}  // namespace tch::protocol
