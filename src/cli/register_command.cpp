// The register commands of tch-norms-cli: each opens the register, does one
// thing in it (a write is one transaction) and prints what it read.
#include "cli/register_command.h"

#include <pwd.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "cli/cli_main.h"
#include "cli/register_output.h"
#include "cli/register_recompute.h"
#include "io/output_file.h"
#include "io/write_error.h"
#include "protocol/measurements_file.h"
#include "protocol/verdict.h"
#include "register/channel_register.h"
#include "register/register_error.h"
#include "register/register_texts.h"
#include "register/route_record.h"
#include "register/session_record.h"
#include "report/norm_sheet.h"
#include "report/protocol_report.h"
#include "report/run_record.h"
#include "route/channel_details.h"
#include "route/route.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "tables/data_root.h"
#include "tch_build_config.h"

namespace tch::cli {
namespace {

// Runs one command on a register of channels and returns its exit status. RunRegisterCommand has
// ParseCall check the arguments against two tables, then Dispatch hands the Call to the function
// for that command. The commands read and check their options and input files first, open the
// register after that and print last. Route and measurements files go in through Add, AddRoute and
// Measure; Listing, ExportRoute and Recompute only read and pass their text to Emit. A
// RegisterError from any of them is caught in one place and becomes a refusal.
constexpr std::string_view kProgram = "tch-norms-cli";

// Printed by BadCall but not by Refused. The options and argument counts shown here repeat the two
// tables below, so a new option or command has to be added in all three.
constexpr std::string_view kRegisterUsage =
    "Usage: tch-norms-cli register REGISTER init\n"
    "       tch-norms-cli register REGISTER add ROUTE_FILE... [--designation TEXT] [--by NAME]\n"
    "       tch-norms-cli register REGISTER route DESIGNATION ROUTE_FILE [--by NAME]\n"
    "       tch-norms-cli register REGISTER measure DESIGNATION MEASUREMENTS_FILE [--date D]\n"
    "                     [--by NAME] [--instrument TEXT] [--serial TEXT] [--calibrated D]\n"
    "                     [--purpose TEXT] [--data-root DIR]\n"
    "       tch-norms-cli register REGISTER list [--failing] [--not-measured-since D]\n"
    "       tch-norms-cli register REGISTER show DESIGNATION\n"
    "       tch-norms-cli register REGISTER history DESIGNATION [KEY]\n"
    "       tch-norms-cli register REGISTER report [--from D] [--to D]\n"
    "       tch-norms-cli register REGISTER export-route DESIGNATION\n"
    "       tch-norms-cli register REGISTER recompute DESIGNATION [--date D] [--data-root DIR]\n"
    "REGISTER is a file (сеть.tchreg) or a postgresql:// URI; D is 2026-12-18 or\n"
    "18.12.2026; listings take --format text|json|csv (report also html) and\n"
    "--output FILE. The manual page tch-norms-cli(1) describes each command.\n";

// The options each command takes; a value follows every one but --failing.
const std::map<std::string_view, std::set<std::string_view>> kCommandOptions = {
    {"init", {}},
    {"add", {"--designation", "--by"}},
    {"route", {"--by"}},
    {"measure",
     {"--date", "--by", "--instrument", "--serial", "--calibrated", "--purpose", "--data-root",
      "--format", "--output"}},
    {"list", {"--failing", "--not-measured-since", "--format", "--output"}},
    {"show", {"--format", "--output"}},
    {"history", {"--format", "--output"}},
    {"report", {"--from", "--to", "--format", "--output"}},
    {"export-route", {"--output"}},
    {"recompute", {"--date", "--data-root", "--format", "--output"}},
};

// How many arguments each command takes: at least, at most (-1: no bound).
const std::map<std::string_view, std::pair<std::size_t, long>> kCommandArguments = {
    {"init", {0, 0}},         {"add", {1, -1}},      {"route", {2, 2}},   {"measure", {2, 2}},
    {"list", {0, 0}},         {"show", {1, 1}},      {"history", {1, 2}}, {"report", {0, 0}},
    {"export-route", {1, 1}}, {"recompute", {1, 1}},
};

// One parsed command line. Once ParseCall has accepted it, the command is known, the options are
// ones it takes and the number of arguments is within its bounds, so the commands index arguments
// without checking.
struct Call {
  std::string registerName;
  std::string command;
  std::vector<std::string> arguments;
  // Keyed by the name with its dashes. The transparent std::less<> lets Option search with a
  // string_view without building a string first.
  std::map<std::string, std::string, std::less<>> options;
  // Kept apart from the map because --failing takes no value.
  bool failing = false;

