#pragma once

#include <cstddef>
#include <cstdint>

namespace tch {

// The three selection lists whose indices a Station stores, as UTF-8 texts
// in list order. The texts are the lists' own, doubled blanks and the Latin
// letters of "VKM" and of the Latin-named line systems included; a `"` is a
// character of the item.

// The transit type list: 0 "ТЧ" (voice frequency), then the group, line and
// digital path transits.
inline constexpr std::size_t kTransitTypeCount = 10;
extern const char* const kTransitTypeItems[kTransitTypeCount];

// The transit types up to the group transits, in the order of the group
// hierarchy.
enum TransitType : std::int32_t {
  kTchTransit = 0,              // "ТЧ"
  kPrimaryGroupTransit = 1,     // "ПГ"
  kSecondaryGroupTransit = 2,   // "ВГ"
  kTertiaryGroupTransit = 3,    // "ТГ"
  kQuaternaryGroupTransit = 4,  // "ЧГ"
};

// The channel equipment list, the same four items on the receive and the
// transmit side: two analog and two digital channel-forming equipments.
inline constexpr std::size_t kChannelEquipmentCount = 4;
extern const char* const kChannelEquipmentItems[kChannelEquipmentCount];

enum ChannelEquipment : std::int32_t {
  kSip60 = 0,   // "СИП-60"
  kSip300 = 1,  // "СИП-300, VKM-300/600, СМК и АКП"
  kSaco = 2,    // "САЦО"
  kSack = 3,    // "САЦК-1, САЦК-2"
};

// The line equipment list: 0..31 cable and wire-line systems, 32..57
// radio-relay systems, 58 digital.
inline constexpr std::size_t kLineEquipmentCount = 59;
extern const char* const kLineEquipmentItems[kLineEquipmentCount];

// A run of consecutive indices of a selection list.
struct IndexRange {
  std::int32_t first;
  std::int32_t last;
  constexpr bool Contains(std::int32_t index) const { return index >= first && index <= last; }
};

// The groups of the line equipment list. Cable and wire-line systems split
// into the cable systems 0..24 and the wire-line (overhead) systems 25..31.
inline constexpr IndexRange kCableAndWireLines = {0, 31};
inline constexpr IndexRange kCableLines = {0, 24};
inline constexpr IndexRange kWireLines = {25, 31};
inline constexpr IndexRange kRadioRelayLines = {32, 57};
inline constexpr IndexRange kAnalogLines = {0, 57};  // every line system but the digital one
inline constexpr std::int32_t kDigitalLine = 58;     // "Цыфровые"

inline constexpr bool IsRadioRelay(std::int32_t lineEquipment) {
  return kRadioRelayLines.Contains(lineEquipment);
}

}  // namespace tch
