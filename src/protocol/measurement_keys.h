#pragma once

// The keys of a measurements file: how the engineer names a result cell,
// in the words of the norm sheet rather than by control name. A key is the
// clause number, then the frequency and the row where the clause has them
// (2.4 and 3.8), or the word that tells the values of a clause apart (3.5
// and 3.6), each in a ";" separated field of its own:
//
//   2.4;300 .. 2.4;3400     excess at a frequency (1020 Hz is the reference)
//   2.4;снижение            decrease over the whole band
//   3.8;300;превышение      excess at a frequency (1900 Hz is the reference)
//   3.8;300;снижение        decrease at a frequency
//   3.5;суммарный  3.5;гармоника  3.5;2f1-f2
//   3.6  (or 3.6;первое)    the first (left) value; 3.6;второе the second
//   2.5 2.6 2.7 2.9 3.2 3.3 3.4 3.7 3.10 3.14   the single value of the clause

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_cells.h"

namespace tch::protocol {

// The key fields of a result cell, as written to a measurements file.
std::vector<std::string> KeyFields(Cell cell);
// The key as one text, fields joined by ";": "3.8;300;снижение".
std::string KeyText(Cell cell);

// The result cell the key fields name; none for any other key. Words are
// compared without blanks, so "по 3-й гармонике" and "3-я гармоника" name
// the same cell as "гармоника"; a fixed reference cell (2.4 at 1020 Hz, 3.8
// at 1900 Hz) is no key. `why` tells what is wrong when there is no cell.
std::optional<Cell> CellOfKey(std::span<const std::string_view> fields, std::string& why);

// The parameter of a cell in words, for the protocol table: "превышение",
// "снижение", "суммарный" ..., empty for a clause of one value.
std::string ParameterText(Cell cell);

}  // namespace tch::protocol
