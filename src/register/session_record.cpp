/*
 * Builds the session to store from a judged protocol, and separately brings dates to ISO form. The
 * protocol's lines are walked once, each becoming one stored value with its verdict word, while
 * the overall verdict comes from the protocol's own counts.
 */
#include "register/session_record.h"

#include <charconv>

#include "protocol/measurement_keys.h"
#include "text/integer_text.h"

namespace tch::reg {
namespace {

// Refuses signs and blanks, which a bare from_chars would partly let through. Callers pass two or
// four characters, so the number fits and the result of from_chars needs no check.
std::optional<int> Digits(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// `month` indexes the array and must be 1 to 12. The century rule makes 2000 a leap year but not
// 1900.
int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::string_view StoredVerdict(protocol::VerdictKind kind) {
  switch (kind) {
    case protocol::VerdictKind::kMet:
      return kValueMet;
    case protocol::VerdictKind::kFailed:
      return kValueFailed;
    case protocol::VerdictKind::kNoNorm:
      return kValueNoNorm;
    case protocol::VerdictKind::kUnreadable:
      return kValueUnreadable;
  }
  return kValueNoNorm;
}

NewSession SessionFromProtocol(const std::string& designation, const SessionDetails& details,
                               const protocol::Protocol& protocol, TableSetRecord tableSet,
                               const std::string& programVersion) {
  NewSession session;
  session.designation = designation;
  session.details = details;
  session.tableSet = std::move(tableSet);
  session.programVersion = programVersion;
  for (const protocol::ProtocolLine& line : protocol.lines) {
    const Cell cell = line.measurement.cell;
    SessionValue value;
    value.key = protocol::KeyText(cell);
    value.value = line.measurement.text;
    value.norm = line.norm;
    // A verdict without a margin leaves the value's margin as it was made.
    if (line.verdict.margin)
      value.margin = protocol::MarginText(cell, *line.verdict.margin, line.verdict.decimals);
    value.verdict = std::string(StoredVerdict(line.verdict.kind));
    session.values.push_back(std::move(value));
  }
  // One failure outweighs any number met: 9 met and 1 failed is a failed session. Both counts at
  // zero give kSessionNoNorm.
  session.verdict = std::string(protocol.failed > 0 ? kSessionFailed
                                : protocol.met > 0  ? kSessionMet
                                                    : kSessionNoNorm);
  return session;
}

std::optional<std::string> IsoDate(std::string_view text) {
  std::optional<int> year, month, day;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    year = Digits(text.substr(0, 4));
    month = Digits(text.substr(5, 2));
    day = Digits(text.substr(8, 2));
  } else if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
    day = Digits(text.substr(0, 2));
    month = Digits(text.substr(3, 2));
    year = Digits(text.substr(6, 4));
  }
  // The order matters: the month's range is tested before DaysInMonth uses it as an index.
  // "30.02.2024" gets this far and is refused, as that February has 29 days.
  if (!year || !month || !day || *year < 1900 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month))
    return std::nullopt;
  return ZeroFilledText(*year, 4) + "-" + ZeroFilledText(*month, 2) + "-" + ZeroFilledText(*day, 2);
}

}  // namespace tch::reg
