/*
 * Owns a linked chain of stations that grows and shrinks at its tail. head_ and tail_ are null
 * together when the route is empty, and size_ follows each change. Appending and removing both
 * return the head, which changes with the first station added and the last one removed.
 */
#include "route/route.h"

namespace tch {

Route::~Route() { FreeRoute(); }

Station* Route::AppendStation(const StationEntry& entry) {
  // The values are taken in the dialog's order; the number is the one that
  // can fail, and it fails before anything is allocated.
  const std::int32_t lengthKm = entry.lengthKm;
  const std::int32_t number = ParseStationNumber(entry.numberText);
  auto* station = new Station;
  station->lengthKm = lengthKm;
  station->number = number;
  station->transmitEquipment = entry.transmitEquipment;
  station->receiveEquipment = entry.receiveEquipment;
  station->lineEquipment = entry.lineEquipment;
  station->isTerminal = entry.isTerminal;
  station->transitType = entry.transitType;
  station->next = nullptr;
  if (tail_ == nullptr) {
    head_ = station;
  } else {
    tail_->next = station;
  }
  tail_ = station;
  ++size_;
  return head_;
}

Station* Route::RemoveLastStation() {
  if (head_ == nullptr) return nullptr;
  Station* before = nullptr;
  // Walks from the head to the station before the tail; with a single station the loop does not
  // run and `before` stays null.
  for (Station* station = head_; station != tail_; station = station->next) before = station;
  delete tail_;
  tail_ = before;
  if (before == nullptr) {
    head_ = nullptr;
  } else {
    before->next = nullptr;
  }
  --size_;
  return head_;
}

void Route::FreeRoute() {
  Station* station = head_;
  while (station != nullptr) {
    Station* next = station->next;
    delete station;
    station = next;
  }
  // Clearing these lets the destructor follow an explicit FreeRoute without deleting anything
  // twice.
  head_ = tail_ = nullptr;
  size_ = 0;
}

}  // namespace tch