  // Nothing means the option was not given, which differs from an option given with an empty
  // value: "--by=" returns an empty string, and value_or then does not fall back.
  std::optional<std::string> Option(std::string_view name) const {
    const auto at = options.find(name);
    if (at == options.end()) return std::nullopt;
    return at->second;
  }
};

// For a call that is wrong in its form: the usage follows the message. Trouble with a file or with
// the register goes through Refused, where the usage would not help.
int BadCall(std::ostream& err, const std::string& what) {
  err << kProgram << ": " << what << '\n' << kRegisterUsage;
  return kBadCall;
}

// Gives the same status as BadCall, so a caller cannot tell the two apart by the exit status.
int Refused(std::ostream& err, const std::string& what) {
  err << kProgram << ": " << what << '\n';
  return kBadCall;
}

std::optional<int> ParseCall(const std::vector<std::string>& args, Call& call, std::ostream& err) {
  // The register and the command are taken by position, so an option cannot stand before them.
  if (args.size() < 2) return BadCall(err, "register: укажите реестр и команду");
  call.registerName = args[0];
  call.command = args[1];
  // The options allowed depend on the command, so the command is looked up before any option is
  // read.
  const auto allowed = kCommandOptions.find(call.command);
  if (allowed == kCommandOptions.end())
    return BadCall(err, "register: нет команды «" + call.command + "»");
  bool optionsEnded = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg.starts_with("--")) {
      std::string name = arg;
      std::optional<std::string> value;
      // Splits "--date=2026-12-18" into --date and 2026-12-18. Without "=", the value is the next
      // argument.
      if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      // Refuses an option that exists for another command too, such as --from with list. Listing
      // relies on this when it reads the options of several commands at once.
      if (!allowed->second.contains(name))
        return BadCall(err, "register " + call.command + ": неизвестный параметр " + name);
      // Has to come before the value is looked for, or --failing would swallow the argument after
      // it.
      if (name == "--failing") {
        call.failing = true;
        continue;
      }
      if (!value) {
        if (i + 1 >= args.size()) return BadCall(err, name + ": нужно значение");
        value = args[++i];
      }
      // Given twice, an option keeps its last value.
      call.options[name] = *value;
      continue;
    }
    // Also takes words with a single dash, which are not treated as options here, and everything
    // after "--".
    call.arguments.push_back(arg);
  }
  // at() cannot throw for a command found in kCommandOptions as long as both tables list the same
  // commands. One added to the first alone would throw here.
  const auto [least, most] = kCommandArguments.at(call.command);
  // The upper bound is tested for -1 before the cast, since -1 cast to size_t would become a huge
  // number. For history, {1, 2} accepts one or two arguments and refuses three; for add, {1, -1}
  // accepts any number from one.
  if (call.arguments.size() < least ||
      (most >= 0 && call.arguments.size() > static_cast<std::size_t>(most)))
    return BadCall(err, "register " + call.command + ": не то число аргументов");
  return std::nullopt;
}

// Text is the default. Nothing is returned for an unknown name, and also for html where the caller
// does not offer it, so the caller's message can list the formats that apply.
std::optional<ListingFormat> FormatOf(const Call& call, bool html) {
  const std::string name = call.Option("--format").value_or("text");
  if (name == "text") return ListingFormat::kText;
  if (name == "json") return ListingFormat::kJson;
  if (name == "csv") return ListingFormat::kCsv;
  if (name == "html" && html) return ListingFormat::kHtml;
  return std::nullopt;
}

