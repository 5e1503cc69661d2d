/*
 * Drives PostgreSQL through its command-line programs, each run as one shell line. A cluster is
 * known by its folder, which holds the data directory, the socket and the logs, and whose path the
 * other functions take as their handle. A failed start or query becomes a std::runtime_error,
 * while a failed stop is ignored. TestPgCluster settles once per process which cluster the tests
 * share, and only one it started itself is stopped at the end.
 */
#include "support/pg_cluster.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tch::test {
namespace {

// The shell allows no escape inside single quotes, so a quote in `arg` closes the quoted part,
// adds an escaped quote and opens a new part: it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::filesystem::path ServerBin() {
  std::vector<std::filesystem::path> found;
  // With an error code a missing folder gives an empty loop instead of an exception, and the
  // message below is thrown.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
    if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path());
  if (found.empty())
    throw std::runtime_error("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)");
  // Paths sort as text: with 15 and 16 installed, 16 comes last and is taken.
  std::ranges::sort(found);
  return found.back() / "bin";
}

bool AsRoot() { return ::geteuid() == 0; }

// The server's programs run as postgres when the tests run as root.
std::string AsServerUser(const std::string& command) {
  return AsRoot() ? "runuser -u postgres -- " + command : command;
}

// Gives -1 when the shell did not exit normally, so callers need only compare with 0.
int Shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void GiveToServerUser(const std::filesystem::path& path) {
  if (!AsRoot()) return;
  const passwd* postgres = ::getpwnam("postgres");
  if (postgres == nullptr) throw std::runtime_error("no user postgres to run the server as");
  if (::chown(path.c_str(), postgres->pw_uid, postgres->pw_gid) != 0)
    throw std::runtime_error("cannot give " + path.string() + " to postgres");
}

// Stops the process's own cluster when its tests end.
class OwnCluster : public ::testing::Environment {
 public:
  // Clearing the path makes a repeated teardown do nothing.
  void TearDown() override {
    if (!folder.empty()) StopPgCluster(folder);
    folder.clear();
  }
  std::filesystem::path folder;
};

OwnCluster* ownCluster = nullptr;

}  // namespace

std::filesystem::path StartPgCluster() {
  const std::filesystem::path bin = ServerBin();
  std::string templ = "/tmp/tch-pg-XXXXXX";
  // mkdtemp replaces the X's in place, so `templ` holds the real folder name afterwards.
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path folder = templ;
  // mkdtemp opens the folder to its owner only; under root, postgres could not enter it without
  // this.
  GiveToServerUser(folder);
  const std::filesystem::path data = folder / "data";
  // initdb's words go through the shell (root's file), the server writes its own log.
  const std::string log = (folder / "initdb.log").string();
  const std::string serverLog = (folder / "server.log").string();
  if (Shell(AsServerUser(Quote((bin / "initdb").string()) + " -D " + Quote(data.string()) +
                         " -A trust -U postgres -E UTF8 --locale=C --no-sync >" + Quote(log) +
                         " 2>&1")) != 0)
    throw std::runtime_error("initdb failed:\n" + ReadAll(log));
  {
    // lac signs in with a password; everyone else is trusted on the socket.
    std::ofstream hba(data / "pg_hba.conf", std::ios::trunc);
    // The server takes the first matching line, so lac's must precede the one for all users, or
    // its password would not be asked for.
    hba << "local all lac scram-sha-256\nlocal all all trust\n";
  }
  GiveToServerUser(data / "pg_hba.conf");
  // Quote passes these words through the first shell as one -o argument. They are split again when
  // pg_ctl starts the server, so the folder's path must hold no spaces.
  const std::string options =
      "-c listen_addresses='' -k " + folder.string() + " -c fsync=off -c synchronous_commit=off";
  // -w waits, for up to 60 seconds, until the server is ready, which RunPsql below relies on.
  if (Shell(AsServerUser(Quote((bin / "pg_ctl").string()) + " -D " + Quote(data.string()) + " -l " +
                         Quote(serverLog) + " -w -t 60 -o " + Quote(options) +
                         " start >/dev/null 2>&1")) != 0)
    throw std::runtime_error("pg_ctl start failed:\n" + ReadAll(serverLog));
  // The password goes into the SQL unescaped, so kLacPassword must hold no single quote.
  RunPsql(folder, std::string("CREATE ROLE lac LOGIN PASSWORD '") + kLacPassword +
                      "'; CREATE ROLE reader LOGIN;");
  return folder;
}

