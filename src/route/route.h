#pragma once

#include <cstddef>

#include "route/station.h"

namespace tch {

// The Route: a singly linked list of Stations owned by this object. Appending
// is constant time (the tail is kept), releasing walks the list without
// recursion; taking the last Station off walks to the one before it.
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

  Station* head() const { return head_; }
  Station* tail() const { return tail_; }
  bool empty() const { return head_ == nullptr; }
  std::size_t size() const { return size_; }

 private:
  Station* head_ = nullptr;
  Station* tail_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tch
