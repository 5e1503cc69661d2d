// The register under two writers at once and under a kill in the middle of
// an import.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "cli/cli_program.h"
#include "register_fixture.h"

// POSIX leaves the declaration to the program; it is passed to posix_spawn so that the child gets
// the test's own environment.
extern char** environ;

namespace tch::test {
namespace {

// Two writers make 400 sessions, numbered 0 to 199 for each; the "2-199" looked for below follows
// from this number.
constexpr int kSessionsEach = 200;

// Records kSessionsEach sessions of channel "A", each value naming the
// writer and the session; the exit status of a child process.
int RecordSessions(const reg::RegisterLocation& location, int writer) {
  // Runs in a forked child, so a failure is turned into an exit status here instead of travelling
  // up into the child's copy of the test runner.
  try {
    reg::ChannelRegister opened = reg::ChannelRegister::Open(location);
    for (int i = 0; i < kSessionsEach; ++i) {
      // Writer 1 gives "1-0" to "1-199" and writer 2 "2-0" to "2-199", so no two sessions share a
      // value and a lost one can be counted.
      const std::string value = std::to_string(writer) + "-" + std::to_string(i);
      opened.RecordSession(TestSession("A", "2026-01-01", {{"2.5", value, "2 605,00", "", "met"}}));
    }
    return 0;
  } catch (const std::exception& error) {
    fprintf(stderr, "writer %d: %s\n", writer, error.what());
    return 1;
  }
}

using RegisterReliabilityTest = RegisterTest;

TEST_P(RegisterReliabilityTest, TwoWritersAtOnceLoseNoSession) {
  const RegisterPlace place(GetParam());
  {
    // The inner scope closes this register before the fork: neither a SQLite connection nor a
    // PostgreSQL socket may be carried into a child and used there.
    reg::ChannelRegister made = reg::ChannelRegister::Create(place.location());
    const reg::NewChannel channel[] = {ExampleChannel("A")};
    made.AddChannels(channel, "");
  }
  std::vector<pid_t> writers;
  for (int writer = 1; writer <= 2; ++writer) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // _exit ends the child at once, without destructors or exit handlers, so it does not clean up
    // what the parent still uses.
    if (pid == 0) ::_exit(RecordSessions(place.location(), writer));
    writers.push_back(pid);
  }
  // Waiting starts only after both are forked; waiting inside the first loop would run them one
  // after the other.
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  std::set<std::string> recorded;
  for (const reg::SessionRecord& session :
       reg::ChannelRegister::Open(place.location()).History("A"))
    recorded.insert(session.values.at(0).value);
  // A set drops repeats, so 400 entries mean 400 different values came back.
  EXPECT_EQ(recorded.size(), 2u * kSessionsEach);
  EXPECT_TRUE(recorded.contains("1-0") && recorded.contains("2-199"));
}

// A TEST_P runs only for the values given here, so the test is run once on each of the two
// databases.
INSTANTIATE_TEST_SUITE_P(Backends, RegisterReliabilityTest,
                         ::testing::Values(TestBackend::kSqlite, TestBackend::kPostgresql),
                         BackendTestName);

// Returns standard output with its final newline, hence the "\n" in the expected texts; a query
// without rows gives an empty string.
std::string Sqlite(const std::filesystem::path& file, const std::string& sql) {
  TempDataDir io;
  return RunCaptured("sqlite3 " + Quoted(file.string()) + " " + Quoted(sql), io.root()).out;
}

// A file that cannot be examined counts as size 0, since the WAL may not exist yet when polling
// begins.
std::uintmax_t SizeOf(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

TEST(RegisterKill, AnImportKilledHalfWayLeavesTheRegisterWholeAsItWas) {
  TempDataDir dir;
  const std::filesystem::path file = dir.root() / "сеть.tchreg";
  ASSERT_EQ(RunCliProcess(TCH_SOURCE_DIR, {"register", file.string(), "init"}).status, 0);
  ASSERT_EQ(
      RunCliProcess(
          TCH_SOURCE_DIR,
          {"register", file.string(), "add",
           (std::filesystem::path(TCH_SOURCE_DIR) / "examples" / "two_stations_cable.csv").string(),
           "--designation", "прежний"})
          .status,
      0);
  const std::string route =
      ReadBytes(std::filesystem::path(TCH_SOURCE_DIR) / "examples" / "mixed_analog_digital.csv");
  std::vector<std::string> args = {TCH_CLI_PATH, "register", file.string(), "add"};
  // So many routes keep the one transaction open long enough to be caught in the middle. The line
  // put before each route gives its channel a designation of its own.
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "routes/" + std::to_string(i) + ".csv";
    dir.Write(name, "#@ канал: Канал " + std::to_string(i) + "\n" + route);
    args.push_back((dir.root() / name).string());
  }
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, so they are gathered after the last push_back,
  // which could move the strings, and `args` stays unchanged until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, TCH_CLI_PATH, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Killed once the import has written a good part of its transaction.
  const std::filesystem::path wal = file.string() + "-wal";
  bool killed = false;
  // At most 60000 rounds with a sleep of 1 ms each, so the wait gives up after a minute or
  // somewhat more.
  for (int waited = 0; waited < 60000 && !killed; ++waited) {
    int status = 0;
    // WNOHANG returns at once. An import that has already ended is collected here and `killed`
    // stays false, which the assertion below reports.
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    // 1u << 20 is 1048576 bytes, 1 MiB of WAL.
    if (SizeOf(wal) > (1u << 20)) {
      ::kill(pid, SIGKILL);
      killed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(killed) << "the import ended before it could be killed";
  // The signal can arrive just after a normal exit; only a death by signal shows that the import
  // was really cut off.
  ASSERT_TRUE(WIFSIGNALED(status));

  // Opening the file makes SQLite recover from the WAL, where pages without a commit are passed
  // over.
  EXPECT_EQ(Sqlite(file, "PRAGMA integrity_check"), "ok\n");
  EXPECT_EQ(Sqlite(file, "PRAGMA foreign_key_check"), "");
  // Whole channels only: each with its route and the route's line systems;
  // the import was one transaction, so the register is as it was before.
  EXPECT_EQ(Sqlite(file,
                   "SELECT count(*) FROM channels c WHERE NOT EXISTS"
                   " (SELECT 1 FROM routes r WHERE r.channel_id = c.id)"),
            "0\n");
  EXPECT_EQ(Sqlite(file,
                   "SELECT count(*) FROM routes r WHERE NOT EXISTS"
                   " (SELECT 1 FROM route_lines l WHERE l.route_id = r.id)"),
            "0\n");
  EXPECT_EQ(Sqlite(file, "SELECT designation FROM channels"), "прежний\n");
  // And it takes the import again.
  args.resize(14);
  // The program's path is left out, as RunCliProcess is given only the arguments after it.
  const std::vector<std::string> again(args.begin() + 1, args.end());
  EXPECT_EQ(RunCliProcess(TCH_SOURCE_DIR, again).status, 0);
  EXPECT_EQ(Sqlite(file, "SELECT count(*) FROM channels"), "11\n");
}

}  // namespace
}  // namespace tch::test
