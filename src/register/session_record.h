#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "protocol/verdict.h"
#include "register/register_records.h"

namespace tch::reg {

// The session to record for `protocol` (every measured value judged against
// the norms of the channel's current route): each value with its key as the
// measurements file writes it, the norm text, the margin as the protocol
// shows it and the verdict, and the session's overall verdict.
NewSession SessionFromProtocol(const std::string& designation, const SessionDetails& details,
                               const protocol::Protocol& protocol, TableSetRecord tableSet,
                               const std::string& programVersion);

// The stored word of a verdict (kValueMet ...).
std::string_view StoredVerdict(protocol::VerdictKind kind);

// The ISO date "2026-12-18" of a date written so or as "18.12.2026"; none
// for any other text or a day that is not in the calendar.
std::optional<std::string> IsoDate(std::string_view text);

}  // namespace tch::reg
