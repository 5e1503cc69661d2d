// Reading a route file: its code page, its lines, the fields of a station
// line and their values. The rules the stations must then follow are checked
// in route_check.cpp.
#include "route/route_file.h"

#include <array>
#include <cstdint>

#include "route/route_check.h"
#include "route/route_refusal.h"
#include "route/station_lists.h"
#include "text/blanks.h"
#include "text/code_page.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/lines.h"
#include "text/messages.h"
#include "text/quote.h"
#include "text/utf8.h"

namespace tch {
namespace {

using namespace route_file;

constexpr std::int32_t kMaxStationNumber = 99999;
constexpr std::int32_t kMaxLengthKm = 1000;

constexpr const char* const kStationKinds[] = {"Транзитная", "Оконечная"};

// The byte Windows-1251 has no character for.
constexpr char kCp1251Hole = '\x98';

std::string Shown(std::string_view text) { return QuotedForMessage(text); }

// Digits for a message, cut as a quoted text is.
std::string ShownDigits(std::string_view digits) {
  if (digits.size() <= kQuotedCharacters) return std::string(digits);
  return std::string(digits.substr(0, kQuotedCharacters)) + "…";
}

// Whether `text` is a non-empty run of decimal digits; its value (capped)
// goes to `value`.
bool ParseDigits(std::string_view text, std::int64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (value <= 1'000'000'000) value = value * 10 + (c - '0');
  }
  return true;
}

// The line (from 1) and the byte in it (from 1) of offset `at`.
std::pair<std::size_t, std::size_t> LineAndByte(std::string_view bytes, std::size_t at) {
  const std::size_t line = SplitLines(bytes.substr(0, at + 1)).size();
  const std::size_t lineStart = bytes.find_last_of("\r\n", at == 0 ? 0 : at - 1);
  const std::size_t byte =
      (lineStart == std::string_view::npos || at == 0) ? at + 1 : at - lineStart;
  return {line, byte};
}

std::string HexByte(char c) { return "0x" + HexDigits(static_cast<unsigned char>(c)); }

bool IsCommentOrBlank(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  return trimmed.empty() || trimmed.front() == '#';
}

// The lines before the first station when one of them is a comment; none
// when blank lines only stand there.
std::vector<std::string> LeadingComments(const std::vector<std::string_view>& lines) {
  std::vector<std::string> leading;
  bool comment = false;
  for (const std::string_view line : lines) {
    if (!IsCommentOrBlank(line)) break;
    comment = comment || !TrimBlanks(line).empty();
    leading.emplace_back(line);
  }
  if (!comment) leading.clear();
  return leading;
}

class Reader {
 public:
  explicit Reader(std::string_view fileName) : fileName_(fileName) {}

  std::vector<RouteFileStation> Parse(std::string_view bytes, ChannelDetails* details,
                                      std::vector<std::string>* leadingLines) const;

 private:
  std::string_view Decode(std::string_view bytes, std::size_t bomSize,
                          std::string& converted) const;
  RouteFileStation ParseLine(std::size_t line, std::string_view text) const;
  std::string_view Unquote(std::size_t line, std::size_t field, std::string_view text,
                           std::string& unquoted) const;
  std::int32_t ParseListField(std::size_t line, std::size_t field, std::string_view text,
                              std::span<const char* const> items, messages::StationList list) const;

