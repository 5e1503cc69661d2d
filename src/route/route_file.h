#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "route/channel_details.h"
#include "route/route.h"
#include "route/station.h"

namespace tch {

// A route file that is refused. The message is one line that names the file,
// the line and, where one is to blame, the field:
//   route.csv:3: field 6 (line): "К-61" is not in the line equipment list
class RouteFileError : public std::runtime_error {
 public:
  explicit RouteFileError(const std::string& message) : std::runtime_error(message) {}
  // A refusal of one line (and field), with the parts of its message, so that
  // a route table can name the row and the column in its own words.
  RouteFileError(const std::string& message, std::size_t line, std::optional<std::size_t> field,
                 std::string reason)
      : std::runtime_error(message), line_(line), field_(field), reason_(std::move(reason)) {}

  // The line (from 1) the refusal names; 0 when it names none.
  std::size_t line() const { return line_; }
  // The field (from 0, number to length) it names, if one.
  std::optional<std::size_t> field() const { return field_; }
  // What is wrong, without the file, line and field.
  const std::string& reason() const { return reason_; }

 private:
  std::size_t line_ = 0;
  std::optional<std::size_t> field_;
  std::string reason_;
};

// One station of a route file and the line (from 1) it was read from.
struct RouteFileStation {
  StationEntry entry;
  std::size_t line = 0;
};

// The largest route file read, 256 MiB: a route of a million stations with
// every list field spelt out in full (about 100 bytes a line) fits with room
// to spare. A larger file, or standard input that goes on longer, is refused
// before it is read further.
inline constexpr std::size_t kMaxRouteFileBytes = std::size_t{256} << 20;

// Parses the bytes of a route file: one station per line, seven fields
//   number;kind;transit;receive;transmit;line;length
// separated by ';' (one trailing ';' allowed), blanks around a field dropped,
// a field quoted as a spreadsheet writes it unquoted. UTF-8 with or without a
// byte-order mark, or Windows-1251 (see route_file.cpp for how the two are
// told apart); a file that is neither names the byte where UTF-8 broke.
// Line ends CR LF, LF or CR; blank lines and lines starting with '#' are
// skipped. List fields take an item's text, its index, or -1 / nothing.
// The "#@ key: value" lines before the first station are the channel's
// details (channel_details.h), read into `details` when given; they never
// refuse a file.
//
// The route must be one the route entry dialog could have produced: at least
// two stations, terminal stations with transit type ТЧ at both ends (the
// first without receive equipment, the last without transmit and line
// equipment and with length 0), transit stations in between, and a transit
// station without channel equipment unless its transit type is ТЧ (without
// receive equipment when it has no transit type). Anything else raises
// RouteFileError naming `fileName`.
//
// When `leadingLines` is given it receives the file's own lines before its
// first station (UTF-8, without line ends), when one of them is a comment:
// what the user wrote at the head of the file, which a save keeps. A file
// whose stations come first, or after blank lines only, gives none.
std::vector<RouteFileStation> ParseRouteFile(std::string_view bytes, std::string_view fileName,
                                             ChannelDetails* details = nullptr,
                                             std::vector<std::string>* leadingLines = nullptr);

// Parses the route file and appends its stations to the empty `route`
// through Route::AppendStation, in file order, its channel details to
// `details` and its lines before the first station to `leadingLines` when
// given. On a refusal nothing is appended and `details` is left as it was.
void ReadRouteFile(std::string_view bytes, std::string_view fileName, Route& route,
                   ChannelDetails* details = nullptr,
                   std::vector<std::string>* leadingLines = nullptr);

// Reads all bytes from the open file descriptor `fd` (standard input, say),
// up to kMaxRouteFileBytes. A closed descriptor, a directory, a read error
// (EIO...) or more bytes than the limit raise RouteFileError naming
// `fileName`, with the system's own words for a read error.
std::string ReadRouteBytes(int fd, std::string_view fileName);

// Appends `stations`, read from the route file `fileName` by ParseRouteFile,
// to `route`; should a number still fail to convert, the route is freed and
// the file refused at that station's line.
void AppendRouteStations(const std::vector<RouteFileStation>& stations, std::string_view fileName,
                         Route& route);

// Reads the file at `path` and appends its route as ReadRouteFile does; the
// file is named in messages by `fileName` (the path as given when empty).
// A file that cannot be opened or read, a directory, or a file larger than
// kMaxRouteFileBytes (refused before it is read) raises RouteFileError too.
void LoadRouteFile(const std::filesystem::path& path, Route& route, std::string_view fileName = {},
                   ChannelDetails* details = nullptr,
                   std::vector<std::string>* leadingLines = nullptr);

// The index of the list item that `text` names, as a route file names items:
// runs of blanks count as one blank and blanks at the ends are dropped, on
// both sides; an item also answers to its text without its double quotes.
// Letters must match exactly.
std::optional<std::size_t> FindListItem(std::span<const char* const> items, std::string_view text);

// The index of the list item that `text` would name if Latin and Cyrillic
// letters that look alike (Latin K and Cyrillic К, ...) were the same
// letters; for the hint in a refusal.
std::optional<std::size_t> FindLookAlikeListItem(std::span<const char* const> items,
                                                 std::string_view text);

}  // namespace tch
