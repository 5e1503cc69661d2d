// Writing a route file that the route file reader takes back unchanged.
#include "route/route_file_writer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "route/route_check.h"
#include "route/route_file.h"
#include "route/route_refusal.h"
#include "route/station_lists.h"
#include "text/error.h"
#include "text/integer_text.h"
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
                    std::size_t count, const char* list) {
  // The count is cast to signed because an unsigned comparison would turn -1 into a huge value and
  // refuse it.
  if (index < -1 || index >= static_cast<std::int32_t>(count)) {
    Refuse(name, line, field,
           "index " + IntegerText(index) + " is out of the " + list + " list (0 to " +
               IntegerText(count - 1) + ", or -1 for nothing chosen)");
  }
}

// For failures of the file itself: no line or field is passed, so line() stays 0.
[[noreturn]] void RefuseWrite(const std::filesystem::path& path, const std::string& what) {
  throw RouteFileError(path.string() + ": " + what);
}

}  // namespace

// Walks the list without changing it; a null head gives an empty vector.
std::vector<StationEntry> RouteEntries(const Station* head) {
  std::vector<StationEntry> entries;
  for (const Station* s = head; s != nullptr; s = s->next) {
    StationEntry e;
    e.lengthKm = s->lengthKm;
    e.numberText = IntegerText(s->number);
    e.transmitEquipment = s->transmitEquipment;
    e.receiveEquipment = s->receiveEquipment;
    e.lineEquipment = s->lineEquipment;
    e.isTerminal = s->isTerminal;
    e.transitType = s->transitType;
    entries.push_back(std::move(e));
  }
  return entries;
}

void CheckRouteEntries(std::span<const StationEntry> stations, std::string_view name,
                       std::size_t firstLine) {
  std::vector<RouteFileStation> lines;
  lines.reserve(stations.size());
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const StationEntry& e = stations[i];
    const std::size_t line = firstLine + i;
    // Stays -1 when the conversion raises Error, so unreadable text and a number such as 100000
    // meet in one refusal.
    std::int32_t number = -1;
    try {
      number = ParseStationNumber(e.numberText);
    } catch (const Error&) {
    }
    if (number < 0 || number > kMaxStationNumber) {
      Refuse(name, line, kNumber,
             QuotedForMessage(e.numberText) + " is not a station number from 0 to 99999");
    }
    // The list indexes must be checked before CheckRouteStations, which looks up the transit type
    // by its index.
    CheckListIndex(name, line, kTransit, e.transitType, kTransitTypeCount, "transit type");
    CheckListIndex(name, line, kReceive, e.receiveEquipment, kChannelEquipmentCount,
                   "channel equipment");
    CheckListIndex(name, line, kTransmit, e.transmitEquipment, kChannelEquipmentCount,
                   "channel equipment");
    CheckListIndex(name, line, kLine, e.lineEquipment, kLineEquipmentCount, "line equipment");
    if (e.lengthKm < 0 || e.lengthKm > kMaxLengthKm) {
      Refuse(name, line, kLength, IntegerText(e.lengthKm) + " is not a length from 0 to 1000 km");
    }
    lines.push_back({e, line});
  }
  CheckRouteStations(lines, firstLine + stations.size() - 1, name);
}

std::string WriteRouteFile(std::span<const StationEntry> stations) {
  // The first station is on line 2, after the header.
  CheckRouteEntries(stations, "route", 2);
  std::string text(kRouteFileHeader);
  text += '\n';
  for (const StationEntry& e : stations) {
    // The check above has already converted this number, so the conversion succeeds again.
    text += IntegerText(ParseStationNumber(e.numberText));
    text += ';';
    text += e.isTerminal ? "Оконечная" : "Транзитная";
    // The separator is written even for an empty item, so the field count stays at seven: a last
    // station, with no transmit or line equipment and length 0, ends in ;;;0.
    text += ';' + Item(e.transitType, kTransitTypeItems);
    text += ';' + Item(e.receiveEquipment, kChannelEquipmentItems);
    text += ';' + Item(e.transmitEquipment, kChannelEquipmentItems);
    text += ';' + Item(e.lineEquipment, kLineEquipmentItems);
    text += ';' + IntegerText(e.lengthKm);
    text += '\n';
  }
  return text;
}

// The route is checked and its whole text built before the disk is touched, so a refused route
// leaves no trace there.
void SaveRouteFile(const std::filesystem::path& path, std::span<const StationEntry> stations) {
  // Refused by the name of the file it was to be saved as; the first station
  // goes on line 2, after the header.
  CheckRouteEntries(stations, path.string(), 2);
  const std::string text = WriteRouteFile(stations);
  std::error_code ec;
  std::filesystem::path target = path;
  // Renaming onto a link would replace the link itself, so its target is resolved first; a link to
  // nothing fails here.
  if (std::filesystem::is_symlink(path, ec)) {
    target = std::filesystem::canonical(path, ec);
    if (ec) RefuseWrite(path, "cannot be written: " + ec.message());
  }
  if (std::filesystem::is_directory(target, ec)) RefuseWrite(path, "is a directory");
  std::filesystem::path temporary = target;
  // The temporary name stays in the target's directory because rename cannot cross file systems.
  // mkstemp needs the six X at the end and overwrites them in pattern, which later names the file
  // to rename or remove.
  temporary += ".saving-XXXXXX";
  std::string pattern = temporary.string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) RefuseWrite(path, std::string("cannot be written: ") + std::strerror(errno));
  // Takes the error as a value, since close and unlink may change errno before the message is
  // built.
  const auto fail = [&](int error) {
    ::close(fd);
    ::unlink(pattern.c_str());
    RefuseWrite(path, std::string("cannot be written: ") + std::strerror(error));
  };
  // mkstemp makes the file readable by its owner only; a route file is as
  // readable as any other file the user makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // A mask of 022, for example, gives mode 0644.
  if (::fchmod(fd, 0666 & ~mask) != 0) fail(errno);
  // One write may take only part of the text, so the loop goes on from done; an interrupted call
  // is repeated from the same place.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    done += static_cast<std::size_t>(wrote);
  }
  // The data is flushed before the rename, so that the target's name does not pass to a file whose
  // contents may still be lost in a crash.
  if (::fsync(fd) != 0) fail(errno);
  // A late write error can surface here. It does not go through fail, which would close the
  // descriptor a second time.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(pattern.c_str());
    RefuseWrite(path, std::string("cannot be written: ") + std::strerror(error));
  }
  // The rename swaps the file in one step: other programs see the old route or the new one, not a
  // half-written file.
  if (::rename(pattern.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(pattern.c_str());
    RefuseWrite(path, std::string("cannot be written: ") + std::strerror(error));
  }
}

}  // namespace tch
