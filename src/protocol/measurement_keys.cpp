/*
 * Translates between result cells and the ";" separated keys of a measurements file. KeyFields
 * builds a key from the catalogue entry of a cell; CellOfKey goes the other way, finding the
 * clause from the first field and handing the remaining fields to the reader of that clause. Both
 * directions share the same word constants and kDistortionWords, so a changed spelling changes
 * what is written and what is read together. Nothing here throws for a bad key: a reader returns
 * none and fills `why`, which stays untouched when a cell is found.
 */
#include "protocol/measurement_keys.h"

#include <charconv>

#include "text/integer_text.h"
#include "text/messages.h"
#include "text/quote.h"

namespace tch::protocol {
namespace {

constexpr std::string_view kExcessWord = "превышение";
constexpr std::string_view kDecreaseWord = "снижение";
constexpr std::string_view kFirstWord = "первое";
constexpr std::string_view kSecondWord = "второе";

// The words of the three coefficients of clause 3.5, written first, then the
// other spellings read back (blanks removed before comparing).
struct DistortionWords {
  Cell cell;
  std::string_view written;
  // Compared with text that has lost its blanks, so an entry must hold no blank itself or it can
  // never match. The array has a fixed size of two; a cell with no other spelling repeats its
  // written word to fill it.
  std::string_view also[2];
};
constexpr DistortionWords kDistortionWords[] = {
    {Cell::kDistortionTotal, "суммарный", {"суммарный", "суммарный"}},
    {Cell::kDistortionThirdHarmonic, "гармоника", {"3-ягармоника", "по3-йгармонике"}},
    {Cell::kDistortionProduct, "2f1-f2", {"попродукту2f1-f2", "продукт2f1-f2"}},
};

// A text of the file in a refusal: in single quotes, escaped and cut.
std::string Quoted(std::string_view text) {
  return "'" + EscapedForTerminal(text, kQuotedCharacters) + "'";
}

// Cuts spaces and tabs at the ends only and returns a view into the caller's text. The early
// return is needed because a text of blanks alone has no first character to cut from.
std::string_view TrimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Drops inner blanks too, so "3-я гармоника" becomes "3-ягармоника", the form kept in
// kDistortionWords.
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// The whole text must be consumed: "300" gives 300, while "300Гц", "300 " and an empty text give
// none. from_chars skips no leading blank and takes no plus sign.
std::optional<int> Frequency(std::string_view text) {
  int hz = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hz);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return hz;
}

// Lists the frequencies a refusal offers as valid, leaving out the fixed cells because a key for
// one of them is refused as well.
std::string FrequencyList(Clause clause, CellRow row) {
  std::string list;
  for (Cell cell : Info(clause).cells) {
    const CellInfo& info = Info(cell);
    if (info.row != row || IsFixedCell(cell)) continue;
    list += (list.empty() ? "" : ", ") + IntegerText(info.frequencyHz);
  }
  return list;
}

const ClauseInfo* ClauseOfNumber(std::string_view number) {
  for (const ClauseInfo& clause : Clauses())
    if (clause.number == number) return &clause;
  return nullptr;
}

// Separates two failures. A frequency that finds a fixed cell, such as 1020 in clause 2.4, is
// reported as a reference point; a text that is no number or matches no cell gets the list of
// frequencies that would do.
std::optional<Cell> FrequencyCell(Clause clause, CellRow row, std::string_view hzText,
                                  std::string& why) {
  const std::optional<int> hz = Frequency(hzText);
  const std::optional<Cell> cell = hz ? CellAt(clause, row, *hz) : std::nullopt;
  if (cell && !IsFixedCell(*cell)) return cell;
  const std::string_view number = Info(clause).number;
  why = cell ? messages::ReferenceCellNotMeasured(number, hzText)
             : messages::NoMeasuredValueAt(number, Quoted(hzText), FrequencyList(clause, row));
  return std::nullopt;
}

std::optional<Cell> ResponseCell(std::span<const std::string_view> rest, std::string& why) {
  if (rest.size() != 1) {
    why = messages::ResponseKeyForm();
    return std::nullopt;
  }
  // The word is tested before the frequency, since this one cell covers the whole band and has no
  // frequency to look up.
  if (WithoutBlanks(rest[0]) == kDecreaseWord) return Cell::kResponseDecrease;
  return FrequencyCell(Clause::k2_4, CellRow::kExcess, rest[0], why);
}

std::optional<Cell> DelayCell(std::span<const std::string_view> rest, std::string& why) {
  // A wrong number of fields leaves the row empty, which equals neither word, so the check below
  // refuses both faults with one message.
  const std::string row = rest.size() == 2 ? WithoutBlanks(rest[1]) : std::string();
  if (row != kExcessWord && row != kDecreaseWord) {
    why = messages::DelayKeyForm();
    return std::nullopt;
  }
  return FrequencyCell(Clause::k3_8, row == kExcessWord ? CellRow::kExcess : CellRow::kDecrease,
                       rest[0], why);
}

std::optional<Cell> DistortionCell(std::span<const std::string_view> rest, std::string& why) {
  if (rest.size() == 1) {
    const std::string word = WithoutBlanks(rest[0]);
    for (const DistortionWords& words : kDistortionWords)
      if (word == words.written || word == words.also[0] || word == words.also[1])
        return words.cell;
  }
  why = messages::DistortionKeyForm();
  return std::nullopt;
}

std::optional<Cell> ModulationCell(std::span<const std::string_view> rest, std::string& why) {
  // KeyFields writes the first value as a bare "3.6", so an empty rest has to read as that cell.
  if (rest.empty()) return Cell::kParasiticModulationFirst;
  if (rest.size() == 1) {
    const std::string word = WithoutBlanks(rest[0]);
    if (word == kFirstWord) return Cell::kParasiticModulationFirst;
    if (word == kSecondWord) return Cell::kParasiticModulationSecond;
  }
  why = messages::ModulationKeyForm();
  return std::nullopt;
}

}  // namespace

