/*
 * Builds the Russian wording of the program's messages from values the callers pass in; nothing
 * here prints or keeps state. Fixed messages come back as views of string literals, valid for the
 * whole run, while messages with values in them are new strings that do not refer to their
 * arguments. Some results are parts of others: SystemReason gives the clause that goes in as a
 * `reason`, and the texts beginning with a semicolon are tails to append to another message.
 * Ranges, field counts and key forms are mostly spelled out in the literals, so they must be kept
 * in step with the checks that report them.
 */
#include "text/messages.h"

#include <cerrno>

#include "text/integer_text.h"

namespace tch::messages {
namespace {

// Copies both parts into a string of its own, so the result outlives the views it was made from.
std::string Joined(std::string_view a, std::string_view b) {
  std::string text(a);
  text += b;
  return text;
}

// Gives "file: what: reason". An empty reason drops its colon too, so the message does not end in
// a dangling ": ".
std::string FileMessage(std::string_view file, std::string_view what, std::string_view reason) {
  std::string text(file);
  text.append(": ").append(what);
  if (!reason.empty()) text.append(": ").append(reason);
  return text;
}

// The names are in the genitive because they follow "вне списка" and "нет в списке". A value
// outside the enumeration gives an empty name.
std::string_view ListGenitive(StationList list) {
  switch (list) {
    case StationList::kTransitType:
      return "типов транзита";
    case StationList::kChannelEquipment:
      return "каналообразующего оборудования";
    case StationList::kLineEquipment:
      return "линейного оборудования";
  }
  return {};
}

// Prints the position as given. Callers test for 0, their mark for an unknown position, before
// they come here.
std::string ByteNumbered(std::size_t byte) { return "байт " + IntegerText(byte); }

// Lists the seven fields in order. FieldsMissing and TooManyFields write the 7 as a literal beside
// it, so a change to this list means changing both.
constexpr std::string_view kStationFields =
    "(номер;тип станции;транзит;приём;передача;линия;длина)";

}  // namespace

// Picks the Russian noun form by the last digits: 1 and 21 take `one`, 2 to 4 and 22 to 24 take
// `few`, the rest take `many`.
std::string CountOf(std::uint64_t count, std::string_view one, std::string_view few,
                    std::string_view many) {
  const std::uint64_t lastTwo = count % 100;
  const std::uint64_t last = count % 10;
  std::string_view noun = many;
  // The numbers ending in 11 to 14 keep `many` whatever their last digit: 12 and 112 both end in
  // 2, yet neither takes `few`, while 102 does.
  if (lastTwo < 11 || lastTwo > 14) {
    if (last == 1) noun = one;
    if (last >= 2 && last <= 4) noun = few;
  }
  return IntegerText(count) + " " + std::string(noun);
}

// Takes the error number as an argument and does not read errno itself, so the caller has to pass
// it on before another call can overwrite it. The texts are clauses without a capital or a full
// stop, ready to stand after a colon.
std::string SystemReason(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
      return "на устройстве не осталось места";
    case EDQUOT:
      return "превышена дисковая квота";
    case EFBIG:
      return "файл слишком велик";
    case EACCES:
      return "нет прав доступа";
    case EPERM:
      return "операция не позволена";
    case EROFS:
      return "файловая система доступна только для чтения";
    case ENOENT:
      return "нет такого файла или папки";
    case ENOTDIR:
      return "часть пути не является папкой";
    case EISDIR:
      return "это папка";
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case ELOOP:
      return "символьные ссылки образуют петлю";
    case EIO:
      return "ошибка ввода-вывода";
    case EBADF:
      // Shares the wording with ClosedStream, so a closed stream reads the same whether it was
      // found through errno or reported directly.
      return std::string(ClosedStream());
    case EPIPE:
      return "читающая сторона канала закрыта";
    case ENXIO:
      return "нет такого устройства или адреса";
    case ENODEV:
      return "нет такого устройства";
    case ETXTBSY:
      return "файл занят";
    case EBUSY:
      return "устройство или ресурс занят";
    // The limit of the process and the limit of the whole system get one text.
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    case EXDEV:
      return "файлы на разных файловых системах";
    case ENOMEM:
      return "недостаточно памяти";
    case EINVAL:
      return "недопустимый аргумент";
    // On Linux EWOULDBLOCK has the same value, so it is covered here, and a case of its own would
    // be a duplicate label that does not compile.
    case EAGAIN:
      return "ресурс временно недоступен";
    case EINTR:
      return "прервано сигналом";
    case ESTALE:
      return "устаревший дескриптор сетевого файла";
    // On Linux ENOTSUP has the same value and is covered by this case.
    case EOPNOTSUPP:
      return "операция не поддерживается";
    case ECONNRESET:
      return "соединение сброшено";
    case ENOTCONN:
      return "нет соединения";
    case EEXIST:
      return "файл уже существует";
    default:
      // An unlisted error keeps its number, so that it can still be looked up.
      return "системная ошибка " + IntegerText(errorNumber);
  }
}

