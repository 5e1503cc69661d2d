#pragma once

// Every register test runs on both databases: an SQLite file in a folder
// of its own, and a database of its own on the tests' PostgreSQL server.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "register/channel_register.h"
#include "register/register_records.h"
#include "support/fixtures.h"

namespace tch::test {

enum class TestBackend { kSqlite, kPostgresql };

std::string BackendTestName(const ::testing::TestParamInfo<TestBackend>& info);

// A place for one new register (nothing is made there yet).
class RegisterPlace {
 public:
  explicit RegisterPlace(TestBackend backend);
  // The REGISTER argument: the file's path or the URI.
  const std::string& name() const { return name_; }
  reg::RegisterLocation location() const { return reg::LocateRegister(name_); }
  TestBackend backend() const { return backend_; }
  const std::filesystem::path& folder() const { return dir_.root(); }
  // The database's name on the server (PostgreSQL).
  const std::string& database() const { return database_; }

 private:
  TestBackend backend_;
  TempDataDir dir_;
  std::string database_;
  std::string name_;
};

class RegisterTest : public ::testing::TestWithParam<TestBackend> {};

// The stations of a route file of examples/.
std::vector<StationEntry> ExampleStations(const std::string& name);
// A channel to add: `designation` on the route of examples/`example`.
reg::NewChannel ExampleChannel(const std::string& designation,
                               const std::string& example = "two_stations_cable.csv");
// A session of `values` (key, value, norm, margin, verdict), its verdict
// from theirs.
reg::NewSession TestSession(const std::string& designation, const std::string& date,
                            const std::vector<reg::SessionValue>& values);

}  // namespace tch::test
