#pragma once

// A PostgreSQL server of the tests' own: initdb into a new folder under
// /tmp and pg_ctl start listening on a Unix socket in that folder only (no
// TCP port), run as the "postgres" user when the tests run as root (initdb
// refuses root). Users: "postgres" (trusted), "lac" (password kLacPassword)
// and "reader" (trusted, granted reading only where a test grants it).

#include <filesystem>
#include <string>

namespace tch::test {

inline constexpr const char* kLacPassword = "Lab-7-secret";

// Starts a cluster; returns its folder. Throws std::runtime_error with the
// server's log when it does not start.
std::filesystem::path StartPgCluster();
// Stops the cluster in `folder` at once and removes the folder.
void StopPgCluster(const std::filesystem::path& folder);

// The cluster the register tests use: the one whose folder ctest's fixture
// wrote to the file named by TCH_TEST_PG_STATE, else one started for this
// process and stopped when its tests end (also when one fails).
const std::filesystem::path& TestPgCluster();

// Runs `sql` in the database `database` as postgres; throws on failure.
void RunPsql(const std::filesystem::path& cluster, const std::string& sql,
             const std::string& database = "postgres");
// The first value `sql` selects in `database`, as psql prints it.
std::string PsqlValue(const std::filesystem::path& cluster, const std::string& sql,
                      const std::string& database);
// A new, empty database of a name no other test uses; returns the name.
std::string CreateTestDatabase(const std::filesystem::path& cluster);
// postgresql:///DATABASE?host=FOLDER&user=USER[&password=...]
std::string PgUri(const std::filesystem::path& cluster, const std::string& database,
                  const std::string& user = "postgres", const std::string& password = "");

}  // namespace tch::test