// Takes `from` before `to`, the reverse of ConvertCodePage and iconv_open; both are strings, so
// swapped arguments would compile and name the wrong direction.
std::string NoCodePageConversion(std::string_view from, std::string_view to,
                                 std::string_view reason) {
  return "Текст не перевести из " + std::string(from) + " в " + std::string(to) +
         ": в системе нет такого преобразования (iconv_open: " + std::string(reason) + ")";
}

std::string CannotOpen(std::string_view file, std::string_view reason) {
  return FileMessage(file, "не удаётся открыть", reason);
}

std::string CannotRead(std::string_view file, std::string_view reason) {
  return FileMessage(file, "не удаётся прочесть", reason);
}

std::string CannotWrite(std::string_view file, std::string_view reason) {
  return FileMessage(file, "не удаётся записать", reason);
}

std::string FileNotWritten(std::string_view file, std::string_view reason) {
  // An empty name stands for standard output. The noun changes with it, but "не записан" agrees
  // with both.
  return (file.empty() ? std::string("Стандартный вывод") : "Файл " + std::string(file)) +
         " не записан: " + std::string(reason);
}

std::string_view ClosedStream() { return "поток закрыт"; }

// `what` names the expected thing in the nominative, as it follows "а не".
std::string FolderNotFile(std::string_view what) { return Joined("это папка, а не ", what); }

// The limit is in MiB, not bytes: for a limit of 1 << 20 bytes the caller passes 1.
std::string LargerThan(std::size_t limitMiB, std::string_view what) {
  return "больше " + IntegerText(limitMiB) + " МиБ: это не " + std::string(what);
}

std::string_view NulByte() { return "байт NUL: это не текстовый файл"; }

// Positions count from one, since 0 means the position is not known: 17 gives "байт 17 (0x98)", 0
// gives just "байт 0x98".
std::string Cp1251Hole(std::size_t byte) {
  return (byte == 0 ? std::string("байт 0x98") : ByteNumbered(byte) + " (0x98)") +
         " не относится ни к UTF-8, ни к Windows-1251: сохраните файл в UTF-8 или "
         "Windows-1251";
}

// Uses 0 for an unknown position, as Cp1251Hole does. `hex` is printed as given with no prefix
// added, so the caller supplies "0xFF" if it wants the 0x shown.
std::string StrayUtf8Byte(std::size_t byte, std::string_view hex) {
  return (byte == 0 ? "байт " + std::string(hex)
                    : ByteNumbered(byte) + " (" + std::string(hex) + ")") +
         " не UTF-8, хотя остальной текст файла в UTF-8: сохраните файл в UTF-8 (или весь в "
         "Windows-1251)";
}

std::string TooLargeForMemory(std::string_view file) {
  return Joined(file, ": слишком велик, чтобы уместиться в памяти");
}

// Being a literal, this text needs no allocation, which matters when it is reported just after
// memory ran out.
std::string_view OutOfMemory() { return "не хватило памяти: расчёт остановлен (std::bad_alloc)"; }

std::string UnknownOption(std::string_view option) {
  return Joined("неизвестный параметр ", option);
}

std::string OptionNeedsValue(std::string_view option) {
  return "у параметра " + std::string(option) + " нет значения";
}

std::string OptionNeeds(std::string_view option, std::string_view what) {
  return "параметру " + std::string(option) + " нужно " + std::string(what);
}

std::string FormatChoices(std::string_view option, std::string_view choices,
                          std::string_view given) {
  return std::string(option) + " принимает " + std::string(choices) + ", а не '" +
         std::string(given) + "'";
}

std::string NoSuchFolder(std::string_view what) { return Joined(what, ": нет такой папки"); }

std::string_view StandardInputOnce() { return "стандартный ввод (-) читается только один раз"; }

std::string_view NoRouteFileGiven() { return "не указан файл трассы"; }

std::string TakesNoRouteFile(std::string_view option) {
  return std::string(option) + " не принимает файла трассы";
}

std::string NotWithTableMode(std::string_view option, std::string_view mode) {
  return std::string(option) + " не применяется с " + std::string(mode);
}

std::string TakesOneRouteFile(std::string_view option) {
  return std::string(option) + " принимает только один файл трассы";
}

