#pragma once

#include <cstdint>
#include <string>

#include "norms/explanation.h"

namespace tch {

// The allowances of clause 2.5 for digital stretches, pWOp: the first digital
// stretch of a route opens with 320, and every digital stretch adds 160.
// Clauses 2.9 and 3.2 take them back out of, or scale, the clause 2.5 value.
inline constexpr std::int64_t kDigitalOpeningAllowance = 320;
inline constexpr std::int64_t kDigitalStretchAllowance = 160;

// What an addition to the clause 2.5 sum is for ("передача СИП-60", "К-60,
// 100 км × 2,00 пВтОп/км"), and its term in the formula ("150", "100·2,00");
// `at` is the station at its place.
std::string NoiseAdditionText(const NoiseContribution& contribution, const Station& at);
std::string NoiseAdditionTerm(const NoiseContribution& contribution, const Station& at);

}  // namespace tch
