#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tch {

// One station of the route, in the order of entry (along the channel).
// List indices are -1 when nothing was chosen.
struct Station {
  std::int32_t number = 0;              // five-digit station number
  bool isTerminal = false;              // terminal (1) or transit (0) station
  std::int32_t transitType = -1;        // index into the transit type list
  std::int32_t receiveEquipment = -1;   // channel equipment, receive side
  std::int32_t transmitEquipment = -1;  // channel equipment, transmit side
  std::int32_t lineEquipment = -1;      // line system of the section leaving it
  std::int32_t lengthKm = 0;            // length of that section, 0..1000 km
  Station* next = nullptr;              // the following station, null at the last
};

// The values of one station as the route entry dialog (or a route file)
// holds them. The number is the text of the number field, unfilled positions
// written as blanks; it is converted when the station is appended.
struct StationEntry {
  std::int32_t lengthKm = 0;
  std::string numberText;
  std::int32_t transmitEquipment = -1;
  std::int32_t receiveEquipment = -1;
  std::int32_t lineEquipment = -1;
  bool isTerminal = false;
  std::int32_t transitType = -1;
};

// Converts the text of the station number field: unfilled positions (blanks
// or '_') at its start are dropped and the rest must be decimal digits. An
// empty rest or any other character raises "'%s' is not a valid integer
// value" with the text after the dropped positions.
std::int32_t ParseStationNumber(const std::string& fieldText);

// The stations of the route at `head` as StationEntry values (the number as
// its decimal text), in route order: for the route file, the norm sheet, the
// route table and the register alike.
std::vector<StationEntry> RouteEntries(const Station* head);

}  // namespace tch