std::string OnlyFormats(std::string_view option, std::string_view formats) {
  return std::string(option) + " пишет только " + std::string(formats);
}

std::string OneAtATime(std::string_view options) {
  return std::string(options) + " задаются по одному";
}

std::string_view CompareTakesNoDataRoot() {
  return "--compare-tables берёт свои две папки, без --data-root";
}

std::string SeeHelp(std::string_view program) {
  return "Подробнее: " + std::string(program) + " --help";
}

std::string_view ReportNotWritten() { return "отчёт не записан"; }

std::string ExportFormatByName(std::string_view file) {
  return "--export " + std::string(file) + ": имя файла должно кончаться на .pdf, .html или .csv";
}

std::string_view ExportNeedsRouteFile() { return "для --export нужен файл трассы"; }

std::string OneRouteFileOnly(std::string_view extra) {
  return "файл трассы можно указать только один, а указан ещё '" + std::string(extra) + "'";
}

std::string_view UnknownError() { return "неизвестная ошибка"; }

std::string BatchProgress(std::size_t done, std::size_t total) {
  return "готово трасс: " + IntegerText(done) + " из " + IntegerText(total);
}

std::string RegisterProgramNotStarted(std::string_view program, std::string_view reason) {
  return "программа реестра каналов " + std::string(program) +
         " не запускается: " + std::string(reason);
}

std::string RegisterModuleNotLoaded(std::string_view module, std::string_view reason) {
  return "Реестр каналов недоступен: модуль " + std::string(module) +
         " не загружается: " + std::string(reason);
}

// `field` counts from zero and is shown from one: 0 gives "поле 1" with the first name in
// brackets. An index at or past kRouteFieldCount gets the number alone, as there is no name to
// read for it.
std::string RouteField(std::size_t field) {
  std::string text = "поле " + IntegerText(field + 1);
  if (field < kRouteFieldCount) text.append(" (").append(kRouteFieldNames[field]).append(")");
  return text;
}

// Takes a number that already counts from one, unlike RouteField, and adds nothing to it.
std::string ExtraRouteField(std::size_t fieldNumber) { return "поле " + IntegerText(fieldNumber); }

// Meant for 0 or 1 stations: any count other than 0 is worded as a single station.
std::string RouteTooShort(std::size_t stations) {
  return std::string(stations == 0 ? "в трассе нет ни одной станции" : "в трассе одна станция") +
         "; нужно не меньше двух, от оконечной станции, где начинается канал, до дальней "
         "оконечной станции";
}

std::string EndMustBeTerminal(bool first) {
  return std::string(first ? "первая" : "последняя") + " станция должна быть оконечной (Оконечная)";
}

std::string EndMustBeTchTransit(bool first) {
  return std::string(first ? "у первой" : "у последней") + " станции тип транзита должен быть ТЧ";
}

std::string_view FirstHasNoReceive() { return "у первой станции нет оборудования приёма"; }

std::string_view LastHasNoTransmit() { return "у последней станции нет оборудования передачи"; }

std::string_view LastHasNoLineEquipment() {
  return "у последней станции нет линейного участка, а значит, и линейного оборудования";
}

std::string_view LastHasNoLength() {
  return "у последней станции нет линейного участка, поэтому её длина 0";
}

std::string_view MiddleMustBeTransit() {
  return "станция между первой и последней должна быть транзитной (Транзитная); трасса "
         "кончается на первой оконечной станции после первой";
}

std::string GroupTransitHasNoReceive(std::string_view type) {
  return "у транзитной станции с типом транзита " + std::string(type) +
         " нет оборудования приёма (оно есть только у транзита ТЧ)";
}

std::string GroupTransitHasNoTransmit(std::string_view type) {
  return "у транзитной станции с типом транзита " + std::string(type) +
         " нет оборудования передачи (оно есть только у транзита ТЧ)";
}

std::string_view UntypedTransitHasNoReceive() {
  return "у транзитной станции без типа транзита нет оборудования приёма (с оборудованием "
         "приёма она транзит ТЧ: укажите тип транзита ТЧ)";
}

// The count is what the line holds, not how many are absent: 3 gives "в строке 3 поля", 5 gives "в
// строке 5 полей".
std::string FieldsMissing(std::size_t fields) {
  return "нет поля: в строке " + CountOf(fields, "поле", "поля", "полей") + ", у станции их 7 " +
         std::string(kStationFields);
}

std::string TooManyFields(std::size_t fields) {
  return "лишнее поле: в строке " + CountOf(fields, "поле", "поля", "полей") + ", у станции их 7 " +
         std::string(kStationFields);
}

std::string BrokenQuote(std::string_view shown) { return Joined("непарная кавычка в ", shown); }