// Whatever is pushed here must be accepted by the reader of the same clause in CellOfKey, or a
// written file could not be loaded again. Clauses without a case of their own are named by the
// number alone.
std::vector<std::string> KeyFields(Cell cell) {
  const CellInfo& info = Info(cell);
  std::vector<std::string> fields{std::string(Info(info.clause).number)};
  switch (info.clause) {
    case Clause::k2_4:
      fields.push_back(info.row == CellRow::kDecrease ? std::string(kDecreaseWord)
                                                      : IntegerText(info.frequencyHz));
      break;
    case Clause::k3_8:
      fields.push_back(IntegerText(info.frequencyHz));
      fields.emplace_back(info.row == CellRow::kDecrease ? kDecreaseWord : kExcessWord);
      break;
    case Clause::k3_5:
      for (const DistortionWords& words : kDistortionWords)
        if (words.cell == cell) fields.emplace_back(words.written);
      break;
    case Clause::k3_6:
      if (cell == Cell::kParasiticModulationSecond) fields.emplace_back(kSecondWord);
      break;
    default:
      break;
  }
  return fields;
}

std::string KeyText(Cell cell) {
  std::string text;
  for (const std::string& field : KeyFields(cell)) text += (text.empty() ? "" : ";") + field;
  return text;
}

std::optional<Cell> CellOfKey(std::span<const std::string_view> fields, std::string& why) {
  // The clause number as written, blanks around it aside: "2 .4" is no
  // clause.
  const ClauseInfo* clause = fields.empty() ? nullptr : ClauseOfNumber(TrimmedBlanks(fields[0]));
  if (clause == nullptr) {
    why = messages::NoClauseOfTheSheet(Quoted(fields.empty() ? std::string_view() : fields[0]));
    return std::nullopt;
  }
  // A clause was found, so there is at least a first field and the subspan is in range.
  const std::span<const std::string_view> rest = fields.subspan(1);
  switch (clause->id) {
    case Clause::k2_4:
      return ResponseCell(rest, why);
    case Clause::k3_8:
      return DelayCell(rest, why);
    case Clause::k3_5:
      return DistortionCell(rest, why);
    case Clause::k3_6:
      return ModulationCell(rest, why);
    default:
      // A clause that reaches this branch is treated as having one value, so its first cell is the
      // answer. A new clause with several cells needs a case above and one in KeyFields.
      if (rest.empty()) return clause->cells.front();
      why = messages::ClauseHasOneValue(clause->number);
      return std::nullopt;
  }
}

std::string ParameterText(Cell cell) {
  const CellInfo& info = Info(cell);
  // A caption from the catalogue wins over the words derived from the clause and the row.
  if (!info.caption.empty()) return std::string(info.caption);
  if (info.clause == Clause::k3_6)
    return cell == Cell::kParasiticModulationFirst ? "первое значение" : "второе значение";
  if (info.row == CellRow::kExcess) return std::string(kExcessWord);
  if (info.row == CellRow::kDecrease) return std::string(kDecreaseWord);
  return {};
}

}  // namespace tch::protocol