// The date an option gives, checked; `error` says what is wrong otherwise.
std::optional<std::string> DateOption(const Call& call, std::string_view name, bool& bad,
                                      std::ostream& err) {
  // An option not given and a bad date both return nothing, so `bad` tells them apart. It is set
  // and not cleared, so one flag can serve several calls, and the user sees every wrong date at
  // once.
  const std::optional<std::string> text = call.Option(name);
  if (!text) return std::nullopt;
  std::optional<std::string> date = reg::IsoDate(*text);
  if (!date) {
    BadCall(err, std::string(name) + ": «" + *text + "» — не дата (2026-12-18 или 18.12.2026)");
    bad = true;
  }
  return date;
}

// --data-root, when given, checked to be a folder.
bool DataRootOption(const Call& call, std::optional<std::filesystem::path>& option,
                    std::ostream& err) {
  // True means the command may go on, also when the option is missing; `option` then stays empty
  // and the usual search for the data root applies.
  const std::optional<std::string> dir = call.Option("--data-root");
  if (!dir) return true;
  std::error_code ec;
  if (!std::filesystem::is_directory(*dir, ec)) {
    BadCall(err, "--data-root " + *dir + ": нет такой папки");
    return false;
  }
  option = *dir;
  return true;
}

// The account of the effective user, used for add and route when --by is missing. getpwuid gives
// null for a user without an entry, and the result is then empty. The name is copied into the
// returned string because its storage belongs to the library.
std::string LoginName() {
  if (const passwd* user = ::getpwuid(::geteuid()); user != nullptr && user->pw_name != nullptr)
    return user->pw_name;
  return "";
}

// Prints `text` or writes it whole to --output (the one writer of every
// file the programs write), never over an input of the command.
int Emit(const Call& call, const std::string& text, std::ostream& out, std::ostream& err) {
  if (const std::optional<std::string> output = call.Option("--output")) {
    try {
      // Every argument of the command counts as an input, so in measure the output cannot take the
      // place of the measurements file.
      std::vector<std::filesystem::path> inputs(call.arguments.begin(), call.arguments.end());
      // A SQLite register is itself a file that --output could overwrite, so it joins the inputs.
      // A register of another kind has no path to protect.
      if (reg::LocateRegister(call.registerName).backend == reg::Backend::kSqlite)
        inputs.emplace_back(call.registerName);
      io::RefuseWritingOverInput(*output, inputs);
      io::WriteFile(*output, text);
    } catch (const io::WriteError& failure) {
      return Refused(err, failure.what());
    }
    return kCompleted;
  }
  out << text;
  // Flushed here so that the test below sees a failure that buffering would otherwise hide until
  // later.
  out.flush();
  if (!out) {
    err << kProgram << ": вывод не записан\n";
    return kStoppedAtError;
  }
  return kCompleted;
}

// A route file read for the register: its stations and channel details.
reg::RouteRecord ReadRouteForRegister(const std::string& file, ChannelDetails& details) {
  // The route lives only in this function, so the record is made from its entries before it goes
  // away. A file that is refused throws RouteFileError, which Add and AddRoute catch to print the
  // reason.
  Route route;
  LoadRouteFile(file, route, file, &details);
  return reg::MakeRouteRecord(RouteEntries(route.head()), details);
}

// The session's fields: each option given wins over the details of the
// measurements file, which win over the route's; the date is today's when
// none gives one.
reg::SessionDetails SessionDetailsOf(const Call& call, const ChannelDetails& details,
                                     const std::optional<std::string>& date,
                                     const std::optional<std::string>& calibrated) {
  // For the name, a call with --by A, a measurements file naming B and a route naming C records A;
  // without the option it is B. The second step was already settled by MergedDetails before this
  // is called.
  reg::SessionDetails session;
  session.measuredOn =
      date.value_or(reg::IsoDate(details.measuredOn).value_or(reg::RegisterToday()));
  // Falls back to an empty text and not to today, as a calibration date that nobody gave must not
  // be made up.
  session.calibratedOn = calibrated.value_or(reg::IsoDate(details.calibratedOn).value_or(""));
  session.measuredBy = call.Option("--by").value_or(details.measuredBy);
  session.instrument = call.Option("--instrument").value_or(details.instrument);
  session.serialNumber = call.Option("--serial").value_or(details.instrumentSerial);
  session.purpose = call.Option("--purpose").value_or(details.purpose);
  return session;
}

