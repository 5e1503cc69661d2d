#pragma once

// The Russian texts of the messages both programs write: the refusals of a
// route file and of a measurements file, the rules a route must follow, the
// failures of opening and reading files, the CLI's messages. Every text a
// user reads that the programs compose themselves comes from here, so that
// its words are chosen once. The texts the calculation itself raises ("Range
// check error", `Файл "…" не найден!`...) stay as they are (text/error.h,
// tables/norm_table.h); the lines that explain them are here.
//
// A refusal is one line: the place (FILE:LINE: поле N (имя):) is made by its
// caller and parsed by others, so no text here holds a line break.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tch::messages {

// --- words -----------------------------------------------------------------

// A count with its noun in the Russian plural form that follows it:
// CountOf(1, "поле", "поля", "полей") is "1 поле", 3 → "3 поля", 11 → "11 полей".
std::string CountOf(std::uint64_t count, std::string_view one, std::string_view few,
                    std::string_view many);

// The system's reason for a failed call, by its errno value, in Russian
// ("нет такого файла или папки", "нет прав доступа"...) whatever the process
// locale; a value without a text of its own is named with its number.
std::string SystemReason(int errorNumber);

// A conversion between two code pages that the system's iconv lacks.
std::string NoCodePageConversion(std::string_view from, std::string_view to,
                                 std::string_view reason);

// --- files -----------------------------------------------------------------

// "FILE: не удаётся открыть: <reason>"
std::string CannotOpen(std::string_view file, std::string_view reason);
// "FILE: не удаётся прочесть: <reason>"
std::string CannotRead(std::string_view file, std::string_view reason);
// "FILE: не удаётся записать: <reason>"
std::string CannotWrite(std::string_view file, std::string_view reason);
// A file the one writer did not write: "Файл FILE не записан: <reason>", or
// "Стандартный вывод не записан: <reason>" when `file` is empty.
std::string FileNotWritten(std::string_view file, std::string_view reason);
// The reason of a read from a descriptor that is closed: "поток закрыт".
std::string_view ClosedStream();
// "это папка, а не <what>", e.g. what = "файл трассы".
std::string FolderNotFile(std::string_view what);
// "больше <limit> МиБ: это не <what>"
std::string LargerThan(std::size_t limitMiB, std::string_view what);
// "байт NUL: это не текстовый файл"
std::string_view NulByte();
// "байт <n> (0x98) не относится ни к UTF-8, ни к Windows-1251: сохраните файл в UTF-8 или
// Windows-1251"; `byte` 0: the byte is not placed.
std::string Cp1251Hole(std::size_t byte);
// "байт <n> (0xFF) не UTF-8, хотя остальной текст файла в UTF-8: ..."; `byte` 0: not placed.
std::string StrayUtf8Byte(std::size_t byte, std::string_view hex);
// The name standard input has in a message: "<stdin>".
inline constexpr std::string_view kStandardInput = "<stdin>";
// "FILE: слишком велик, чтобы уместиться в памяти"
std::string TooLargeForMemory(std::string_view file);
// "не хватило памяти: расчёт остановлен (std::bad_alloc)"
std::string_view OutOfMemory();

// --- the command lines of both programs ----------------------------------------

std::string UnknownOption(std::string_view option);
std::string OptionNeedsValue(std::string_view option);
// What an option's value must be, e.g. OptionNeeds("--output", "имя файла").
std::string OptionNeeds(std::string_view option, std::string_view what);
std::string FormatChoices(std::string_view option, std::string_view choices,
                          std::string_view given);
// "<what>: нет такой папки", `what` being "--data-root DIR" or "TCH_NORMS_DATA=DIR".
std::string NoSuchFolder(std::string_view what);
std::string_view StandardInputOnce();
std::string_view NoRouteFileGiven();
// `option` takes no route file (--check-tables), or one only (--output...).
std::string TakesNoRouteFile(std::string_view option);
// An option that has no sense in a table mode ("--measured", "--check-tables").
std::string NotWithTableMode(std::string_view option, std::string_view mode);
std::string TakesOneRouteFile(std::string_view option);
std::string OnlyFormats(std::string_view option, std::string_view formats);
// `options` go one at a time.
std::string OneAtATime(std::string_view options);
std::string_view CompareTakesNoDataRoot();
// The line after a bad call's usage.
std::string SeeHelp(std::string_view program);
std::string_view ReportNotWritten();
// The desktop program's --export: the file names its format.
std::string ExportFormatByName(std::string_view file);
std::string_view ExportNeedsRouteFile();
std::string OneRouteFileOnly(std::string_view extra);
std::string_view UnknownError();
// The register commands run in a program of their own, which could not be
// started: "программа реестра каналов PROGRAM не запускается: <reason>".
std::string RegisterProgramNotStarted(std::string_view program, std::string_view reason);
// The desktop program's register is a module of its own, which could not be
// loaded: "Реестр каналов недоступен: модуль MODULE не загружается: <reason>".
std::string RegisterModuleNotLoaded(std::string_view module, std::string_view reason);
// The progress of a batch: "трасса 3 из 10".
std::string BatchProgress(std::size_t done, std::size_t total);

// --- route files -------------------------------------------------------------

