// The route file reader over arbitrary bytes.
//
// Only RouteFileError may come out, with a one-line UTF-8 message naming the
// file. A route that is accepted is one the route entry dialog could have
// produced, every list index in its list and every length 0..1000; written
// back as a route file of indices it reads again as the same stations; and
// appended to a Route it gives as many Stations, with the numbers as read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "fuzz_locale.h"
#include "route/route.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "route/station_lists.h"
#include "text/code_page.h"
#include "text/error.h"

namespace {

using tch::fuzz::Fail;

// Passed as the file name to every parse here, and the prefix CheckRefusal looks for in a message.
constexpr const char* kName = "route.csv";

// An index of -1 passes as "nothing chosen": with a count of 3, the values -1 to 2 are accepted
// and 3 is not. The count is cast to signed because an unsigned comparison would turn -1 into a
// huge number and reject it.
bool InList(std::int32_t index, std::size_t count) {
  return index >= -1 && index < static_cast<std::int32_t>(count);
}

// The constraints of the dialog on a complete route.
void CheckDialogRoute(const std::vector<tch::RouteFileStation>& stations) {
  // With a single station, first and last would both hold for index 0; from two stations on, the
  // ends are distinct.
  if (stations.size() < 2) Fail("a route of fewer than two stations was accepted");
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const tch::StationEntry& e = stations[i].entry;
    const std::string at = "station " + std::to_string(i) + ": ";
    const bool first = i == 0, last = i + 1 == stations.size();
    if (!InList(e.transitType, tch::kTransitTypeCount) ||
        !InList(e.receiveEquipment, tch::kChannelEquipmentCount) ||
        !InList(e.transmitEquipment, tch::kChannelEquipmentCount) ||
        !InList(e.lineEquipment, tch::kLineEquipmentCount))
      Fail(at + "a list index out of its list");
    if (e.lengthKm < 0 || e.lengthKm > 1000) Fail(at + "length out of 0..1000");
    // Each station carries the section that leaves it, so the last one must have no transmit side,
    // no line equipment and length 0, while the first has no receive side.
    if (first || last) {
      if (!e.isTerminal || e.transitType != 0) Fail(at + "an end that is no terminal ТЧ point");
      if (first && e.receiveEquipment != -1) Fail(at + "receive equipment at the first station");
      if (last && (e.transmitEquipment != -1 || e.lineEquipment != -1 || e.lengthKm != 0))
        Fail(at + "a line section leaving the last station");
    } else {
      if (e.isTerminal) Fail(at + "a terminal station inside the route");
      // Transit type 0 is ТЧ, the only type that may have both receive and transmit equipment.
      // Above 0 both must be -1; at -1 only the receive side must be.
      if (e.transitType > 0 && (e.receiveEquipment != -1 || e.transmitEquipment != -1))
        Fail(at + "channel equipment at a transit that is not ТЧ");
      if (e.transitType == -1 && e.receiveEquipment != -1)
        Fail(at + "receive equipment without a transit type");
    }
    if (stations[i].line == 0) Fail(at + "no line number");
    // Strictly increasing, so two stations can never come from the same line; gaps are allowed.
    if (i > 0 && stations[i].line <= stations[i - 1].line) Fail(at + "lines out of order");
  }
}

// Writes every choice as its list index. A terminal numbered 5 with transit 0 and receive -1
// starts its row with "5;1;0;-1;".
std::string WriteBack(const std::vector<tch::RouteFileStation>& stations) {
  // The heading must not be read as a station, or the count compared after the reread would be one
  // too high. It ends in CR LF and the rows in LF, so the reread also covers mixed line ends.
  std::string text = "# number;kind;transit;receive;transmit;line;length\r\n";
  for (const tch::RouteFileStation& s : stations) {
    const tch::StationEntry& e = s.entry;
    text += e.numberText + ";" + (e.isTerminal ? "1" : "0") + ";" + std::to_string(e.transitType) +
            ";" + std::to_string(e.receiveEquipment) + ";" + std::to_string(e.transmitEquipment) +
            ";" + std::to_string(e.lineEquipment) + ";" + std::to_string(e.lengthKm) + "\n";
  }
  return text;
}

