#pragma once

#include <cstddef>
#include <deque>

#include "route/station.h"

namespace tch {

// The Route: a singly linked list of Stations owned by this object. The
// Stations are kept in blocks (a deque), whose elements never move while
// Stations are appended or taken off the end, so the links stay valid and a
// long route costs a Station's bytes a station, without an allocation each.
// Appending and taking the last Station off are constant time.
class Route {
 public:
  Route() = default;
  ~Route();
  Route(const Route&) = delete;
  Route& operator=(const Route&) = delete;

  // Creates a Station from `entry` and links it behind the last Station.
  // Returns the head: the new Station when the Route was empty, the head as
  // before otherwise. The number is converted first: when it fails, nothing
  // is appended and the error propagates.
  Station* AppendStation(const StationEntry& entry);

  // Takes the last Station off and releases it, so that the station can be
  // entered again; the one before it becomes the last. Returns the head,
  // null when the Route is empty afterwards. Nothing happens for an empty
  // Route.
  Station* RemoveLastStation();

  // Releases every Station; the Route is empty afterwards. Nothing happens
  // for an empty Route.
  void FreeRoute();

  Station* head() const { return stations_.empty() ? nullptr : head_; }
  Station* tail() const { return stations_.empty() ? nullptr : &stations_.back(); }
  bool empty() const { return stations_.empty(); }
  std::size_t size() const { return stations_.size(); }

 private:
  // mutable: head() and tail() hand out Stations to link and compute over,
  // as the linked list of single allocations did.
  mutable std::deque<Station> stations_;
  Station* head_ = nullptr;
};

}  // namespace tch
