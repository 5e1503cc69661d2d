// Writing a route file that the route file reader takes back unchanged.
#include "route/route_file_writer.h"

#include <algorithm>
#include <cstdint>

#include "io/output_file.h"
#include "route/route_check.h"
#include "route/route_file.h"
#include "route/route_refusal.h"
#include "route/station_lists.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/messages.h"
#include "text/quote.h"

namespace tch {
namespace {

using namespace route_file;

// Both limits match those in route_file.cpp; a higher one here would let a file be written that
// the reader refuses.
constexpr std::int32_t kMaxStationNumber = 99999;
constexpr std::int32_t kMaxLengthKm = 1000;

// A field as a spreadsheet writes it: quoted, with doubled quotes inside,
// when it holds a quote or a semicolon.
std::string Field(std::string_view text) {
  // For example, a"b becomes "a""b", which the reader's Unquote turns back.
  if (text.find_first_of("\";") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Nothing chosen gives an empty field, which the reader takes as -1. The upper bound is not tested
// here, so CheckRouteEntries must have run.
std::string Item(std::int32_t index, std::span<const char* const> items) {
  if (index < 0) return {};
  return Field(items[static_cast<std::size_t>(index)]);
}

void CheckListIndex(std::string_view name, std::size_t line, std::size_t field, std::int32_t index,
                    std::size_t count, messages::StationList list) {
  if (index < -1 || index >= static_cast<std::int32_t>(count))
    Refuse(name, line, field, messages::IndexOutOfList(IntegerText(index), list, count - 1));
}

// A leading line as the reader skips it: blank, or a comment.
std::string CommentLine(std::string_view line) {
  std::string text(line);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos || text[first] == '#') return text;
  return "# " + text;
}

// The lines before the first station: the details, then the file's own
// lines (their detail lines when the details are empty) or the header.
std::string HeadLines(const ChannelDetails& details, std::span<const std::string> leadingLines) {
  std::string text = DetailLines(details);
  if (leadingLines.empty()) return text + std::string(kRouteFileHeader) + '\n';
  for (const std::string& line : leadingLines)
    if (details.empty() || !IsDetailLine(line)) text += CommentLine(line) + '\n';
  return text;
}

std::size_t LineCount(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

void CheckRouteEntries(std::span<const StationEntry> stations, std::string_view name,
                       std::size_t firstLine) {
  std::vector<RouteFileStation> lines;
  lines.reserve(stations.size());
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const StationEntry& e = stations[i];
    const std::size_t line = firstLine + i;
    std::int32_t number = -1;
    try {
      number = ParseStationNumber(e.numberText);
    } catch (const Error&) {
    }
    if (number < 0 || number > kMaxStationNumber) {
      Refuse(name, line, kNumber, messages::NotAStationNumber(QuotedForMessage(e.numberText)));
    }
    using List = messages::StationList;
    CheckListIndex(name, line, kTransit, e.transitType, kTransitTypeCount, List::kTransitType);
    CheckListIndex(name, line, kReceive, e.receiveEquipment, kChannelEquipmentCount,
                   List::kChannelEquipment);
    CheckListIndex(name, line, kTransmit, e.transmitEquipment, kChannelEquipmentCount,
                   List::kChannelEquipment);
    CheckListIndex(name, line, kLine, e.lineEquipment, kLineEquipmentCount, List::kLineEquipment);
    if (e.lengthKm < 0 || e.lengthKm > kMaxLengthKm)
      Refuse(name, line, kLength, messages::NotALength(IntegerText(e.lengthKm)));
    lines.push_back({e, line});
  }
  CheckRouteStations(lines, firstLine + stations.size() - 1, name);
}

std::string WriteRouteFile(std::span<const StationEntry> stations, const ChannelDetails& details,
                           std::span<const std::string> leadingLines) {
  std::string text = HeadLines(details, leadingLines);
  // The first station follows the lines before it.
  CheckRouteEntries(stations, "route", LineCount(text) + 1);
  for (const StationEntry& e : stations) {
    text += IntegerText(ParseStationNumber(e.numberText));
    text += ';';
    text += e.isTerminal ? "Оконечная" : "Транзитная";
    text += ';' + Item(e.transitType, kTransitTypeItems);
    text += ';' + Item(e.receiveEquipment, kChannelEquipmentItems);
    text += ';' + Item(e.transmitEquipment, kChannelEquipmentItems);
    text += ';' + Item(e.lineEquipment, kLineEquipmentItems);
    text += ';' + IntegerText(e.lengthKm);
    text += '\n';
  }
  return text;
}

void SaveRouteFile(const std::filesystem::path& path, std::span<const StationEntry> stations,
                   const ChannelDetails& details, std::span<const std::string> leadingLines) {
  // Refused by the name of the file it was to be saved as, by the line the
  // station goes on.
  CheckRouteEntries(stations, path.string(), LineCount(HeadLines(details, leadingLines)) + 1);
  io::WriteFile(path, WriteRouteFile(stations, details, leadingLines));
}

}  // namespace tch