// The names of a station line's seven fields, as a refusal names them:
// "поле 6 (линия)".
inline constexpr std::size_t kRouteFieldCount = 7;
inline constexpr std::string_view kRouteFieldNames[kRouteFieldCount] = {
    "номер", "тип станции", "транзит", "приём", "передача", "линия", "длина"};

// "поле <n> (<name>)" of field `field` (from 0).
std::string RouteField(std::size_t field);
// "поле <n>" of a field past the seventh (from 1).
std::string ExtraRouteField(std::size_t fieldNumber);

// The three lists a station's fields name items of.
enum class StationList { kTransitType, kChannelEquipment, kLineEquipment };

// The route's stations.
std::string RouteTooShort(std::size_t stations);
// Of the first (`first`) or the last station.
std::string EndMustBeTerminal(bool first);
std::string EndMustBeTchTransit(bool first);
std::string_view FirstHasNoReceive();
std::string_view LastHasNoTransmit();
std::string_view LastHasNoLineEquipment();
std::string_view LastHasNoLength();
std::string_view MiddleMustBeTransit();
// Of a transit station whose transit type is `type` (ПГ, ВГ...).
std::string GroupTransitHasNoReceive(std::string_view type);
std::string GroupTransitHasNoTransmit(std::string_view type);
std::string_view UntypedTransitHasNoReceive();

// A station line's fields.
std::string FieldsMissing(std::size_t fields);
std::string TooManyFields(std::size_t fields);
std::string BrokenQuote(std::string_view shown);
std::string BrokenQuoteInside(std::string_view shown);
std::string NotAStationNumber(std::string_view shown);
std::string NotAStationKind(std::string_view shown);
std::string KindLooksAlike(std::string_view shownItem);
std::string IndexOutOfList(std::string_view digits, StationList list, std::size_t lastIndex);
std::string NotInList(std::string_view shown, StationList list);
std::string ItemLooksAlike(std::size_t index, std::string_view shownItem);
std::string NotALength(std::string_view shown);

// The line under "'%s' is not a valid integer value" when a station number
// (`digits`, as the number field gave it) does not convert.
std::string StationNumberNotWhole(std::string_view digits);

// --- the route table ---------------------------------------------------------

// A length typed into the route table and the length kept, by the entry
// dialog's rule: "5000 → 1000 км: длина участка от 0 до 1000 км" for a whole
// number outside the range, "«12,5» → 0 км: длина участка — целое число от 0
// до 1000 км" for a text that is no whole number (`typed` as the user left it).
std::string LengthKeptAtBound(std::string_view typed, int keptKm);
std::string LengthNotWhole(std::string_view typed);

// --- measurements files --------------------------------------------------------

std::string MeasurementTooManyFields(std::size_t maxFields);
std::string_view MeasurementWithoutValue();
std::string UnknownMeasurementKey(std::string_view why);
// `quoted`: the value as the line gives it, in quotes.
std::string NotANumber(std::string_view quoted);
std::string NotACountOfTimes(std::string_view quoted);
std::string CountOfTimesTooLarge(std::string_view quoted, std::uint64_t maxCount);
std::string BeyondSinglePrecision(std::string_view quoted);
std::string MeasuredTwice(std::string_view key, std::size_t firstLine);
// The keys of a line: `clause` is a clause number (2.4, 3.8...).
std::string NoClauseOfTheSheet(std::string_view quoted);
std::string NoMeasuredValueAt(std::string_view clause, std::string_view quotedHz,
                              std::string_view frequencies);
std::string ReferenceCellNotMeasured(std::string_view clause, std::string_view hz);
std::string_view ResponseKeyForm();
std::string_view DelayKeyForm();
std::string_view DistortionKeyForm();
std::string_view ModulationKeyForm();
std::string ClauseHasOneValue(std::string_view clause);

// --- the norm tables -----------------------------------------------------------

// Where the folder that holds DATA came from.
enum class TableFolderOrigin {
  kOption,
  kEnvironment,
  kWorkingFolder,
  kInstalled,
  kChosen,
  kNotFound
};

// The line under `Файл "…" не найден!`: which folder the table was looked
// up in and where that folder came from. `folder` is the data root (the
// folder that holds DATA).
std::string TablesSearchedIn(std::string_view folder, TableFolderOrigin origin);
// The line under "Range check error" when the route has more simple
// sections (`sections`) than the table line has fields (`fields`).
std::string SectionsBeyondTables(std::int64_t sections, std::int64_t fields);

// --- why the one writer did not write a file (after "Файл FILE не записан: ")

// "файл защищён от записи": its mode has no write permission.
std::string_view WriteProtected();
// "символьная ссылка указывает на несуществующий файл"
std::string_view DanglingLink();
// "это не обычный файл, не канал и не устройство вывода" (a block device, a socket)
std::string_view NotAFileToWrite();
// "нельзя создать файл в папке FOLDER: <reason>"
std::string CannotCreateIn(std::string_view folder, std::string_view reason);
// "<reason> (файл заменён, но папка не сохранена на диске)"
std::string FolderNotSynced(std::string_view reason);
// "это тот же файл, что и входной INPUT"
std::string SameFileAsInput(std::string_view input);
// "лист норм не нарисован": the PDF painter could not begin.
std::string_view SheetNotPainted();

}  // namespace tch::messages