// Leaves out the source line number, which may change when the route is written back under a
// heading.
bool SameEntry(const tch::StationEntry& a, const tch::StationEntry& b) {
  return a.numberText == b.numberText && a.isTerminal == b.isTerminal &&
         a.transitType == b.transitType && a.receiveEquipment == b.receiveEquipment &&
         a.transmitEquipment == b.transmitEquipment && a.lineEquipment == b.lineEquipment &&
         a.lengthKm == b.lengthKm;
}

void CheckRefusal(const tch::RouteFileError& e) {
  const std::string message = e.what();
  // rfind with position 0 matches only at the start, so the name must open the message and not
  // merely occur in it.
  if (message.rfind(std::string(kName) + ":", 0) != 0) Fail("message without the file: " + message);
  if (message.find_first_of("\r\n") != std::string::npos) Fail("message of several lines");
  if (!tch::IsValidUtf8(message)) Fail("message not UTF-8: " + message);
}

}  // namespace

// Fuzz in a comma-decimal locale, as users run the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tch::fuzz::UseCommaDecimalLocale();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<tch::RouteFileStation> stations;
  try {
    stations = tch::ParseRouteFile(bytes, kName);
  } catch (const tch::RouteFileError& e) {
    CheckRefusal(e);
    // Reading into a Route refuses the same way and appends nothing.
    tch::Route route;
    // Both entry points get the same bytes and name, so their messages must be identical.
    try {
      tch::ReadRouteFile(bytes, kName, route);
      Fail("ReadRouteFile accepted what ParseRouteFile refused");
    } catch (const tch::RouteFileError& again) {
      if (std::string(again.what()) != e.what()) Fail("ReadRouteFile refused otherwise");
    }
    if (!route.empty()) Fail("a refused route left stations behind");
    return 0;
  }
  CheckDialogRoute(stations);

  // Outside any try block: a refusal of the rewritten text escapes the target and ends the run as
  // a failure.
  const std::vector<tch::RouteFileStation> again = tch::ParseRouteFile(WriteBack(stations), kName);
  if (again.size() != stations.size()) Fail("written back, a different number of stations");
  // The sizes were compared first, so one index serves both vectors.
  for (std::size_t i = 0; i < stations.size(); ++i)
    if (!SameEntry(stations[i].entry, again[i].entry))
      Fail("written back, station " + std::to_string(i) + " differs");

  std::vector<tch::StationEntry> entries;
  for (const tch::RouteFileStation& s : stations) entries.push_back(s.entry);
  // The same round trip through the program's own writer, which takes bare entries without line
  // numbers.
  const std::vector<tch::RouteFileStation> saved =
      tch::ParseRouteFile(tch::WriteRouteFile(entries), kName);
  if (saved.size() != stations.size()) Fail("saved, a different number of stations");
  for (std::size_t i = 0; i < stations.size(); ++i)
    if (!SameEntry(stations[i].entry, saved[i].entry))
      Fail("saved, station " + std::to_string(i) + " differs");

  tch::Route route;
  // A new Route, since reading appends to what is already there.
  tch::ReadRouteFile(bytes, kName, route);
  if (route.size() != stations.size()) Fail("the Route has a different number of stations");
  std::size_t i = 0;
  // The number is compared as text, so an accepted numberText has to be in plain decimal form:
  // "007" would differ from the "7" that to_string gives.
  for (const tch::Station* s = route.head(); s != nullptr; s = s->next, ++i)
    if (std::to_string(s->number) != stations[i].entry.numberText ||
        s->lengthKm != stations[i].entry.lengthKm)
      Fail("station " + std::to_string(i) + " of the Route differs");
  return 0;
}