std::string BrokenQuoteInside(std::string_view shown) {
  return BrokenQuote(shown) + " (кавычка внутри поля в кавычках пишется \"\")";
}

// The range is wording alone; nothing here checks it, so it has to follow the bounds that the
// caller tests.
std::string NotAStationNumber(std::string_view shown) {
  return Joined(shown, " не номер станции от 0 до 99999");
}

std::string NotAStationKind(std::string_view shown) {
  return Joined(shown, " не тип станции (Транзитная или 0, Оконечная или 1)");
}

// A tail for a message such as NotAStationKind: it opens with a semicolon and does not make sense
// by itself.
std::string KindLooksAlike(std::string_view shownItem) {
  return "; от " + std::string(shownItem) +
         " отличается только похожими латинскими и русскими буквами";
}

// `lastIndex` is the last valid index, not the size: for a list of five items pass 4, and the text
// says "от 0 до 4".
std::string IndexOutOfList(std::string_view digits, StationList list, std::size_t lastIndex) {
  return "индекс " + std::string(digits) + " вне списка " + std::string(ListGenitive(list)) +
         " (от 0 до " + IntegerText(lastIndex) + ", или -1, когда ничего не выбрано)";
}

std::string NotInList(std::string_view shown, StationList list) {
  return std::string(shown) + " нет в списке " + std::string(ListGenitive(list));
}

// The tail that fits after NotInList. The index is printed from zero as it is, matching the range
// in IndexOutOfList, not shifted by one as in RouteField.
std::string ItemLooksAlike(std::size_t index, std::string_view shownItem) {
  return "; от пункта " + IntegerText(index) + " " + std::string(shownItem) +
         " отличается только похожими латинскими и русскими буквами";
}

std::string NotALength(std::string_view shown) {
  return Joined(shown, " не длина от 0 до 1000 км");
}

// Empty input gets its own sentence, as the general one would show an empty pair of quotation
// marks.
std::string StationNumberNotWhole(std::string_view digits) {
  if (digits.empty()) return "Номер станции не введён: наберите от одной до пяти цифр.";
  return "Номер станции «" + std::string(digits) +
         "» не читается как целое число: пустые позиции (_) допустимы только в начале номера.";
}

// Shows the typed text and the value kept in its place: "1200" held at 1000 gives "1200 → 1000 км"
// and the allowed range.
std::string LengthKeptAtBound(std::string_view typed, int keptKm) {
  return std::string(typed) + " → " + IntegerText(keptKm) + " км: длина участка от 0 до 1000 км";
}

// For text that does not read as a whole number; the message tells the user that the length has
// become 0, so it holds true while the caller does set 0.
std::string LengthNotWhole(std::string_view typed) {
  return "«" + std::string(typed) + "» → 0 км: длина участка — целое число от 0 до 1000 км";
}

std::string MeasurementTooManyFields(std::size_t maxFields) {
  // After "больше" the noun is in the genitive, so the forms differ from those in FieldsMissing: 4
  // gives "больше 4 полей", not "поля", and 21 gives "больше 21 поля".
  return "больше " + CountOf(maxFields, "поля", "полей", "полей") +
         ": строка пишется так: пункт;[частота;][строка;]значение";
}

std::string_view MeasurementWithoutValue() {
  return "нет значения: строка пишется так: пункт;[частота;][строка;]значение, например 2.7;52";
}

std::string UnknownMeasurementKey(std::string_view why) {
  return Joined("неизвестный ключ: ", why);
}

std::string NotANumber(std::string_view quoted) { return Joined(quoted, " не число"); }

std::string NotACountOfTimes(std::string_view quoted) {
  return Joined(quoted, " не число раз: целое число, 0 — ни разу");
}

// The limit comes from the caller and is printed in full without grouping, so the text follows the
// check by itself.
std::string CountOfTimesTooLarge(std::string_view quoted, std::uint64_t maxCount) {
  return std::string(quoted) + " не число раз: не больше " + IntegerText(maxCount);
}

std::string BeyondSinglePrecision(std::string_view quoted) {
  return Joined(quoted, " вне одинарной точности (не больше 3,4·10^38 по модулю)");
}

// `firstLine` is printed as given, so it should already count from one, as lines are shown to the
// user.
std::string MeasuredTwice(std::string_view key, std::size_t firstLine) {
  return std::string(key) + " измерен дважды (впервые в строке " + IntegerText(firstLine) + ")";
}

std::string NoClauseOfTheSheet(std::string_view quoted) {
  return Joined(quoted, " не пункт листа норм (2.4, 3.8, 2.5 ... 3.14)");
}

