/*
 * Turns a finished protocol::Protocol into padded text for reading or into ordered JSON; verdicts,
 * counts and the channel's outcome are taken from it as they stand. Both forms get their keys,
 * margins and verdict words from the same protocol functions, so they agree on them. AddVerdicts
 * builds the two JSON objects and splices them into an existing report. Nothing is kept between
 * calls.
 */
#include "report/protocol_report.h"

#include <algorithm>
#include <array>

#include "protocol/measurement_keys.h"
#include "text/utf8.h"

namespace tch::report {
namespace {

constexpr std::size_t kWidth = 80;

// Counts display columns, not bytes, since a Cyrillic letter takes two bytes in UTF-8. Text
// already at or over `width` comes back whole; the comparison also keeps the unsigned subtraction
// from wrapping round.
std::string Pad(std::string_view text, std::size_t width) {
  const std::size_t w = DisplayWidth(text);
  return std::string(text) + std::string(w < width ? width - w : 0, ' ');
}

// Trims trailing blanks, so callers may pad cells freely.
void AppendLine(std::string& out, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

// Empty when the verdict has no margin. The unit is added here only; the JSON margin goes without
// it.
std::string MarginWithUnit(const protocol::ProtocolLine& line) {
  const Cell cell = line.measurement.cell;
  if (!line.verdict.margin) return {};
  std::string text = protocol::MarginText(cell, *line.verdict.margin, line.verdict.decimals);
  if (const std::string_view unit = Info(Info(cell).clause).unitText(); !unit.empty())
    text += " " + std::string(unit);
  return text;
}

std::string VerdictColumn(const protocol::ProtocolLine& line) {
  std::string text(protocol::VerdictWords(line.verdict.kind));
  if (!line.verdict.deciding.empty()) text += " (решает " + line.verdict.deciding + ")";
  return text;
}

// Keys joined by ", " and wrapped into lines of kWidth columns under `lead`.
void WrappedList(std::string& out, std::string lead, const std::vector<Cell>& cells) {
  std::string line = std::move(lead);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The comma or full stop belongs to the item, so it is counted in the width and can't start a
    // line.
    const std::string item = protocol::KeyText(cells[i]) + (i + 1 < cells.size() ? "," : ".");
    // The 1 is the joining space: after a 12-column lead, a 67-column item still fits (80), a
    // 68-column one wraps.
    if (DisplayWidth(line) + 1 + DisplayWidth(item) > kWidth) {
      AppendLine(out, line);
      line = "  ";
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
    line += item;
  }
  AppendLine(out, line);
}

}  // namespace

std::string ProtocolTextReport(const protocol::Protocol& protocol) {
  std::string out;
  const std::string_view title = "Протокол измерений";
  AppendLine(out, std::string(title));
  AppendLine(out, std::string(DisplayWidth(title), '-'));
  out += '\n';

  if (!protocol.lines.empty()) {
    using Columns = std::array<std::string, 5>;
    // The header is row 0, so it is measured and padded like the values.
    std::vector<Columns> rows{{"Пункт", "Измерено", "Норма", "Запас", "Вывод"}};
    for (const protocol::ProtocolLine& line : protocol.lines) {
      rows.push_back({protocol::KeyText(line.measurement.cell), line.measurement.text,
                      line.norm.empty() ? std::string("(не рассчитана)") : line.norm,
                      MarginWithUnit(line), VerdictColumn(line)});
    }
    std::array<std::size_t, 5> widths{};
    for (const Columns& row : rows)
      for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = std::max(widths[i], DisplayWidth(row[i]));
    for (const Columns& row : rows) {
      std::string text = "  ";
      // If the widest key has 7 columns, the first column takes 9. The last gets width 0, which
      // leaves it unpadded.
      for (std::size_t i = 0; i < row.size(); ++i)
        text += Pad(row[i], i + 1 < row.size() ? widths[i] + 2 : 0);
      AppendLine(out, text);
    }
    out += '\n';
  }

  AppendLine(out, protocol::SummaryText(protocol));
  if (!protocol.notMeasured.empty()) WrappedList(out, "Не измерены:", protocol.notMeasured);
  AppendLine(out, protocol.channelMeetsNorms()
                      ? "Измеренные значения нормам соответствуют."
                      : "Канал нормам не соответствует: есть значения, не выполняющие норму.");
  out += '\n';
  return out;
}

nlohmann::ordered_json VerdictsJson(const protocol::Protocol& protocol) {
  nlohmann::ordered_json verdicts = nlohmann::ordered_json::object();
  for (const protocol::ProtocolLine& line : protocol.lines) {
    const Cell cell = line.measurement.cell;
    // A repeated cell would overwrite its earlier entry, as the control name is the key.
    nlohmann::ordered_json& entry = verdicts[std::string(ControlName(cell))];
    entry["key"] = protocol::KeyText(cell);
    entry["value"] = line.measurement.text;
    entry["norm"] = line.norm;
    // A missing margin becomes null, while a missing norm stays an empty string.
    entry["margin"] = line.verdict.margin ? nlohmann::ordered_json(protocol::MarginText(
                                                cell, *line.verdict.margin, line.verdict.decimals))
                                          : nullptr;
    entry["verdict"] = std::string(protocol::VerdictWords(line.verdict.kind));
    entry["deciding"] =
        line.verdict.deciding.empty() ? nullptr : nlohmann::ordered_json(line.verdict.deciding);
  }
  return verdicts;
}

nlohmann::ordered_json VerdictSummaryJson(const protocol::Protocol& protocol) {
  nlohmann::ordered_json summary;
  summary["checked"] = protocol.checked();
  summary["met"] = protocol.met;
  summary["failed"] = protocol.failed;
  summary["no_norm"] = protocol.noNorm;
  summary["unreadable"] = protocol.unreadable;
  // Set to an array first, so that an empty list prints as [] and not null. The reference points
  // into the summary's storage, which adding a key may move, so the list is filled before the next
  // key.
  nlohmann::ordered_json& notMeasured = summary["not_measured"] = nlohmann::ordered_json::array();
  for (Cell cell : protocol.notMeasured) notMeasured.push_back(protocol::KeyText(cell));
  summary["channel_meets_norms"] = protocol.channelMeetsNorms();
  return summary;
}

void AddVerdicts(nlohmann::ordered_json& report, const protocol::Protocol& protocol) {
  // ordered_json appends new keys at the end, so the object is rebuilt to place them after
  // "cells". Without that key, no verdicts are added.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (auto& [key, value] : report.items()) {
    out[key] = std::move(value);
    if (key == "cells") {
      out["verdicts"] = VerdictsJson(protocol);
      out["verdict_summary"] = VerdictSummaryJson(protocol);
    }
  }
  report = std::move(out);
}

}  // namespace tch::report