  std::string fileName_;
};

// The text of the file as UTF-8. A file is UTF-8 when it is valid UTF-8, and
// Windows-1251 when it reads as sensible Windows-1251 text: no byte that code
// page lacks (0x98), and fewer characters that read as UTF-8 multi-byte
// sequences than bytes that break UTF-8 (Cyrillic text in Windows-1251 forms
// a valid UTF-8 sequence only by chance, «ТЧ» say). Anything else is UTF-8
// damaged somewhere, and the byte where the UTF-8 reading broke is named.
// `bytes` follow a byte-order mark of `bomSize` bytes on the first line. UTF-8
// is read where it lies; Windows-1251 text is converted into `converted`.
std::string_view Reader::Decode(std::string_view bytes, std::size_t bomSize,
                                std::string& converted) const {
  const auto lineAndByte = [&](std::size_t at) {
    auto place = LineAndByte(bytes, at);
    if (place.first == 1) place.second += bomSize;
    return place;
  };
  const std::size_t broken = FindUtf8Break(bytes);
  if (broken == std::string_view::npos) return bytes;
  const Utf8Census census = CountUtf8(bytes);
  const std::size_t hole = bytes.find(kCp1251Hole);
  if (hole == std::string_view::npos && census.multiByteCharacters < census.breakingBytes) {
    converted = Cp1251ToUtf8(bytes);
    return converted;
  }
  if (census.multiByteCharacters < census.breakingBytes) {
    const auto [line, byte] = lineAndByte(hole);
    Refuse(fileName_, line, messages::Cp1251Hole(byte));
  }
  const auto [line, byte] = lineAndByte(broken);
  Refuse(fileName_, line, messages::StrayUtf8Byte(byte, HexByte(bytes[broken])));
}

std::vector<RouteFileStation> Reader::Parse(std::string_view bytes, ChannelDetails* details,
                                            std::vector<std::string>* leadingLines) const {
  // A NUL byte means this is no text file; name the line it is on.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    Refuse(fileName_, LineAndByte(bytes, nul).first, std::string(messages::NulByte()));
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const std::size_t bomSize = bytes.starts_with(kBom) ? kBom.size() : 0;
  // The lines as views into the file's bytes (or their conversion): a long
  // route holds its text once.
  std::string converted;
  const std::vector<std::string_view> lines =
      LineViews(Decode(bytes.substr(bomSize), bomSize, converted));
  std::vector<RouteFileStation> stations;
  stations.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view trimmed = TrimBlanks(lines[i]);
    // The channel's details stand before the first station; a detail line
    // after it is a comment like any other.
    if (details != nullptr && stations.empty() && IsDetailLine(trimmed))
      ReadDetailLine(trimmed, *details);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    stations.push_back(ParseLine(i + 1, lines[i]));
  }
  CheckRouteStations(stations, lines.size(), fileName_);
  if (leadingLines != nullptr) *leadingLines = LeadingComments(lines);
  return stations;
}

// The field's text: as it stands, or without its quotes (in `unquoted`).
std::string_view Reader::Unquote(std::size_t line, std::size_t field, std::string_view text,
                                 std::string& out) const {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    if (text == "\"") Refuse(fileName_, line, field, messages::BrokenQuote(Shown(text)));
    return text;
  }
  const std::string_view inner = text.substr(1, text.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '"') {
      out += inner[i];
    } else if (i + 1 < inner.size() && inner[i + 1] == '"') {
      out += '"';
      ++i;
    } else {
      Refuse(fileName_, line, field, messages::BrokenQuoteInside(Shown(text)));
    }
  }
  return out;
}

