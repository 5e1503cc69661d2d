#pragma once

#include <cstddef>

namespace tch {

// The three selection lists whose indices a Station stores, as UTF-8 texts
// in list order. The texts are the lists' own, doubled blanks and the Latin
// letters of "VKM" and of the Latin-named line systems included; a `"` is a
// character of the item.

// The transit type list: 0 "ТЧ" (voice frequency), then the group, line and
// digital path transits.
inline constexpr std::size_t kTransitTypeCount = 10;
extern const char* const kTransitTypeItems[kTransitTypeCount];

// The channel equipment list, the same four items on the receive and the
// transmit side.
inline constexpr std::size_t kChannelEquipmentCount = 4;
extern const char* const kChannelEquipmentItems[kChannelEquipmentCount];

// The line equipment list: 0..31 cable and wire-line systems, 32..57
// radio-relay systems, 58 digital.
inline constexpr std::size_t kLineEquipmentCount = 59;
extern const char* const kLineEquipmentItems[kLineEquipmentCount];

}  // namespace tch