// Takes no error stream: what Create refuses arrives as a RegisterError and is printed by
// RunRegisterCommand.
int Init(const Call& call, std::ostream& out) {
  const reg::ChannelRegister created =
      reg::ChannelRegister::Create(reg::LocateRegister(call.registerName));
  out << "Реестр «" << created.location().shownName << "» создан.\n";
  return kCompleted;
}

int Add(const Call& call, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> designation = call.Option("--designation");
  // One designation names one channel, so with several files each must carry its own in its
  // channel details.
  if (designation && call.arguments.size() > 1)
    return BadCall(err, "register add: --designation задаётся для одного файла трассы");
  // All the files are read and checked into this list before the register is opened. With a bad
  // third file, the first two are not recorded either.
  std::vector<reg::NewChannel> channels;
  for (const std::string& file : call.arguments) {
    reg::NewChannel channel;
    ChannelDetails details;
    try {
      channel.route = ReadRouteForRegister(file, details);
    } catch (const RouteFileError& refusal) {
      err << refusal.what() << '\n';
      err << kProgram << ": в реестр ничего не записано\n";
      return kBadCall;
    }
    // The designation comes from --designation, else from the route file's
    // channel details ("#@ канал: ...").
    channel.designation = designation.value_or(details.designation);
    channel.endA = details.endA;
    channel.endB = details.endB;
    channel.organisation = details.organisation;
    // Can come about when neither the option nor the file gives a designation. Returning here
    // still leaves the register untouched.
    if (channel.designation.empty())
      return Refused(err, file +
                              ": не задано обозначение канала (строка «#@ канал: …» или "
                              "--designation); в реестр ничего не записано");
    channels.push_back(std::move(channel));
  }
  reg::ChannelRegister opened = reg::ChannelRegister::Open(reg::LocateRegister(call.registerName));
  // The whole list goes in with one call and not one call per file, so that the channels are
  // entered together or not at all.
  opened.AddChannels(channels, call.Option("--by").value_or(LoginName()));
  out << "В реестр «" << opened.location().shownName << "» внесено каналов: " << channels.size()
      << ".\n";
  return kCompleted;
}

// The file is read before the register is opened, so a refused route adds no version. The version
// number printed is the one AddRoute returns.
int AddRoute(const Call& call, std::ostream& out, std::ostream& err) {
  const std::string& designation = call.arguments[0];
  reg::RouteRecord route;
  ChannelDetails details;
  try {
    route = ReadRouteForRegister(call.arguments[1], details);
  } catch (const RouteFileError& refusal) {
    err << refusal.what() << '\n';
    return kBadCall;
  }
  reg::ChannelRegister opened = reg::ChannelRegister::Open(reg::LocateRegister(call.registerName));
  const std::int64_t version =
      opened.AddRoute(designation, route, call.Option("--by").value_or(LoginName()));
  out << "Канал «" << designation << "»: трасса, версия " << version << ".\n";
  return kCompleted;
}