RouteFileStation Reader::ParseLine(std::size_t line, std::string_view text) const {
  // The fields as views into the line; one past the last is kept to tell a
  // trailing ';' from a field too many, and the rest are only counted.
  std::array<std::string_view, kFieldCount + 1> pieces;
  std::size_t count = 0;
  for (std::size_t begin = 0;;) {
    const std::size_t semicolon = text.find(';', begin);
    if (count < pieces.size()) pieces[count] = TrimBlanks(text.substr(begin, semicolon - begin));
    ++count;
    if (semicolon == std::string_view::npos) break;
    begin = semicolon + 1;
  }
  // One trailing ';' ends the last field rather than opening another.
  if (count == kFieldCount + 1 && pieces[kFieldCount].empty()) --count;
  if (count < kFieldCount) {
    Refuse(fileName_, line, count, messages::FieldsMissing(count));
  }
  if (count > kFieldCount) {
    Refuse(fileName_, line,
           messages::ExtraRouteField(kFieldCount + 1) + ": " + messages::TooManyFields(count));
  }

  std::array<std::string, kFieldCount> unquoted;
  std::array<std::string_view, kFieldCount> fields;
  for (std::size_t f = 0; f < kFieldCount; ++f)
    fields[f] = Unquote(line, f, pieces[f], unquoted[f]);

  RouteFileStation station;
  station.line = line;
  StationEntry& entry = station.entry;

  std::int64_t value = 0;
  if (!ParseDigits(fields[kNumber], value) || value > kMaxStationNumber) {
    Refuse(fileName_, line, kNumber, messages::NotAStationNumber(Shown(fields[kNumber])));
  }
  entry.numberText = IntegerText(value);

  if (fields[kKind] == "0") {
    entry.isTerminal = false;
  } else if (fields[kKind] == "1") {
    entry.isTerminal = true;
  } else if (auto kind = FindListItem(kStationKinds, fields[kKind])) {
    entry.isTerminal = *kind == 1;
  } else {
    std::string what = messages::NotAStationKind(Shown(fields[kKind]));
    if (auto alike = FindLookAlikeListItem(kStationKinds, fields[kKind]))
      what += messages::KindLooksAlike(Shown(kStationKinds[*alike]));
    Refuse(fileName_, line, kKind, what);
  }

  using List = messages::StationList;
  entry.transitType =
      ParseListField(line, kTransit, fields[kTransit], kTransitTypeItems, List::kTransitType);
  entry.receiveEquipment = ParseListField(line, kReceive, fields[kReceive], kChannelEquipmentItems,
                                          List::kChannelEquipment);
  entry.transmitEquipment = ParseListField(line, kTransmit, fields[kTransmit],
                                           kChannelEquipmentItems, List::kChannelEquipment);
  entry.lineEquipment =
      ParseListField(line, kLine, fields[kLine], kLineEquipmentItems, List::kLineEquipment);

  if (!ParseDigits(fields[kLength], value) || value > kMaxLengthKm)
    Refuse(fileName_, line, kLength, messages::NotALength(Shown(fields[kLength])));
  entry.lengthKm = static_cast<std::int32_t>(value);
  return station;
}

std::int32_t Reader::ParseListField(std::size_t line, std::size_t field, std::string_view text,
                                    std::span<const char* const> items,
                                    messages::StationList list) const {
  if (text.empty() || text == "-1") return -1;
  std::int64_t index = 0;
  if (ParseDigits(text, index)) {
    if (index >= static_cast<std::int64_t>(items.size()))
      Refuse(fileName_, line, field,
             messages::IndexOutOfList(ShownDigits(text), list, items.size() - 1));
    return static_cast<std::int32_t>(index);
  }
  if (auto item = FindListItem(items, text)) return static_cast<std::int32_t>(*item);
  std::string what = messages::NotInList(Shown(text), list);
  if (auto alike = FindLookAlikeListItem(items, text))
    what += messages::ItemLooksAlike(*alike, Shown(items[*alike]));
  Refuse(fileName_, line, field, what);
}

}  // namespace

std::vector<RouteFileStation> ParseRouteFile(std::string_view bytes, std::string_view fileName,
                                             ChannelDetails* details,
                                             std::vector<std::string>* leadingLines) {
  ChannelDetails read;
  std::vector<std::string> leading;
  std::vector<RouteFileStation> stations = Reader(fileName).Parse(bytes, &read, &leading);
  if (details != nullptr) *details = std::move(read);
  if (leadingLines != nullptr) *leadingLines = std::move(leading);
  return stations;
}

void ReadRouteFile(std::string_view bytes, std::string_view fileName, Route& route,
                   ChannelDetails* details, std::vector<std::string>* leadingLines) {
  ChannelDetails read;
  std::vector<std::string> leading;
  AppendRouteStations(ParseRouteFile(bytes, fileName, &read, &leading), fileName, route);
  if (details != nullptr) *details = std::move(read);
  if (leadingLines != nullptr) *leadingLines = std::move(leading);
}

void AppendRouteStations(const std::vector<RouteFileStation>& stations, std::string_view fileName,
                         Route& route) {
  for (const RouteFileStation& station : stations) {
    try {
      route.AppendStation(station.entry);
    } catch (const Error& error) {
      // The number was checked when the file was read; should the conversion
      // still fail, the route is refused like any other.
      route.FreeRoute();
      Refuse(fileName, station.line, kNumber, error.what());
    }
  }
}

}  // namespace tch
