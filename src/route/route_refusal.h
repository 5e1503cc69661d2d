#pragma once

// What the route file reader and the route checker share: the fields of a
// station line and the form of a refusal.

#include <cstddef>
#include <string>
#include <string_view>

#include "route/route_file.h"
#include "text/integer_text.h"
#include "text/messages.h"

namespace tch::route_file {

inline constexpr std::size_t kFieldCount = messages::kRouteFieldCount;
enum Field : std::size_t { kNumber, kKind, kTransit, kReceive, kTransmit, kLine, kLength };

// "<file>:<line>: <what>"
[[noreturn]] inline void Refuse(std::string_view fileName, std::size_t line,
                                const std::string& what) {
  throw RouteFileError(std::string(fileName) + ":" + IntegerText(line) + ": " + what, line,
                       std::nullopt, what);
}

// "<file>:<line>: поле <n> (<name>): <what>"
[[noreturn]] inline void Refuse(std::string_view fileName, std::size_t line, std::size_t field,
                                const std::string& what) {
  throw RouteFileError(std::string(fileName) + ":" + IntegerText(line) + ": " +
                           messages::RouteField(field) + ": " + what,
                       line, field, what);
}

}  // namespace tch::route_file
