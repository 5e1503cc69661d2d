#pragma once

#include <cstdint>

namespace tch {

// The allowances of clause 2.5 for digital stretches, pWOp: the first digital
// stretch of a route opens with 320, and every digital stretch adds 160.
// Clauses 2.9 and 3.2 take them back out of, or scale, the clause 2.5 value.
inline constexpr std::int64_t kDigitalOpeningAllowance = 320;
inline constexpr std::int64_t kDigitalStretchAllowance = 160;

}  // namespace tch
