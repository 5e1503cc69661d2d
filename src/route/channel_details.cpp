/*
 * Converts between `#@` lines and a ChannelDetails, and takes apart or tests single texts such as
 * a date. One table of member pointers drives reading, writing, merging and the emptiness test, so
 * a member left out of it is passed over by all four. Reading takes one line a call and builds up
 * the caller's object, so the order of the lines decides which value a field keeps. Text that
 * finds no free field collects in otherLines, which the writer puts after the fields.
 */
#include "route/channel_details.h"

#include <algorithm>

#include "text/blanks.h"

namespace tch {
namespace {

// A key as it is compared: ASCII and Cyrillic capitals as small letters
// (Ё as ё), runs of blanks as one blank, no blanks at the ends.
std::string FoldedKey(std::string_view key) {
  key = TrimBlanks(key);
  std::string out;
  out.reserve(key.size());
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (IsBlankOrTab(key[i])) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
      continue;
    }
    // In UTF-8 these capitals are two bytes led by 0xD0. П (D0 9F) keeps the lead byte and becomes
    // D0 BF, but the small letters from р on lie under 0xD1, so Р (D0 A0) becomes D1 80. The
    // bounds test covers a key that ends in a lone 0xD0.
    if (c == 0xD0 && i + 1 < key.size()) {
      const auto next = static_cast<unsigned char>(key[i + 1]);
      if (next >= 0x90 && next <= 0x9F) {  // А..П
        out += '\xD0';
        out += static_cast<char>(next + 0x20);
        ++i;
        continue;
      }
      if (next >= 0xA0 && next <= 0xAF) {  // Р..Я
        out += '\xD1';
        out += static_cast<char>(next - 0x20);
        ++i;
        continue;
      }
      if (next == 0x81) {  // Ё
        out += "\xD1\x91";
        ++i;
        continue;
      }
    }
    out += key[i];
  }
  return out;
}

// A value as one line: a line end inside it becomes a blank.
std::string OneLine(std::string_view text) {
  std::string out(TrimBlanks(text));
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return std::string(TrimBlanks(out));
}

// Both sides are folded, so "Пункт  А" finds "пункт А". The pointer leads into the static table
// and stays valid; null means no such key.
const ChannelDetailField* FieldOfKey(std::string_view key) {
  const std::string folded = FoldedKey(key);
  for (const ChannelDetailField& field : ChannelDetailFields())
    if (FoldedKey(field.key) == folded) return &field;
  return nullptr;
}

}  // namespace

bool ChannelDetails::empty() const {
  for (const ChannelDetailField& field : ChannelDetailFields())
    if (!(this->*field.member).empty()) return false;
  return otherLines.empty();
}

const std::array<ChannelDetailField, kChannelDetailFieldCount>& ChannelDetailFields() {
  using enum DetailScope;
  // The rows must number exactly kChannelDetailFieldCount: a missing one would leave an entry with
  // a null member pointer, which the loops over the table dereference. Reordering rows changes the
  // order of the written lines.
  static const std::array<ChannelDetailField, kChannelDetailFieldCount> fields = {{
      {&ChannelDetails::designation, "канал", "designation", "Канал", kChannel},
      {&ChannelDetails::endA, "пункт А", "end_a", "Пункт А", kChannel},
      {&ChannelDetails::endB, "пункт Б", "end_b", "Пункт Б", kChannel},
      {&ChannelDetails::organisation, "организация", "organisation", "Организация", kChannel},
      {&ChannelDetails::purpose, "цель измерений", "purpose", "Цель измерений", kMeasurement},
      {&ChannelDetails::measuredOn, "дата измерений", "measurement_date", "Дата измерений",
       kMeasurement},
      {&ChannelDetails::measuredBy, "измерил", "measured_by", "Измерил", kMeasurement},
      {&ChannelDetails::checkedBy, "проверил", "checked_by", "Проверил", kMeasurement},
      {&ChannelDetails::instrument, "прибор", "instrument", "Прибор", kMeasurement},
      {&ChannelDetails::instrumentSerial, "заводской номер прибора", "instrument_serial",
       "Заводской номер прибора", kMeasurement},
      {&ChannelDetails::calibratedOn, "дата поверки", "calibration_date", "Дата поверки прибора",
       kMeasurement},
  }};
  return fields;
}

bool IsDetailLine(std::string_view line) { return TrimBlanks(line).starts_with(kDetailMarker); }

void ReadDetailLine(std::string_view line, ChannelDetails& details) {
  std::string_view text = TrimBlanks(line);
  if (!text.starts_with(kDetailMarker)) return;
  text = TrimBlanks(text.substr(kDetailMarker.size()));
  if (text.empty()) return;
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    if (const ChannelDetailField* field = FieldOfKey(text.substr(0, colon))) {
      std::string& value = details.*field->member;
      const std::string_view given = TrimBlanks(text.substr(colon + 1));
      // An empty value leaves the field open: after "#@ прибор:" a later "#@ прибор: X" still
      // fills it, while the first line stays in otherLines. Only the first colon splits, so a
      // value may hold more.
      if (value.empty() && !given.empty()) {
        value = std::string(given);
        return;
      }
      // Given twice, or empty: kept among the other lines, so that a save
      // loses nothing the file said.
    }
  }
  details.otherLines.emplace_back(text);
}

std::string DetailLines(const ChannelDetails& details) {
  std::string out;
  for (const ChannelDetailField& field : ChannelDetailFields()) {
    const std::string value = OneLine(details.*field.member);
    if (value.empty()) continue;
    out.append(kDetailMarker).append(" ").append(field.key).append(": ").append(value) += '\n';
  }
  // These follow the fields so that a repeated key, read again, finds its field already filled and
  // lands in otherLines once more.
  for (const std::string& line : details.otherLines) {
    const std::string text = OneLine(line);
    if (text.empty()) continue;
    out.append(kDetailMarker).append(" ").append(text) += '\n';
  }
  return out;
}

// An empty field in `over` never clears one in `base`. Other lines are compared as whole texts,
// not by key: "антенна: А-1" and "антенна: А-2" both stay, base's first.
ChannelDetails MergedDetails(const ChannelDetails& base, const ChannelDetails& over) {
  ChannelDetails merged = base;
  for (const ChannelDetailField& field : ChannelDetailFields())
    if (!(over.*field.member).empty()) merged.*field.member = over.*field.member;
  for (const std::string& line : over.otherLines)
    if (std::find(merged.otherLines.begin(), merged.otherLines.end(), line) ==
        merged.otherLines.end())
      merged.otherLines.push_back(line);
  return merged;
}

std::pair<std::string, std::string> SplitOtherLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {std::string(TrimBlanks(line)), {}};
  return {std::string(TrimBlanks(line.substr(0, colon))),
          std::string(TrimBlanks(line.substr(colon + 1)))};
}

bool IsDetailDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  const auto number = [&](std::size_t from, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int day = 0, month = 0, year = 0;
  if (!number(0, 2, day) || !number(3, 2, month) || !number(6, 4, year)) return false;
  if (year < 1900 || year > 2199 || month < 1 || month > 12 || day < 1) return false;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month was checked above, so the index is in range. 29.02.2024 passes with 28 + 1 days;
  // 29.02.1900 fails, as 1900 divides by 100 but not by 400.
  const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= days;
}

}  // namespace tch
