// Registers that cannot be used: each refused with a message in Russian and
// exit status 2, nothing written, no password printed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_program.h"
#include "register_fixture.h"
#include "support/pg_cluster.h"
#include "tch_build_config.h"

namespace tch::test {
namespace {

// Built from TCH_SOURCE_DIR, so the path does not rest on the directory the test itself is started
// from.
std::filesystem::path Example(const std::string& name) {
  return std::filesystem::path(TCH_SOURCE_DIR) / "examples" / name;
}

// Runs the program through the shell as `register <name> <args>` and hands back its status, output
// and errors. The prefix stands unquoted between the cd and the program, so it can be a wrapper
// command with options of its own; it must then end in a space.
ProgramRun Register(const std::string& registerName, std::vector<std::string> args,
                    const std::string& prefix = "") {
  // The arguments came by value, so putting two more in front leaves shared lists such as kWrite
  // as they were: {"init"} becomes register, the name, init.
  args.insert(args.begin(), {"register", registerName});
  TempDataDir io;
  std::string command = "cd " + Quoted(TCH_SOURCE_DIR) + " && " + prefix + Quoted(TCH_CLI_PATH);
  // Quoted one by one, so that a space in a file name or the ? of a connection URI reaches the
  // program instead of the shell.
  for (const std::string& arg : args) command += " " + Quoted(arg);
  // With /dev/null as its input, a program that asked a question would read end of file instead of
  // holding up the test.
  return RunCaptured(command + " </dev/null", io.root());
}

// The designation has to stay the last element: a later test replaces it through back(). kMeasure
// and kRecompute name the same channel, so they need a register on which this command has already
// succeeded.
const std::vector<std::string> kWrite = {"add", Example("two_stations_cable.csv").string(),
                                         "--designation", "Новый"};
const std::vector<std::string> kRead = {"list"};
const std::vector<std::string> kMeasure = {"measure", "Новый",
                                           Example("mixed_analog_digital_measured.txt").string()};
const std::vector<std::string> kRecompute = {"recompute", "Новый"};

// Both a write and a read are refused with `words` in the message.
void ExpectRefused(const std::string& registerName, const std::string& words) {
  // The write goes first; had it been let through, a register wrongly created by it would show in
  // the read that follows.
  for (const std::vector<std::string>& command : {kWrite, kRead}) {
    const ProgramRun run = Register(registerName, command);
    EXPECT_EQ(run.status, 2) << command[0] << ": " << run.err;
    EXPECT_NE(run.err.find(words), std::string::npos) << command[0] << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// The ASSERT leaves only this helper when sqlite3 fails; the calling test is marked as failed but
// goes on.
void Sqlite(const std::filesystem::path& file, const std::string& sql) {
  ASSERT_EQ(std::system(("sqlite3 " + Quoted(file.string()) + " " + Quoted(sql)).c_str()), 0);
}

// Leaves a register with one channel, "Новый". The checks are EXPECT because an ASSERT cannot be
// used in a function that returns a value.
std::string MadeRegister(const std::filesystem::path& file) {
  EXPECT_EQ(Register(file.string(), {"init"}).status, 0);
  EXPECT_EQ(Register(file.string(), kWrite).status, 0);
  return file.string();
}

TEST(RegisterRefusals, FilesThatAreNoUsableRegisterAreLeftAsTheyWere) {
  TempDataDir dir;
  const std::filesystem::path missing = dir.root() / "нет.tchreg";
  ExpectRefused(missing.string(), "не найден; новый реестр создаёт команда init");
  // SQLite by default creates a database that is opened and not found, so the refusal must come
  // without leaving a new file behind.
  EXPECT_FALSE(std::filesystem::exists(missing));

  // The name serves twice, as the trace label and as the stem of the file; `make` fills that file,
  // and `words` is the part of the message that tells this refusal from the others.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* words;
  };
  const std::vector<Case> cases = {
      {"text", [&](const auto& f) { WriteBytes(f, "# number;kind\n21153;Оконечная\n"); },
       "— не реестр каналов (файл не является базой данных SQLite)"},
      {"empty", [&](const auto& f) { WriteBytes(f, ""); }, "— не реестр каналов (файл пуст)"},
      {"other database", [&](const auto& f) { Sqlite(f, "CREATE TABLE t (x)"); },
       "— не реестр каналов (нет таблицы версий реестра)"},
      {"truncated copy",
       [&](const auto& f) {
         // The whole register is made under another name, so that the file under test only ever
         // holds the cut copy.
         MadeRegister(dir.root() / "whole.tchreg");
         const std::string whole = ReadBytes(dir.root() / "whole.tchreg");
         // The first half keeps the SQLite header, which still records the full size in pages; the
         // file is then shorter than its own header says.
         WriteBytes(f, whole.substr(0, whole.size() / 2));
       },
       "повреждён (файл короче, чем записано в его заголовке"},
      {"newer schema",
       [&](const auto& f) {
         // Apart from the version number this is a complete register with a channel in it, so only
         // the version check can be the cause of the refusal.
         MadeRegister(f);
         Sqlite(f, "UPDATE register_schema SET version = 99");
       },
       "записан более новой версией программы; обновите программу (версия реестра 99"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    const std::filesystem::path file = dir.root() / (std::string(each.name) + ".tchreg");
    each.make(file);
    // Taken after `make` and before the program first sees the file, so the comparisons below
    // cover the write, the read and init together.
    const std::string before = ReadBytes(file);
    ExpectRefused(file.string(), each.words);
    EXPECT_EQ(ReadBytes(file), before);
    // init does not make a register over what is there.
    const ProgramRun init = Register(file.string(), {"init"});
    // By now init has already run on the empty file too; its status and the changed bytes are left
    // unchecked.
    if (before.empty()) continue;  // an empty file is where a register may be made
    EXPECT_EQ(init.status, 2);
    EXPECT_NE(init.err.find("не создан: там уже есть данные"), std::string::npos) << init.err;
    EXPECT_EQ(ReadBytes(file), before);
  }
}

// A register this process may not write: as root, the program runs as
// nobody on a file of root's (root itself may write any file).
TEST(RegisterRefusals, AReadOnlyFileIsReadAndNeverWritten) {
  TempDataDir dir;
  const std::filesystem::path file = dir.root() / "сеть.tchreg";
  MadeRegister(file);
  const int measured = Register(file.string(), kMeasure).status;
  // Status 2 is a refusal. Ruling it out here keeps the later comparison with recompute from
  // passing on two refusals.
  ASSERT_NE(measured, 2);
  std::string prefix;
  // Permission bits do not hold root back, so clearing them would prove nothing there; the user is
  // changed instead, and the file stays root's.
  if (::geteuid() == 0) {
    prefix = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    // Others may enter and read the directory but not write in it, which is what nobody needs to
    // reach the file and no more.
    std::filesystem::permissions(dir.root(), std::filesystem::perms(0755));
  } else {
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    // The directory is closed to writing as well, because SQLite puts its journal and WAL files
    // beside the database.
    std::filesystem::permissions(dir.root(), std::filesystem::perms(0555));
  }
  // Read after the register is filled and measured, since those commands do change the file.
  const std::string before = ReadBytes(file);
  const ProgramRun list = Register(file.string(), kRead, prefix);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("Новый"), std::string::npos);
  // A session is judged again with today's tables from a register only read.
  const ProgramRun recompute = Register(file.string(), kRecompute, prefix);
  EXPECT_EQ(recompute.status, measured) << recompute.err;
  // Nothing differs between the measurement and this run, so judging again must find no changed
  // line, and the exit status is that of the measurement.
  EXPECT_NE(recompute.out.find("изменилось строк: 0"), std::string::npos) << recompute.out;
  const ProgramRun add = Register(file.string(), kWrite, prefix);
  EXPECT_EQ(add.status, 2);
  // "Новый" is in the register already, so this add would also be a duplicate; the message must
  // speak of the read-only file.
  EXPECT_NE(add.err.find("доступен только для чтения: записать в него нельзя"), std::string::npos)
      << add.err;
  EXPECT_EQ(ReadBytes(file), before);
  // Entries can be removed from a directory only while it is writable, so the mode is opened again
  // before `dir` goes out of scope.
  std::filesystem::permissions(dir.root(), std::filesystem::perms(0755));
}

// Counts through psql, not through the program, so the check does not depend on the code under
// test. Output that does not start with a number makes stoll throw and fails the test.
long long Channels(const std::string& database) {
  return std::stoll(PsqlValue(TestPgCluster(), "SELECT count(*) FROM channels", database));
}

TEST(RegisterRefusals, AServerThatCannotBeUsedIsToldApartAndNoPasswordIsPrinted) {
  const std::filesystem::path cluster = TestPgCluster();
  TempDataDir empty;
  // An empty directory stands in for the socket directory, so no server listens there; the next
  // line asks a running server for a database it does not have.
  ExpectRefused(PgUri(empty.root(), "tch"), "не отвечает (connection to server on socket");
  ExpectRefused(PgUri(cluster, "нет_такой_базы"), "не найден");

  const std::string database = CreateTestDatabase(cluster);
  // As owner, lac may create the register's tables once the right password is given further down.
  RunPsql(cluster, "ALTER DATABASE " + database + " OWNER TO lac");
  const std::string wrong = "wrong-secret-42";
  // The password is tried in two URIs; the second is written out by hand, with the socket
  // directory in the host parameter.
  for (const std::string& uri :
       {PgUri(cluster, database, "lac", wrong),
        "postgresql://lac:" + wrong + "@/" + database + "?host=" + cluster.string()}) {
    for (const std::vector<std::string>& command : {kWrite, kRead}) {
      const ProgramRun run = Register(uri, command);
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.err.find("отказал во входе: неверное имя пользователя или пароль"),
                std::string::npos)
          << run.err;
      EXPECT_EQ(run.err.find(wrong), std::string::npos) << run.err;
      EXPECT_EQ(run.out.find(wrong), std::string::npos);
      // The absence of the password alone would also hold for a message without the URI; the
      // asterisks show that it is named and masked.
      EXPECT_NE(run.err.find("***"), std::string::npos) << run.err;
    }
  }
  // The right password opens it; the messages name the URI with *** still.
  const std::string right = PgUri(cluster, database, "lac", kLacPassword);
  ASSERT_EQ(Register(right, {"init"}).status, 0);
  // The second init fails although the login succeeds, which brings the correct password near an
  // error message.
  const ProgramRun twice = Register(right, {"init"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err.find(kLacPassword), std::string::npos) << twice.err;
  EXPECT_EQ(Register(right, kWrite).status, 0);
  EXPECT_EQ(Channels(database), 1);
}

TEST(RegisterRefusals, ADatabaseOfANewerSchemaOrReadOnlyForTheUserIsNotWritten) {
  const std::filesystem::path cluster = TestPgCluster();
  const std::string database = CreateTestDatabase(cluster);
  const std::string uri = PgUri(cluster, database);
  ASSERT_EQ(Register(uri, {"init"}).status, 0);
  ASSERT_EQ(Register(uri, kWrite).status, 0);
  const int measured = Register(uri, kMeasure).status;
  ASSERT_NE(measured, 2);

  // ON ALL TABLES reaches only tables that exist at that moment, so the grant has to follow init.
  RunPsql(cluster, "GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader", database);
  const std::string reader = PgUri(cluster, database, "reader");
  const ProgramRun list = Register(reader, kRead);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("Новый"), std::string::npos);
  const ProgramRun recompute = Register(reader, kRecompute);
  EXPECT_EQ(recompute.status, measured) << recompute.err;
  EXPECT_NE(recompute.out.find("изменилось строк: 0"), std::string::npos) << recompute.out;
  // A designation not yet in the register leaves the missing right to write as the only reason to
  // refuse.
  std::vector<std::string> another = kWrite;
  another.back() = "Другой";
  const ProgramRun add = Register(reader, another);
  EXPECT_EQ(add.status, 2);
  EXPECT_NE(add.err.find("доступен только для чтения"), std::string::npos) << add.err;
  EXPECT_EQ(Channels(database), 1);

  RunPsql(cluster, "UPDATE register_schema SET version = 99", database);
  ExpectRefused(uri, "записан более новой версией программы");
  EXPECT_EQ(Channels(database), 1);
  // The refused commands must not have set the version back to their own.
  EXPECT_EQ(PsqlValue(cluster, "SELECT version FROM register_schema", database), "99");
}

// tch-norms-cli hands the register commands to the register's program
// beside its installation: a copy of tch-norms-cli without it refuses each
// command with the program's path and the system's reason, and writes
// nothing; a route it still computes.
TEST(RegisterRefusals, WithoutTheRegisterProgramEveryCommandIsRefused) {
  TempDataDir dir;
  const std::filesystem::path bin = dir.root() / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(TCH_CLI_PATH, bin / "tch-norms-cli");
  const std::filesystem::path file = dir.root() / "сеть.tchreg";
  // The message is compared whole. The path is normalised by its text alone, because the program
  // it names does not exist on disk.
  const std::string expected = "tch-norms-cli: программа реестра каналов " +
                               (bin / kRegisterProgramFromBin).lexically_normal().string() +
                               " не запускается: нет такого файла или папки\n";
  for (const std::vector<std::string>& command : {{"init"}, kWrite, kRead}) {
    // Put together by hand, since Register runs TCH_CLI_PATH and not the copy.
    std::string line = "cd " + Quoted(TCH_SOURCE_DIR) + " && " +
                       Quoted((bin / "tch-norms-cli").string()) + " register " +
                       Quoted(file.string());
    for (const std::string& arg : command) line += " " + Quoted(arg);
    TempDataDir io;
    const ProgramRun run = RunCaptured(line + " </dev/null", io.root());
    EXPECT_EQ(run.status, 2) << command[0];
    EXPECT_EQ(run.err, expected) << command[0];
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(std::filesystem::exists(file)) << command[0];
  }
  TempDataDir io;
  const ProgramRun route = RunCaptured("cd " + Quoted(TCH_SOURCE_DIR) + " && " +
                                           Quoted((bin / "tch-norms-cli").string()) + " " +
                                           Quoted(Example("two_stations_cable.csv").string()),
                                       io.root());
  EXPECT_EQ(route.status, 0) << route.err;
}

}  // namespace
}  // namespace tch::test