// Judges a measurements file against the norms of the channel's current route and records the
// session. The route comes from the register and not from a file, so the verdict belongs to the
// version that is in force there.
int Measure(const Call& call, std::ostream& out, std::ostream& err) {
  const std::string& designation = call.arguments[0];
  const std::string& file = call.arguments[1];
  bool bad = false;
  const std::optional<std::string> date = DateOption(call, "--date", bad, err);
  const std::optional<std::string> calibrated = DateOption(call, "--calibrated", bad, err);
  // Tested after both dates, so that a call with two wrong ones reports both.
  if (bad) return kBadCall;
  std::optional<std::filesystem::path> dataRootOption;
  if (!DataRootOption(call, dataRootOption, err)) return kBadCall;
  std::vector<protocol::Measurement> measurements;
  ChannelDetails measured;
  try {
    measurements = protocol::LoadMeasurementsFile(file, file, &measured);
  } catch (const protocol::MeasurementsFileError& refusal) {
    return Refused(err, refusal.what());
  }

  reg::ChannelRegister opened = reg::ChannelRegister::Open(reg::LocateRegister(call.registerName));
  const reg::RouteVersion current = opened.CurrentRoute(designation);
  Route route;
  ChannelDetails routeDetails;
  try {
    // The register keeps the route as the text of a route file, which is parsed again here. The
    // designation takes the place of the file name in messages.
    ReadRouteFile(current.route.text, designation, route, &routeDetails);
  } catch (const RouteFileError& refusal) {
    return Refused(err, "трасса канала в реестре не читается: " + std::string(refusal.what()));
  }
  // The measurements file's details are laid over the route's first; SessionDetailsOf then lays
  // the command's options over the result.
  const reg::SessionDetails details =
      SessionDetailsOf(call, MergedDetails(routeDetails, measured), date, calibrated);
  const DataRoot dataRoot = FindDataRoot(ProcessDataRootSearch(dataRootOption));
  ResultSheet sheet;
  const report::RunRecord record = report::RunAndRecord(route.head(), dataRoot.path, sheet);
  // A session judged against incomplete norms would be misleading later, so an error in the
  // calculation ends the command before anything is recorded.
  if (record.error) {
    for (const std::string& message : record.messages) err << kProgram << ": " << message << '\n';
    err << kProgram << ": " << *record.error << '\n';
    if (record.errorDetail) err << kProgram << ": " << *record.errorDetail << '\n';
    err << kProgram << ": нормы рассчитаны не полностью, сеанс в реестр не записан\n";
    return kStoppedAtError;
  }
  const protocol::Protocol judged = protocol::BuildProtocol(sheet, measurements);
  // Built here for its account of the tables used, which is copied into the session below; the
  // text printed comes from the protocol instead.
  const report::NormSheet normSheet =
      report::BuildNormSheet({sheet, record, RouteEntries(route.head()), std::nullopt, dataRoot,
                              report::SheetDateTime(std::time(nullptr)), std::string(kVersion)});
  reg::TableSetRecord tableSet;
  tableSet.name = normSheet.tables.set.Name();
  tableSet.status = normSheet.tables.set.Status();
  tableSet.folder = normSheet.tables.folder;
  // The digest of each table is stored with the session, so that it can be told later whether the
  // tables have changed since.
  for (const report::TableDigest& table : normSheet.tables.files)
    tableSet.tables.push_back({table.path, table.sha256});
  // tableSet is moved from here and must not be read afterwards; judged and details are still
  // needed for the text below.
  opened.RecordSession(reg::SessionFromProtocol(designation, details, judged, std::move(tableSet),
                                                std::string(kVersion)));
  const std::string text = report::ProtocolTextReport(judged) + "Сеанс записан в реестр «" +
                           opened.location().shownName + "»: канал «" + designation + "», " +
                           reg::ShownDate(details.measuredOn) + ".\n";
  const int emitted = Emit(call, text, out, err);
  // A failed output decides the status before the verdict does, so 3 is returned only when the
  // protocol was delivered.
  if (emitted != kCompleted) return emitted;
  return judged.channelMeetsNorms() ? kCompleted : kNormsNotMet;
}

