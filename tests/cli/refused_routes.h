/*
 * Pairs broken route files with the start of the message the reader must give for each. Rows are
 * put together from sound lines, held in the strings first, transit and last, and from lines with
 * the break written out, so that the break sits at a chosen line and field. The message opens with
 * that line and, for a break in a field, the field's number and name, so a row fixes the place as
 * well as the reason. Each call builds the table anew, and nothing is shared between callers.
 */
#pragma once

#include <string>
#include <vector>

namespace tch::test {

// Route files that the reader refuses, each with the beginning of its
// message after "route.csv:" (the line number, then the field).
struct RefusedRoute {
  // Letters and digits only and different in each row, as googletest demands of the names of
  // parameterised tests.
  const char* name;
  // A std::string and not a char pointer because some rows hold a NUL byte, which would end a C
  // string early.
  std::string content;  // UTF-8, or converted to Windows-1251 when cp1251 is set
  // To be compared as a beginning, not as the whole: the LineIndex59 row stops inside a bracket at
  // "(0 to 58", and the LengthNegative row leaves out the range.
  std::string message;
  // Last and false by default, so that other rows can leave it out. Rows with a stray byte such as
  // 0xFF must leave it unset, as their content is not valid UTF-8 to convert from.
  bool cp1251 = false;
};

// Being inline lets several test files include this header without a clash of definitions. The s
// suffix from string_literals is needed where content holds \0: it keeps the literal's full
// length, while a plain literal added to a std::string would stop at the NUL, and in NulByte that
// would leave just the sound text of last.
inline std::vector<RefusedRoute> RefusedRoutes() {
  using namespace std::string_literals;
  // A sound first station: terminal, transit type ТЧ, no receive equipment, then transmit
  // equipment, a line and its length. The closing line break is needed, since rows add the next
  // station straight after it and count on it for their line numbers.
  const std::string first = "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n";
  // A sound station of transit type ПГ: it has a line section but neither receive nor transmit
  // equipment.
  const std::string transit = "21154;Транзитная;ПГ;;;К-60;250\n";
  // The mirror of first: receive equipment only, no line and length 0. Rows whose break is in the
  // first station add it so that the route still has its two ends.
  const std::string last = "21155;Оконечная;ТЧ;СИП-60;;;0\n";
  return {
      // Routes the route entry dialog could not have produced.
      {"EmptyFile", "", "1: the route has no station; it needs at least two"},
      {"OnlyComments", "# number;kind\n\n   # nothing\n", "3: the route has no station"},
      {"OneStation", first, "1: the route has one station; it needs at least two"},
      {"FirstIsTransit", "21153;Транзитная;ТЧ;;СИП-60;К-60;100\n" + last,
       "1: field 2 (kind): the first station must be a terminal station (Оконечная)"},
      {"FirstGroupTransit", "21153;Оконечная;ПГ;;;К-60;100\n" + last,
       "1: field 3 (transit): the first station must have the transit type ТЧ"},
      {"FirstWithoutTransitType", "21153;Оконечная;;;СИП-60;К-60;100\n" + last,
       "1: field 3 (transit): the first station must have the transit type ТЧ"},
      {"FirstWithReceive", "21153;Оконечная;ТЧ;СИП-60;СИП-60;К-60;100\n" + last,
       "1: field 4 (receive): the first station has no receive equipment"},
      {"LastIsTransit", first + "21155;Транзитная;ТЧ;СИП-60;;;0\n",
       "2: field 2 (kind): the last station must be a terminal station (Оконечная)"},
      {"LastGroupTransit", first + "21155;Оконечная;ВГ;;;;0\n",
       "2: field 3 (transit): the last station must have the transit type ТЧ"},
      {"LastWithTransmit", first + "21155;Оконечная;ТЧ;СИП-60;СИП-60;;0\n",
       "2: field 5 (transmit): the last station has no transmit equipment"},
      {"LastWithLine", first + "21155;Оконечная;ТЧ;СИП-60;;К-60;0\n",
       "2: field 6 (line): the last station has no line section"},
      {"LastWithLength", first + "21155;Оконечная;ТЧ;СИП-60;;;100\n",
       "2: field 7 (length): the last station has no line section, so its length is 0"},
      {"TerminalInBetween", first + "21154;Оконечная;ТЧ;СИП-60;;;0\n" + last,
       "2: field 2 (kind): a station between the first and the last must be a transit station"},
      {"GroupTransitWithReceive", first + "21154;Транзитная;ПГ;СИП-60;;К-60;250\n" + last,
       "2: field 4 (receive): a transit station of transit type ПГ has no receive equipment"},
      {"DigitalTransitWithTransmit", first + "21154;Транзитная;ЧЦТ;;САЦО;Цыфровые;250\n" + last,
       "2: field 5 (transmit): a transit station of transit type ЧЦТ has no transmit equipment"},
      {"NoTransitTypeWithReceive", first + "21154;Транзитная;;СИП-60;;К-60;250\n" + last,
       "2: field 4 (receive): a transit station without a transit type has no receive "
       "equipment"},
      {"RuleOnLaterLine", "# header\n\n" + first + transit + transit + "21155;Оконечная;ТЧ;0;;;5\n",
       "6: field 7 (length)"},

      // Unknown texts, indices and numbers out of range.
      {"UnknownLine", "21153;Оконечная;ТЧ;;СИП-60;К-61;100\n" + last,
       "1: field 6 (line): \"К-61\" is not in the line equipment list"},
      {"LookAlikeLatinC", "21153;Оконечная;ТЧ;;CИП-60;К-60;100\n" + last,
       "1: field 5 (transmit): \"CИП-60\" is not in the channel equipment list; it differs "
       "from item 0 \"СИП-60\" only in look-alike Latin and Cyrillic letters"},
      {"LookAlikeCyrillicInLatinItem", "21153;Оконечная;ТЧ;;СИП-60;НС-4 TELETRA;100\n" + last,
       "1: field 6 (line): \"НС-4 TELETRA\" is not in the line equipment list; it differs "
       "from item 55 \"HC-4 TELETRA\" only in look-alike"},
      {"LookAlikeKind", "21153;Oконечная;ТЧ;;СИП-60;К-60;100\n" + last,
       "1: field 2 (kind): \"Oконечная\" is not a station kind (Транзитная or 0, Оконечная or "
       "1); it differs from \"Оконечная\" only in look-alike"},
      {"UnknownTransitType", first + "21154;Транзитная;ТЧ2;;;К-60;250\n" + last,
       "2: field 3 (transit): \"ТЧ2\" is not in the transit type list"},
      {"UnknownKind", "21153;Конечная;ТЧ;;СИП-60;К-60;100\n" + last,
       "1: field 2 (kind): \"Конечная\" is not a station kind"},
      {"KindIndexTwo", "21153;2;ТЧ;;СИП-60;К-60;100\n" + last,
       "1: field 2 (kind): \"2\" is not a station kind"},
      {"CaseDiffers", "21153;Оконечная;ТЧ;;СИП-60;к-60;100\n" + last,
       "1: field 6 (line): \"к-60\" is not in the line equipment list"},
      {"TransitIndexTen", first + "21154;Транзитная;10;;;К-60;250\n" + last,
       "2: field 3 (transit): index 10 is out of the transit type list (0 to 9, or -1 for "
       "nothing chosen)"},
      {"ReceiveIndexFour", first + "21155;Оконечная;ТЧ;4;;;0\n",
       "2: field 4 (receive): index 4 is out of the channel equipment list (0 to 3"},
      {"LineIndex59", "21153;Оконечная;ТЧ;;СИП-60;59;100\n" + last,
       "1: field 6 (line): index 59 is out of the line equipment list (0 to 58"},
      {"LineIndexMinusTwo", "21153;Оконечная;ТЧ;;СИП-60;-2;100\n" + last,
       "1: field 6 (line): \"-2\" is not in the line equipment list"},
      {"NumberTooLarge", "100000;Оконечная;ТЧ;;СИП-60;К-60;100\n" + last,
       "1: field 1 (number): \"100000\" is not a station number from 0 to 99999"},
      {"NumberNotDigits", "2115a;Оконечная;ТЧ;;СИП-60;К-60;100\n" + last,
       "1: field 1 (number): \"2115a\" is not a station number"},
      {"NumberEmpty", first + ";Оконечная;ТЧ;СИП-60;;;0\n",
       "2: field 1 (number): \"\" is not a station number"},
      {"LengthTooLarge", "21153;Оконечная;ТЧ;;СИП-60;К-60;1001\n" + last,
       "1: field 7 (length): \"1001\" is not a length from 0 to 1000 km"},
      {"LengthNegative", "21153;Оконечная;ТЧ;;СИП-60;К-60;-1\n" + last,
       "1: field 7 (length): \"-1\" is not a length"},
      {"LengthFraction", "21153;Оконечная;ТЧ;;СИП-60;К-60;1,5\n" + last,
       "1: field 7 (length): \"1,5\" is not a length"},
      {"LengthEmpty", "21153;Оконечная;ТЧ;;СИП-60;К-60;\n" + last,
       "1: field 7 (length): \"\" is not a length"},

      // Field count and quoting.
      {"SixFields", "21153;Оконечная;ТЧ;;СИП-60;К-60\n" + last,
       "1: field 7 (length): missing: the line has 6 fields, a station has 7"},
      {"OneField", first + "21155\n", "2: field 2 (kind): missing: the line has 1 field,"},
      {"EightFields", "21153;Оконечная;ТЧ;;СИП-60;К-60;100;5\n" + last,
       "1: field 8: too many fields: the line has 8, a station has 7"},
      {"TwoTrailingSemicolons", "21153;Оконечная;ТЧ;;СИП-60;К-60;100;;\n" + last,
       "1: field 8: too many fields: the line has 9"},
      {"LoneQuoteInQuotedField", "21153;Оконечная;ТЧ;;СИП-60;\"К-60\"1\";100\n" + last,
       "1: field 6 (line): broken quote in \"\"К-60\"1\"\""},
      {"QuoteAlone", "21153;Оконечная;ТЧ;;\";К-60;100\n" + last,
       "1: field 5 (transmit): broken quote in \"\"\""},
      {"QuoteNotClosed", "21153;Оконечная;ТЧ;;СИП-60;\"К-60;100\n" + last,
       "1: field 6 (line): \"\"К-60\" is not in the line equipment list"},
      {"QuotedNumberWithBlank", "\" 21153\";Оконечная;ТЧ;;СИП-60;К-60;100\n" + last,
       "1: field 1 (number): \" 21153\" is not a station number"},

      // Encodings and bytes.
      {"Cp1251UnknownItem", "21153;Оконечная;ТЧ;;СИП-60;К-61;100\r\n" + last,
       "1: field 6 (line): \"К-61\" is not in the line equipment list", true},
      {"Cp1251RuleBroken", first + "21155;Оконечная;ТЧ;СИП-60;;;7\n",
       "2: field 7 (length): the last station has no line section", true},
      {"NulByte", first + "21155;Оконечная;ТЧ;СИП-60;;;0\0\n"s,
       "2: a NUL byte: this is not a text file"},
      {"NulByteInComment", "# \0\n"s + first + last, "1: a NUL byte"},
      // One byte that is not UTF-8 in a file that is UTF-8 elsewhere is named
      // where it stands, rather than reading the whole file as Windows-1251.
      {"StrayByteInUtf8", "# \xFF\n" + first + last,
       "1: byte 3 (0xFF) is not UTF-8, though the file's other text is"},
      {"StrayByteInUtf8AfterBom", "\xEF\xBB\xBF\xC0" + first + last,
       "1: byte 4 (0xC0) is not UTF-8"},
      {"StrayByteInUtf8OnLaterLine", first + "21155;Оконечная;ТЧ;СИП\xD0-60;;;0\n",
       "2: byte 37 (0xD0) is not UTF-8"},
      {"ControlCharacterShownEscaped", "21153;Оконечная;ТЧ;;СИП-60;К-60\x01;100\n" + last,
       "1: field 6 (line): \"К-60\\x01\" is not in the line equipment list"},
  };
}

}  // namespace tch::test
