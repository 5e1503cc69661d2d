#include "route/route.h"

namespace tch {

Route::~Route() = default;

Station* Route::AppendStation(const StationEntry& entry) {
  // The values are taken in the dialog's order; the number is the one that
  // can fail, and it fails before anything is allocated.
  const std::int32_t lengthKm = entry.lengthKm;
  const std::int32_t number = ParseStationNumber(entry.numberText);
  Station& station = stations_.emplace_back();
  station.lengthKm = lengthKm;
  station.number = number;
  station.transmitEquipment = entry.transmitEquipment;
  station.receiveEquipment = entry.receiveEquipment;
  station.lineEquipment = entry.lineEquipment;
  station.isTerminal = entry.isTerminal;
  station.transitType = entry.transitType;
  station.next = nullptr;
  if (stations_.size() == 1) {
    head_ = &station;
  } else {
    stations_[stations_.size() - 2].next = &station;
  }
  return head_;
}

Station* Route::RemoveLastStation() {
  if (stations_.empty()) return nullptr;
  stations_.pop_back();
  if (stations_.empty()) {
    head_ = nullptr;
    return nullptr;
  }
  stations_.back().next = nullptr;
  return head_;
}

void Route::FreeRoute() {
  std::deque<Station>().swap(stations_);
  head_ = nullptr;
}

}  // namespace tch
