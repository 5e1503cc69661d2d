// Reading a route file: its code page, its lines, the fields of a station
// line and their values. The rules the stations must then follow are checked
// in route_check.cpp.
#include "route/route_file.h"

#include <array>
#include <cstdint>

#include "route/route_check.h"
#include "route/route_refusal.h"
#include "route/station_lists.h"
#include "text/code_page.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/lines.h"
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

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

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

class Reader {
 public:
  explicit Reader(std::string_view fileName) : fileName_(fileName) {}

  std::vector<RouteFileStation> Parse(std::string_view bytes) const;

 private:
  std::string Decode(std::string_view bytes, std::size_t bomSize) const;
  RouteFileStation ParseLine(std::size_t line, std::string_view text) const;
  std::string Unquote(std::size_t line, std::size_t field, std::string_view text) const;
  std::int32_t ParseListField(std::size_t line, std::size_t field, const std::string& text,
                              std::span<const char* const> items, const char* listName) const;

  std::string fileName_;
};

// The text of the file as UTF-8. A file is UTF-8 when it is valid UTF-8, and
// Windows-1251 when it reads as sensible Windows-1251 text: no byte that code
// page lacks (0x98), and fewer characters that read as UTF-8 multi-byte
// sequences than bytes that break UTF-8 (Cyrillic text in Windows-1251 forms
// a valid UTF-8 sequence only by chance, «ТЧ» say). Anything else is UTF-8
// damaged somewhere, and the byte where the UTF-8 reading broke is named.
// `bytes` follow a byte-order mark of `bomSize` bytes on the first line.
std::string Reader::Decode(std::string_view bytes, std::size_t bomSize) const {
  const auto lineAndByte = [&](std::size_t at) {
    auto place = LineAndByte(bytes, at);
    if (place.first == 1) place.second += bomSize;
    return place;
  };
  const std::size_t broken = FindUtf8Break(bytes);
  if (broken == std::string_view::npos) return std::string(bytes);
  const Utf8Census census = CountUtf8(bytes);
  const std::size_t hole = bytes.find(kCp1251Hole);
  if (hole == std::string_view::npos && census.multiByteCharacters < census.breakingBytes)
    return Cp1251ToUtf8(bytes);
  if (census.multiByteCharacters < census.breakingBytes) {
    const auto [line, byte] = lineAndByte(hole);
    Refuse(fileName_, line,
           "byte " + IntegerText(byte) +
               " (0x98) is neither UTF-8 nor a character of Windows-1251: save the file as "
               "UTF-8 or Windows-1251");
  }
  const auto [line, byte] = lineAndByte(broken);
  Refuse(fileName_, line,
         "byte " + IntegerText(byte) + " (" + HexByte(bytes[broken]) +
             ") is not UTF-8, though the file's other text is: save the file as UTF-8 (or all "
             "of it as Windows-1251)");
}

std::vector<RouteFileStation> Reader::Parse(std::string_view bytes) const {
  // A NUL byte means this is no text file; name the line it is on.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    Refuse(fileName_, LineAndByte(bytes, nul).first, "a NUL byte: this is not a text file");
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const std::size_t bomSize = bytes.starts_with(kBom) ? kBom.size() : 0;
  const std::vector<std::string> lines = SplitLines(Decode(bytes.substr(bomSize), bomSize));
  std::vector<RouteFileStation> stations;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view trimmed = TrimBlanks(lines[i]);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    stations.push_back(ParseLine(i + 1, lines[i]));
  }
  CheckRouteStations(stations, lines.size(), fileName_);
  return stations;
}

std::string Reader::Unquote(std::size_t line, std::size_t field, std::string_view text) const {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    if (text == "\"") Refuse(fileName_, line, field, "broken quote in " + Shown(text));
    return std::string(text);
  }
  std::string out;
  const std::string_view inner = text.substr(1, text.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '"') {
      out += inner[i];
    } else if (i + 1 < inner.size() && inner[i + 1] == '"') {
      out += '"';
      ++i;
    } else {
      Refuse(fileName_, line, field,
             "broken quote in " + Shown(text) + " (a quote inside a quoted field is written \"\")");
    }
  }
  return out;
}

