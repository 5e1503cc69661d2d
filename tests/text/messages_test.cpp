/*
 * Pins the Russian wording of the messages by comparing the strings in full. SystemReason turns an
 * errno value into a phrase, and CannotOpen, CannotRead and CannotWrite set such a phrase after a
 * file name and their own words. The last test also runs a sample of the route messages through
 * two general checks, so a new message is covered there once it is added to the list.
 */
#include "text/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace tch::messages {
namespace {

// The last two digits decide first: 11 to 14 take the third form. Otherwise a last digit of 1
// takes the first form, 2 to 4 the second, and the rest the third, so 101 gives "поле" but 111
// gives "полей".
TEST(Messages, CountsTakeTheRussianPluralOfTheirNoun) {
  const struct {
    std::uint64_t count;
    const char* text;
  } cases[] = {{0, "0 полей"},     {1, "1 поле"},      {2, "2 поля"},
               {4, "4 поля"},      {5, "5 полей"},     {11, "11 полей"},
               {12, "12 полей"},   {14, "14 полей"},   {21, "21 поле"},
               {22, "22 поля"},    {40, "40 полей"},   {101, "101 поле"},
               {111, "111 полей"}, {112, "112 полей"}, {1000001, "1000001 поле"}};
  for (const auto& c : cases)
    EXPECT_EQ(CountOf(c.count, "поле", "поля", "полей"), c.text) << c.count;
}

// The system's reasons are Russian whatever the process locale (the
// C library's strerror answers in English in the C locale and in a program
// that never set its locale).
TEST(Messages, SystemReasonsAreRussianInEveryLocale) {
  EXPECT_EQ(SystemReason(ENOENT), "нет такого файла или папки");
  EXPECT_EQ(SystemReason(EACCES), "нет прав доступа");
  EXPECT_EQ(SystemReason(ENOSPC), "на устройстве не осталось места");
  EXPECT_EQ(SystemReason(EIO), "ошибка ввода-вывода");
  EXPECT_EQ(SystemReason(EROFS), "файловая система доступна только для чтения");
  EXPECT_EQ(SystemReason(EBADF), "поток закрыт");
  // One the unit has no words for is named by its number.
  EXPECT_EQ(SystemReason(-7), "системная ошибка -7");
  EXPECT_EQ(CannotOpen("r.csv", SystemReason(ENOENT)),
            "r.csv: не удаётся открыть: нет такого файла или папки");
  EXPECT_EQ(CannotRead("-", "поток закрыт"), "-: не удаётся прочесть: поток закрыт");
  EXPECT_EQ(CannotWrite("x.pdf", SystemReason(EACCES)),
            "x.pdf: не удаётся записать: нет прав доступа");
}

TEST(Messages, RouteFieldsAreNamedInRussianAndNoTextBreaksALine) {
  // The index counts from 0 and the text from 1, so index 5 is shown as field 6.
  EXPECT_EQ(RouteField(0), "поле 1 (номер)");
  EXPECT_EQ(RouteField(5), "поле 6 (линия)");
  EXPECT_EQ(RouteField(6), "поле 7 (длина)");
  // Here the argument is already the number shown: 8 stays 8.
  EXPECT_EQ(ExtraRouteField(8), "поле 8");
  const std::string texts[] = {RouteTooShort(0),
                               RouteTooShort(1),
                               EndMustBeTerminal(true),
                               std::string(MiddleMustBeTransit()),
                               FieldsMissing(1),
                               TooManyFields(9),
                               IndexOutOfList("10", StationList::kTransitType, 9),
                               NotInList("\"К-61\"", StationList::kLineEquipment),
                               StationNumberNotWhole("153  "),
                               Cp1251Hole(3),
                               StrayUtf8Byte(0, "0xFF")};
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    // The search compares bytes, not letters. It succeeds on any byte of the listed UTF-8 letters,
    // their lead bytes included, so a capital letter alone would pass too.
    EXPECT_NE(text.find_first_of("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"), std::string::npos) << text;
  }
  EXPECT_TRUE(FieldsMissing(1).starts_with("нет поля: в строке 1 поле,")) << FieldsMissing(1);
}

}  // namespace
}  // namespace tch::messages
