#pragma once

// The pieces the JSON writers of the report and of a batch's lines write a
// member at a time with, without a tree: a member's name checked while
// compiling, objects and arrays written member by member, and the members
// of the report both writers share.

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "norms/result_cells.h"
#include "report/json_string.h"
#include "report/norm_sheet.h"

namespace tch::report::json_members {

// Whether a member's name is ASCII that needs no escaping.
inline constexpr bool WrittenAsItIs(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    return c != 0x7F && json_string::PlainAscii(static_cast<unsigned char>(c));
  });
}

// The control names key the "cells" member; they are written as they are.
static_assert(std::all_of(catalogue::kCells.begin(), catalogue::kCells.end(),
                          [](const CellInfo& cell) { return WrittenAsItIs(cell.name); }),
              "a control name that needs escaping in JSON");

// A member's name as written after the member before it: ,"name": (one
// append a member). A literal is checked while compiling.
class Key {
 public:
  consteval Key(const char* name) {  // NOLINT(google-explicit-constructor)
    const std::string_view text(name);
    if (!WrittenAsItIs(text)) throw "a member name that needs escaping in JSON";
    Fill(text);
  }
  // A cell's control name, from the keys built while compiling below.
  static const Key& Of(Cell cell);
  // A name checked otherwise: the control names, by the catalogue's check
  // above.
  static constexpr Key Checked(std::string_view name) { return Key(name); }

  // The text after a member (the comma first) or as the first.
  std::string_view after() const { return {text_, size_}; }
  std::string_view first() const { return after().substr(1); }

 private:
  explicit constexpr Key(std::string_view name) { Fill(name); }
  constexpr void Fill(std::string_view name) {
    if (name.size() + 4 > sizeof text_) throw "a member name too long for Key";
    text_[0] = ',';
    text_[1] = '"';
    std::copy(name.begin(), name.end(), text_ + 2);
    text_[name.size() + 2] = '"';
    text_[name.size() + 3] = ':';
    size_ = name.size() + 4;
  }
  char text_[28] = {};
  std::size_t size_ = 0;
};

// The keys of the "cells" member, by Cell; a control name too long for a
// Key stops the compiling.
template <std::size_t... I>
constexpr std::array<Key, sizeof...(I)> CellKeys(std::index_sequence<I...>) {
  return {Key::Checked(catalogue::kCells[I].name)...};
}
inline constexpr std::array<Key, kCellCount> kCellKeys =
    CellKeys(std::make_index_sequence<kCellCount>());

inline const Key& Key::Of(Cell cell) { return kCellKeys[static_cast<std::size_t>(cell)]; }

inline void AppendNumber(std::string& out, std::int64_t number) {
  out += nlohmann::ordered_json(number).dump();
}

inline void AppendOptional(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    AppendJsonString(out, *text);
  } else {
    out += "null";
  }
}

// Writes the members of one object in order: the first without a comma
// before it, the object's braces around them.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  // Writes the member's name and colon; its value follows.
  std::string& Name(const Key& key) {
    out_ += first_ ? key.first() : key.after();
    first_ = false;
    return out_;
  }
  void Text(const Key& key, std::string_view text) { AppendJsonString(Name(key), text); }
  void Optional(const Key& key, const std::optional<std::string>& text) {
    AppendOptional(Name(key), text);
  }
  void Number(const Key& key, std::int64_t number) { AppendNumber(Name(key), number); }
  void Bool(const Key& key, bool value) { Name(key) += value ? "true" : "false"; }

 private:
  std::string& out_;
  bool first_ = true;
};

// Writes the values of an array, a comma between them.
class ArrayWriter {
 public:
  explicit ArrayWriter(std::string& out) : out_(out) { out_ += '['; }
  ~ArrayWriter() { out_ += ']'; }
  ArrayWriter(const ArrayWriter&) = delete;
  ArrayWriter& operator=(const ArrayWriter&) = delete;

  // The place of the next value.
  std::string& Next() {
    if (!first_) out_ += ',';
    first_ = false;
    return out_;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

void AppendTexts(std::string& out, const std::vector<std::string>& texts);
// {"title":...,"route_file":...,"date_time":...,"version":...}
void AppendHeading(std::string& out, std::string_view title,
                   const std::optional<std::string>& routeFile, std::string_view dateTime,
                   std::string_view version);
// A text of the table set, none when empty.
std::optional<std::string> Said(std::string value);
// {"name":...,"row":...,"row_name":...,"frequency":... of a cell, the
// object left open for its text.
void AppendCellHead(std::string& out, const SheetCell& cell);
// {"number":...,"label":...,"unit":... of a clause, left open.
void AppendClauseHead(std::string& out, const SheetClause& clause);

}  // namespace tch::report::json_members