RouteFileStation Reader::ParseLine(std::size_t line, std::string_view text) const {
  std::vector<std::string_view> pieces;
  for (std::size_t begin = 0;;) {
    const std::size_t semicolon = text.find(';', begin);
    pieces.push_back(TrimBlanks(text.substr(begin, semicolon - begin)));
    if (semicolon == std::string_view::npos) break;
    begin = semicolon + 1;
  }
  // One trailing ';' ends the last field rather than opening another.
  if (pieces.size() == kFieldCount + 1 && pieces.back().empty()) pieces.pop_back();
  if (pieces.size() < kFieldCount) {
    Refuse(fileName_, line, pieces.size(),
           "missing: the line has " + IntegerText(pieces.size()) + " field" +
               (pieces.size() == 1 ? "" : "s") + ", a station has 7 (number;kind;transit;" +
               "receive;transmit;line;length)");
  }
  if (pieces.size() > kFieldCount) {
    Refuse(fileName_, line,
           "field 8: too many fields: the line has " + IntegerText(pieces.size()) +
               ", a station has 7 (number;kind;transit;receive;transmit;line;length)");
  }

  std::array<std::string, kFieldCount> fields;
  for (std::size_t f = 0; f < kFieldCount; ++f) fields[f] = Unquote(line, f, pieces[f]);

  RouteFileStation station;
  station.line = line;
  StationEntry& entry = station.entry;

  std::int64_t value = 0;
  if (!ParseDigits(fields[kNumber], value) || value > kMaxStationNumber) {
    Refuse(fileName_, line, kNumber,
           Shown(fields[kNumber]) + " is not a station number from 0 to 99999");
  }
  entry.numberText = IntegerText(value);

  if (fields[kKind] == "0") {
    entry.isTerminal = false;
  } else if (fields[kKind] == "1") {
    entry.isTerminal = true;
  } else if (auto kind = FindListItem(kStationKinds, fields[kKind])) {
    entry.isTerminal = *kind == 1;
  } else {
    std::string what =
        Shown(fields[kKind]) + " is not a station kind (Транзитная or 0, Оконечная or 1)";
    if (auto alike = FindLookAlikeListItem(kStationKinds, fields[kKind]))
      what += "; it differs from " + Shown(kStationKinds[*alike]) +
              " only in look-alike Latin and Cyrillic letters";
    Refuse(fileName_, line, kKind, what);
  }

  entry.transitType =
      ParseListField(line, kTransit, fields[kTransit], kTransitTypeItems, "transit type");
  entry.receiveEquipment =
      ParseListField(line, kReceive, fields[kReceive], kChannelEquipmentItems, "channel equipment");
  entry.transmitEquipment = ParseListField(line, kTransmit, fields[kTransmit],
                                           kChannelEquipmentItems, "channel equipment");
  entry.lineEquipment =
      ParseListField(line, kLine, fields[kLine], kLineEquipmentItems, "line equipment");

  if (!ParseDigits(fields[kLength], value) || value > kMaxLengthKm)
    Refuse(fileName_, line, kLength, Shown(fields[kLength]) + " is not a length from 0 to 1000 km");
  entry.lengthKm = static_cast<std::int32_t>(value);
  return station;
}

std::int32_t Reader::ParseListField(std::size_t line, std::size_t field, const std::string& text,
                                    std::span<const char* const> items,
                                    const char* listName) const {
  if (text.empty() || text == "-1") return -1;
  // Named only in a refusal: a route file looks up four lists a station.
  const auto list = [listName] { return std::string(listName) + " list"; };
  std::int64_t index = 0;
  if (ParseDigits(text, index)) {
    if (index >= static_cast<std::int64_t>(items.size())) {
      Refuse(fileName_, line, field,
             "index " + ShownDigits(text) + " is out of the " + list() + " (0 to " +
                 IntegerText(items.size() - 1) + ", or -1 for nothing chosen)");
    }
    return static_cast<std::int32_t>(index);
  }
  if (auto item = FindListItem(items, text)) return static_cast<std::int32_t>(*item);
  std::string what = Shown(text) + " is not in the " + list();
  if (auto alike = FindLookAlikeListItem(items, text)) {
    what += "; it differs from item " + IntegerText(*alike) + " " + Shown(items[*alike]) +
            " only in look-alike Latin and Cyrillic letters";
  }
  Refuse(fileName_, line, field, what);
}

}  // namespace

std::vector<RouteFileStation> ParseRouteFile(std::string_view bytes, std::string_view fileName) {
  return Reader(fileName).Parse(bytes);
}

void ReadRouteFile(std::string_view bytes, std::string_view fileName, Route& route) {
  const std::vector<RouteFileStation> stations = ParseRouteFile(bytes, fileName);
  for (const RouteFileStation& station : stations) {
    try {
      route.AppendStation(station.entry);
    } catch (const Error& error) {
      // The number was checked above; should the conversion still fail, the
      // route is refused like any other.
      route.FreeRoute();
      Refuse(fileName, station.line, kNumber, error.what());
    }
  }
}

}  // namespace tch
