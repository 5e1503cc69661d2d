/*
 * Sets up what the register tests start from: a place for a register on either database, and
 * channels and sessions to put there. Routes come from the example files by way of the program's
 * own parser and route writer. Sessions are filled with fixed details, so a test supplies just the
 * designation, the date and the values.
 */
#include "register_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "register/route_record.h"
#include "route/route_file.h"
#include "support/files.h"
#include "support/pg_cluster.h"

namespace tch::test {

std::string BackendTestName(const ::testing::TestParamInfo<TestBackend>& info) {
  // GoogleTest allows only letters, digits and underscores in these names.
  return info.param == TestBackend::kSqlite ? "SQLite" : "PostgreSQL";
}

RegisterPlace::RegisterPlace(TestBackend backend) : backend_(backend) {
  if (backend == TestBackend::kSqlite) {
    name_ = (dir_.root() / "сеть.tchreg").string();
  } else {
    // The database has to exist before its URI can be built; the register inside it is still to be
    // made.
    database_ = CreateTestDatabase(TestPgCluster());
    name_ = PgUri(TestPgCluster(), database_);
  }
}

std::vector<StationEntry> ExampleStations(const std::string& name) {
  const std::string bytes = ReadBytes(std::filesystem::path(TCH_SOURCE_DIR) / "examples" / name);
  std::vector<StationEntry> stations;
  for (RouteFileStation& station : ParseRouteFile(bytes, name))
    stations.push_back(std::move(station.entry));
  return stations;
}

reg::NewChannel ExampleChannel(const std::string& designation, const std::string& example) {
  reg::NewChannel channel;
  channel.designation = designation;
  channel.route = reg::MakeRouteRecord(ExampleStations(example));
  return channel;
}

reg::NewSession TestSession(const std::string& designation, const std::string& date,
                            const std::vector<reg::SessionValue>& values) {
  reg::NewSession session;
  session.designation = designation;
  session.details.measuredOn = date;
  session.details.measuredBy = "Иванов И. И.";
  session.programVersion = "test";
  session.tableSet.folder = "DATA";
  session.tableSet.tables = {{"DATA/A_CH_H/P1T2.TXT", "0123456789ab"}};
  session.values = values;
  const auto has = [&](std::string_view verdict) {
    return std::ranges::any_of(values, [&](const auto& v) { return v.verdict == verdict; });
  };
  // The order of the questions matters: one failed value decides the session even among met ones,
  // and a met value outweighs those without a norm. With no values at all the result is
  // kSessionNoNorm.
  session.verdict = std::string(has(reg::kValueFailed) ? reg::kSessionFailed
                                : has(reg::kValueMet)  ? reg::kSessionMet
                                                       : reg::kSessionNoNorm);
  return session;
}

}  // namespace tch::test