void StopPgCluster(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  const std::filesystem::path bin = ServerBin();
  // An immediate stop skips the orderly shutdown, which costs nothing as the data is deleted next.
  Shell(AsServerUser(Quote((bin / "pg_ctl").string()) + " -D " + Quote((folder / "data").string()) +
                     " -m immediate -w stop >/dev/null 2>&1"));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

const std::filesystem::path& TestPgCluster() {
  // Runs on the first call only; if it throws, the next call tries again.
  static const std::filesystem::path cluster = [] {
    if (const char* state = std::getenv("TCH_TEST_PG_STATE"); state != nullptr && *state) {
      std::string folder = ReadAll(state);
      while (!folder.empty() && (folder.back() == '\n' || folder.back() == ' ')) folder.pop_back();
      if (folder.empty()) throw std::runtime_error(std::string("no cluster named in ") + state);
      return std::filesystem::path(folder);
    }
    // Registered only after a successful start. From then on GoogleTest owns the object and
    // deletes it.
    ownCluster = new OwnCluster;
    ownCluster->folder = StartPgCluster();
    ::testing::AddGlobalTestEnvironment(ownCluster);
    return ownCluster->folder;
  }();
  return cluster;
}

void RunPsql(const std::filesystem::path& cluster, const std::string& sql,
             const std::string& database) {
  // -X keeps a user's psqlrc out; -h with a path starting with a slash names the socket's folder.
  const std::string command = "psql -X -q -v ON_ERROR_STOP=1 -h " + Quote(cluster.string()) +
                              " -U postgres -d " + Quote(database) + " -c " + Quote(sql) +
                              " >/dev/null 2>&1";
  if (Shell(command) != 0) throw std::runtime_error("psql failed: " + sql);
}

std::string PsqlValue(const std::filesystem::path& cluster, const std::string& sql,
                      const std::string& database) {
  char name[] = "/tmp/tch-psql-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(fd);
  // Errors go to the same file as the value, so the exception below can quote them.
  const std::string command = "psql -X -q -A -t -v ON_ERROR_STOP=1 -h " + Quote(cluster.string()) +
                              " -U postgres -d " + Quote(database) + " -c " + Quote(sql) + " >" +
                              Quote(name) + " 2>&1";
  const int status = Shell(command);
  std::string value = ReadAll(name);
  std::filesystem::remove(name);
  if (status != 0) throw std::runtime_error("psql failed: " + sql + ": " + value);
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

std::string CreateTestDatabase(const std::filesystem::path& cluster) {
  static std::atomic<int> counter{0};
  // The process id separates programs sharing a cluster, the counter separates calls: process 4711
  // gets register_4711_1, then register_4711_2.
  const std::string name =
      "register_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  RunPsql(cluster, "CREATE DATABASE " + name);
  // A second call, since the grant must run inside the new database.
  RunPsql(cluster, "GRANT ALL ON SCHEMA public TO lac", name);
  return name;
}

std::string PgUri(const std::filesystem::path& cluster, const std::string& database,
                  const std::string& user, const std::string& password) {
  // Nothing is percent-encoded, so the parts must hold only characters that may stand in a URI
  // query.
  std::string uri = "postgresql:///" + database + "?host=" + cluster.string() + "&user=" + user;
  if (!password.empty()) uri += "&password=" + password;
  return uri;
}

}  // namespace tch::test