// Serves list, show, history and report, which differ in the query and its output. The options of
// all four are read together; those the command does not take were refused by ParseCall and are
// empty here.
int Listing(const Call& call, std::ostream& out, std::ostream& err) {
  const std::optional<ListingFormat> format = FormatOf(call, call.command == "report");
  if (!format)
    return BadCall(err, "--format: text, json или csv" +
                            std::string(call.command == "report" ? " (или html)" : ""));
  bool bad = false;
  reg::ChannelFilter filter;
  filter.failingOnly = call.failing;
  filter.notMeasuredSince = DateOption(call, "--not-measured-since", bad, err);
  reg::ReportPeriod period;
  period.from = DateOption(call, "--from", bad, err);
  period.to = DateOption(call, "--to", bad, err);
  if (bad) return kBadCall;
  reg::ChannelRegister opened = reg::ChannelRegister::Open(reg::LocateRegister(call.registerName));
  std::string text;
  if (call.command == "list") {
    text = ChannelListOutput(opened.ListChannels(filter), *format);
  } else if (call.command == "show") {
    text = ChannelCardOutput(opened.Card(call.arguments[0]), *format);
  } else if (call.command == "history") {
    std::optional<std::string> key;
    // The KEY argument is optional; without it History receives an empty key.
    if (call.arguments.size() > 1) key = call.arguments[1];
    text = HistoryOutput(call.arguments[0], opened.History(call.arguments[0], key), *format);
  } else {
    text = ReportOutput(opened.Report(period), *format);
  }
  return Emit(call, text, out, err);
}

int ExportRoute(const Call& call, std::ostream& out, std::ostream& err) {
  reg::ChannelRegister opened = reg::ChannelRegister::Open(reg::LocateRegister(call.registerName));
  // The stored text goes out as it is, with no heading or closing message, so the result can be
  // used as a route file again.
  return Emit(call, opened.CurrentRoute(call.arguments[0]).route.text, out, err);
}

// A recorded session judged again with today's tables, beside what was
// recorded; the register is only read.
int Recompute(const Call& call, std::ostream& out, std::ostream& err) {
  const std::optional<ListingFormat> format = FormatOf(call, false);
  if (!format) return BadCall(err, "--format: text, json или csv");
  bool bad = false;
  const std::optional<std::string> date = DateOption(call, "--date", bad, err);
  std::optional<std::filesystem::path> dataRootOption;
  // With a bad date the folder is not looked at, since || stops at the first true operand.
  if (bad || !DataRootOption(call, dataRootOption, err)) return kBadCall;
  reg::ChannelRegister opened = reg::ChannelRegister::Open(reg::LocateRegister(call.registerName));
  const reg::ChannelCard card = opened.Card(call.arguments[0]);
  // The qualifier is needed: a plain Recompute would find this function itself, in the unnamed
  // namespace, and not the one declared in register_recompute.h.
  const RecomputeRun run = cli::Recompute(card, ChosenSession(card, date),
                                          FindDataRoot(ProcessDataRootSearch(dataRootOption)));
  // No result means the norms could not be computed in full. The reasons go to standard error, and
  // no comparison is printed.
  if (!run.result) {
    for (const std::string& message : run.errors) err << kProgram << ": " << message << '\n';
    err << kProgram << ": нормы рассчитаны не полностью, сеанс не пересчитан\n";
    return kStoppedAtError;
  }
  const int emitted = Emit(call, RecomputeOutput(*run.result, *format), out, err);
  if (emitted != kCompleted) return emitted;
  // The status follows today's verdict, not the recorded one: a session that passed when recorded
  // and fails with the present tables gives 3.
  return run.result->todayVerdict == reg::kSessionFailed ? kNormsNotMet : kCompleted;
}

// What is left for the last line is list, show, history and report. A new command needs its own
// line here, or it would reach Listing and be answered with the report.
int Dispatch(const Call& call, std::ostream& out, std::ostream& err) {
  if (call.command == "recompute") return Recompute(call, out, err);
  if (call.command == "init") return Init(call, out);
  if (call.command == "add") return Add(call, out, err);
  if (call.command == "route") return AddRoute(call, out, err);
  if (call.command == "measure") return Measure(call, out, err);
  if (call.command == "export-route") return ExportRoute(call, out, err);
  return Listing(call, out, err);
}

}  // namespace

// Parsing stands outside the try block because it does not touch the register. Exceptions other
// than RegisterError are passed on to the caller.
int RunRegisterCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Call call;
  if (const std::optional<int> status = ParseCall(args, call, err)) return *status;
  try {
    return Dispatch(call, out, err);
  } catch (const reg::RegisterError& error) {
    return Refused(err, error.what());
  }
}

}  // namespace tch::cli
