#pragma once

// The details of a channel that a norm sheet and a protocol are filed with:
// its designation and ends, the organisation, and the fields of one
// measurement (purpose, date, who measured and checked, the instrument).
// A route file keeps them before its first station, one line a field, in
// lines that a reader without them skips as comments:
//
//   #@ канал: Москва – Тверь, кан. 12
//   #@ пункт А: Москва
//   #@ дата измерений: 18.12.2026
//
// A measurements file may carry the same lines for the fields of the
// measurement it holds; they win over the route file's. Every field is
// optional; a line whose key is none of ours is kept as it was and written
// back.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tch {

struct ChannelDetails {
  std::string designation;   // канал: "Москва – Тверь, кан. 12"
  std::string endA;          // пункт А
  std::string endB;          // пункт Б
  std::string organisation;  // организация
  std::string purpose;  // цель измерений: "приёмо-сдаточные", "периодические"...
  std::string measuredOn;        // дата измерений
  std::string measuredBy;        // измерил
  std::string checkedBy;         // проверил
  std::string instrument;        // прибор
  std::string instrumentSerial;  // заводской номер прибора
  std::string calibratedOn;      // дата поверки
  // The `#@` lines whose key is none of the above (or a key given a second
  // time), the text after "#@" as it was, blanks at its ends dropped.
  std::vector<std::string> otherLines;

  bool empty() const;
  friend bool operator==(const ChannelDetails&, const ChannelDetails&) = default;
};

// Where a field belongs: to the channel, or to one measurement of it.
enum class DetailScope : bool { kChannel, kMeasurement };

// One field of ChannelDetails: its key in a file, its key in JSON, its
// label in a form and on a sheet.
struct ChannelDetailField {
  std::string ChannelDetails::*member;
  std::string_view key;      // "канал"
  std::string_view jsonKey;  // "designation"
  std::string_view label;    // "Канал"
  DetailScope scope;
};

inline constexpr std::size_t kChannelDetailFieldCount = 11;

// The fields in the order they are written and shown.
const std::array<ChannelDetailField, kChannelDetailFieldCount>& ChannelDetailFields();

// The purposes a form offers; any other text is as good.
inline constexpr std::array<std::string_view, 3> kMeasurementPurposes = {
    "приёмо-сдаточные", "периодические", "после ремонта"};

// The marker a detail line starts with.
inline constexpr std::string_view kDetailMarker = "#@";

// Whether a line (blanks at its start allowed) is a detail line.
bool IsDetailLine(std::string_view line);

// Takes one detail line into `details`: "#@ key: value", the key compared
// without letter case and with runs of blanks as one, the value with blanks
// at its ends dropped. A field given once already, a key that is none of
// ours, or a line without ':' goes to otherLines as it is.
void ReadDetailLine(std::string_view line, ChannelDetails& details);

// The detail lines of `details`: each field that is not empty in the order
// of ChannelDetailFields, then the other lines; "#@ key: value\n" each. A
// line end inside a value (which a line cannot hold) is written as a blank.
std::string DetailLines(const ChannelDetails& details);

// `base` with every field that `over` gives (not empty) taken from `over`,
// and `over`'s other lines added after its own ones that differ.
ChannelDetails MergedDetails(const ChannelDetails& base, const ChannelDetails& over);

// The key and the value of an other line ("антенна: А-1" -> "антенна",
// "А-1"); a line without ':' is all key.
std::pair<std::string, std::string> SplitOtherLine(std::string_view line);

// Whether `text` is a date as the details write one, ДД.ММ.ГГГГ (a real day
// of the calendar, years 1900 to 2199).
bool IsDetailDate(std::string_view text);

}  // namespace tch