// `frequencies` goes into the brackets unchanged, so it has to arrive as finished text that lists
// or describes what the clause accepts.
std::string NoMeasuredValueAt(std::string_view clause, std::string_view quotedHz,
                              std::string_view frequencies) {
  return "в пункте " + std::string(clause) + " нет измеряемого значения на частоте " +
         std::string(quotedHz) + " Гц (" + std::string(frequencies) + ")";
}

std::string ReferenceCellNotMeasured(std::string_view clause, std::string_view hz) {
  return "значение пункта " + std::string(clause) + " на " + std::string(hz) +
         " Гц опорное, всегда 0: его не измеряют";
}

std::string_view ResponseKeyForm() {
  return "в пункте 2.4 перед значением стоит частота или 'снижение', например 2.4;300;2,1";
}

std::string_view DelayKeyForm() {
  return "в пункте 3.8 перед значением стоят частота и 'превышение' или 'снижение', например "
         "3.8;300;превышение;7,5";
}

std::string_view DistortionKeyForm() {
  return "в пункте 3.5 перед значением стоит 'суммарный', 'гармоника' или '2f1-f2'";
}

std::string_view ModulationKeyForm() {
  return "в пункте 3.6 перед значением не стоит ничего, 'первое' или 'второе'";
}

// The clause appears twice, the second time as a line to type: 2.7 gives "у пункта 2.7 одно
// значение: 2.7;значение".
std::string ClauseHasOneValue(std::string_view clause) {
  return "у пункта " + std::string(clause) + " одно значение: " + std::string(clause) + ";значение";
}

// `folder` is the parent of DATA, and `origin` decides how the sentence explains the choice of it.
// For kNotFound the folder is the working folder instead, where no DATA was found.
std::string TablesSearchedIn(std::string_view folder, TableFolderOrigin origin) {
  std::string data(folder);
  // Adds a slash unless one is there, so "/norms" and "/norms/" both give "/norms/DATA". An empty
  // folder gives the relative "DATA", not "/DATA" at the root.
  if (!data.empty() && data.back() != '/') data += '/';
  data += "DATA";
  switch (origin) {
    case TableFolderOrigin::kOption:
      return "Таблица искалась в папке " + data + ": её указал параметр --data-root.";
    case TableFolderOrigin::kEnvironment:
      return "Таблица искалась в папке " + data +
             ": её указала переменная окружения TCH_NORMS_DATA.";
    case TableFolderOrigin::kWorkingFolder:
      return "Таблица искалась в папке " + data + " рабочей папки.";
    case TableFolderOrigin::kInstalled:
      return "Таблица искалась в папке " + data + " установленных с программой таблиц.";
    case TableFolderOrigin::kChosen:
      return "Таблица искалась в папке " + data +
             " набора таблиц, выбранного в «Нормы → Набор таблиц…».";
    // Leaves the switch for the text below, which names `folder` itself and not `data`, because
    // there is no DATA folder to point at.
    case TableFolderOrigin::kNotFound:
      break;
  }
  return "Папки DATA нет ни в рабочей папке " + std::string(folder) +
         ", ни среди установленных с программой таблиц; укажите папку таблиц параметром "
         "--data-root или переменной окружения TCH_NORMS_DATA.";
}

// `sections` must not be negative: CountOf takes an unsigned count, and the cast would turn -1
// into a huge number. `fields` is the largest number of sections the tables cover and is printed
// without a noun.
std::string SectionsBeyondTables(std::int64_t sections, std::int64_t fields) {
  return "Трасса содержит " +
         CountOf(static_cast<std::uint64_t>(sections), "простой участок", "простых участка",
                 "простых участков") +
         "; таблицы позволяют рассчитать до " + IntegerText(fields) + ".";
}

std::string_view WriteProtected() { return "файл защищён от записи"; }

std::string_view DanglingLink() { return "символьная ссылка указывает на несуществующий файл"; }

std::string_view NotAFileToWrite() {
  return "это не обычный файл, не канал и не устройство вывода";
}

std::string CannotCreateIn(std::string_view folder, std::string_view reason) {
  return "нельзя создать файл в папке " + std::string(folder) + ": " + std::string(reason);
}

// The reason comes first and the brackets qualify it: by this point the new file is already in
// place, and what failed is saving the folder's entry to disk.
std::string FolderNotSynced(std::string_view reason) {
  return std::string(reason) + " (файл заменён, но папка не сохранена на диске)";
}

std::string SameFileAsInput(std::string_view input) {
  return "это тот же файл, что и входной " + std::string(input);
}

std::string_view SheetNotPainted() { return "лист норм не нарисован"; }

}  // namespace tch::messages
