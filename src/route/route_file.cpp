#include "route/route_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "route/station_lists.h"
#include "text/code_page.h"
#include "text/error.h"
#include "text/lines.h"

namespace tch {
namespace {

constexpr std::size_t kFieldCount = 7;
constexpr const char* kFieldNames[kFieldCount] = {"number",   "kind", "transit", "receive",
                                                  "transmit", "line", "length"};
enum Field : std::size_t { kNumber, kKind, kTransit, kReceive, kTransmit, kLine, kLength };

constexpr std::int32_t kMaxStationNumber = 99999;
constexpr std::int32_t kMaxLengthKm = 1000;

constexpr const char* const kStationKinds[] = {"Транзитная", "Оконечная"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Runs of blanks as one blank, none at the ends.
std::string FoldBlanks(std::string_view text) {
  std::string out;
  bool pendingBlank = false;
  for (char c : TrimBlanks(text)) {
    if (IsBlank(c)) {
      pendingBlank = true;
      continue;
    }
    if (pendingBlank) out += ' ';
    pendingBlank = false;
    out += c;
  }
  return out;
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

// A text for a message, in double quotes; control bytes as \xNN so that the
// message stays one printable line.
std::string Shown(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Decodes UTF-8 (already known valid) into code points.
std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + n > utf8.size()) n = utf8.size() - i;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

// Cyrillic letters that are drawn like Latin ones, mapped to those.
std::u32string LookAlike(std::string_view utf8) {
  static constexpr std::pair<char32_t, char32_t> kPairs[] = {
      {U'А', U'A'}, {U'В', U'B'}, {U'Е', U'E'}, {U'К', U'K'}, {U'М', U'M'},
      {U'Н', U'H'}, {U'О', U'O'}, {U'Р', U'P'}, {U'С', U'C'}, {U'Т', U'T'},
      {U'Х', U'X'}, {U'У', U'Y'}, {U'Ѕ', U'S'}, {U'І', U'I'}, {U'Ј', U'J'},
      {U'а', U'a'}, {U'е', U'e'}, {U'о', U'o'}, {U'р', U'p'}, {U'с', U'c'},
      {U'у', U'y'}, {U'х', U'x'}, {U'ѕ', U's'}, {U'і', U'i'}, {U'ј', U'j'}};
  std::u32string text = CodePoints(utf8);
  for (char32_t& c : text)
    for (const auto& [cyrillic, latin] : kPairs)
      if (c == cyrillic) c = latin;
  return text;
}

template <class Equal>
std::optional<std::size_t> FindItem(std::span<const char* const> items, std::string_view text,
                                    Equal equal) {
  const std::string name = FoldBlanks(text);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string item = FoldBlanks(items[i]);
    if (equal(name, item) || equal(name, FoldBlanks(WithoutQuotes(item)))) return i;
  }
  return std::nullopt;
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

class Reader {
 public:
  explicit Reader(std::string_view fileName) : fileName_(fileName) {}

  std::vector<RouteFileStation> Parse(std::string_view bytes);

 private:
  [[noreturn]] void Refuse(std::size_t line, const std::string& what) const {
    throw RouteFileError(fileName_ + ":" + std::to_string(line) + ": " + what);
  }
  [[noreturn]] void Refuse(std::size_t line, std::size_t field, const std::string& what) const {
    Refuse(line, "field " + std::to_string(field + 1) + " (" + kFieldNames[field] + "): " + what);
  }

  RouteFileStation ParseLine(std::size_t line, std::string_view text) const;
  std::string Unquote(std::size_t line, std::size_t field, std::string_view text) const;
  std::int32_t ParseListField(std::size_t line, std::size_t field, const std::string& text,
                              std::span<const char* const> items, const char* listName) const;
  void CheckRoute(const std::vector<RouteFileStation>& stations, std::size_t lineCount) const;

  std::string fileName_;
};

std::vector<RouteFileStation> Reader::Parse(std::string_view bytes) {
  // A NUL byte means this is no text file; name the line it is on.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    const std::size_t line = SplitLines(bytes.substr(0, nul + 1)).size();
    Refuse(line, "a NUL byte: this is not a text file");
  }
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  const std::string text = IsValidUtf8(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes);

  const std::vector<std::string> lines = SplitLines(text);
  std::vector<RouteFileStation> stations;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view content = TrimBlanks(lines[i]);
    if (content.empty() || content.front() == '#') continue;
    stations.push_back(ParseLine(i + 1, lines[i]));
  }
  CheckRoute(stations, lines.size());
  return stations;
}

std::string Reader::Unquote(std::size_t line, std::size_t field, std::string_view text) const {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    if (text == "\"") Refuse(line, field, "broken quote in " + Shown(text));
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
      Refuse(line, field,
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
    Refuse(line, pieces.size(),
           "missing: the line has " + std::to_string(pieces.size()) + " field" +
               (pieces.size() == 1 ? "" : "s") + ", a station has 7 (number;kind;transit;" +
               "receive;transmit;line;length)");
  }
  if (pieces.size() > kFieldCount) {
    Refuse(line, "field 8: too many fields: the line has " + std::to_string(pieces.size()) +
                     ", a station has 7 (number;kind;transit;receive;transmit;line;length)");
  }

  std::array<std::string, kFieldCount> fields;
  for (std::size_t f = 0; f < kFieldCount; ++f) fields[f] = Unquote(line, f, pieces[f]);

  RouteFileStation station;
  station.line = line;
  StationEntry& entry = station.entry;

  std::int64_t value = 0;
  if (!ParseDigits(fields[kNumber], value) || value > kMaxStationNumber)
    Refuse(line, kNumber, Shown(fields[kNumber]) + " is not a station number from 0 to 99999");
  entry.numberText = std::to_string(value);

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
    Refuse(line, kKind, what);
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
    Refuse(line, kLength, Shown(fields[kLength]) + " is not a length from 0 to 1000 km");
  entry.lengthKm = static_cast<std::int32_t>(value);
  return station;
}

std::int32_t Reader::ParseListField(std::size_t line, std::size_t field, const std::string& text,
                                    std::span<const char* const> items,
                                    const char* listName) const {
  if (text.empty() || text == "-1") return -1;
  const std::string list = std::string(listName) + " list";
  std::int64_t index = 0;
  if (ParseDigits(text, index)) {
    if (index >= static_cast<std::int64_t>(items.size())) {
      Refuse(line, field,
             "index " + text + " is out of the " + list + " (0 to " +
                 std::to_string(items.size() - 1) + ", or -1 for nothing chosen)");
    }
    return static_cast<std::int32_t>(index);
  }
  if (auto item = FindListItem(items, text)) return static_cast<std::int32_t>(*item);
  std::string what = Shown(text) + " is not in the " + list;
  if (auto alike = FindLookAlikeListItem(items, text)) {
    what += "; it differs from item " + std::to_string(*alike) + " " + Shown(items[*alike]) +
            " only in look-alike Latin and Cyrillic letters";
  }
  Refuse(line, field, what);
}

void Reader::CheckRoute(const std::vector<RouteFileStation>& stations,
                        std::size_t lineCount) const {
  if (stations.size() < 2) {
    const std::size_t line =
        stations.empty() ? std::max<std::size_t>(lineCount, 1) : stations.front().line;
    Refuse(line, std::string(stations.empty() ? "the route has no station"
                                              : "the route has one station") +
                     "; it needs at least two, from the terminal station where the channel "
                     "starts to the far terminal station");
  }
  const std::string tch = kTransitTypeItems[0];
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const StationEntry& s = stations[i].entry;
    const std::size_t line = stations[i].line;
    const bool first = i == 0;
    const bool last = i + 1 == stations.size();
    if (first || last) {
      const std::string which = first ? "the first station" : "the last station";
      if (!s.isTerminal) Refuse(line, kKind, which + " must be a terminal station (Оконечная)");
      if (s.transitType != 0) Refuse(line, kTransit, which + " must have the transit type " + tch);
      if (first && s.receiveEquipment != -1)
        Refuse(line, kReceive, "the first station has no receive equipment");
      if (last && s.transmitEquipment != -1)
        Refuse(line, kTransmit, "the last station has no transmit equipment");
      if (last && s.lineEquipment != -1)
        Refuse(line, kLine, "the last station has no line section, so no line equipment");
      if (last && s.lengthKm != 0)
        Refuse(line, kLength, "the last station has no line section, so its length is 0");
      continue;
    }
    if (s.isTerminal) {
      Refuse(line, kKind,
             "a station between the first and the last must be a transit station "
             "(Транзитная); the route ends at the first terminal station after the first");
    }
    if (s.transitType > 0) {
      const std::string type = kTransitTypeItems[s.transitType];
      if (s.receiveEquipment != -1)
        Refuse(line, kReceive,
               "a transit station of transit type " + type +
                   " has no receive equipment (only a ТЧ transit has)");
      if (s.transmitEquipment != -1)
        Refuse(line, kTransmit,
               "a transit station of transit type " + type +
                   " has no transmit equipment (only a ТЧ transit has)");
    }
    if (s.transitType == -1 && s.receiveEquipment != -1) {
      Refuse(line, kReceive,
             "a transit station without a transit type has no receive equipment "
             "(receive equipment makes it a ТЧ transit: give the transit type ТЧ)");
    }
  }
}

}  // namespace

std::optional<std::size_t> FindListItem(std::span<const char* const> items, std::string_view text) {
  return FindItem(items, text,
                  [](const std::string& name, const std::string& item) { return name == item; });
}

std::optional<std::size_t> FindLookAlikeListItem(std::span<const char* const> items,
                                                 std::string_view text) {
  if (!IsValidUtf8(text)) return std::nullopt;
  return FindItem(items, text, [](const std::string& name, const std::string& item) {
    return LookAlike(name) == LookAlike(item);
  });
}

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
      throw RouteFileError(std::string(fileName) + ":" + std::to_string(station.line) +
                           ": field 1 (number): " + error.what());
    }
  }
}

void LoadRouteFile(const std::filesystem::path& path, Route& route, std::string_view fileName) {
  const std::string name = fileName.empty() ? path.string() : std::string(fileName);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw RouteFileError(name + ": is a directory, not a route file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RouteFileError(name + ": cannot be opened: " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw RouteFileError(name + ": cannot be read");
  ReadRouteFile(bytes.str(), name, route);
}

}  // namespace tch
