#pragma once

// The channel register: every channel of a network with the versions of its
// route and its measurement sessions over the years, in a database, on
// SOCI: an SQLite file by default, a PostgreSQL server for a register that a
// shop or a network shares (register_location.h). One schema and one set of
// queries serve both. Every write is one transaction: a command that fails
// leaves the register as it was. Values are always bound as parameters.
//
// Every failure is a RegisterError with a message in Russian
// (register_error.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "register/register_location.h"
#include "register/register_records.h"

namespace tch::reg {

class RegisterConnection;

// The version of the register's schema this program writes; it opens every
// earlier version and brings it forward first.
inline constexpr int kSchemaVersion = 2;

class ChannelRegister {
 public:
  // Makes a new, empty register: a file that does not exist yet (or is
  // empty), or a database that holds no tables of one.
  static ChannelRegister Create(const RegisterLocation& location);
  // Opens a register: refuses a missing file, one that is no register or is
  // damaged, and one of a newer schema; brings an earlier schema forward
  // (when it may be written).
  static ChannelRegister Open(const RegisterLocation& location);
  // A new register of an older schema version, for tests of the migrations.
  static ChannelRegister CreateAtVersion(const RegisterLocation& location, int version);

  ChannelRegister(ChannelRegister&&) noexcept;
  ChannelRegister& operator=(ChannelRegister&&) noexcept;
  ~ChannelRegister();

  const RegisterLocation& location() const;
  int schemaVersion() const;
  // Whether this process may write it (a file it may not write, a server
  // that grants it reading only).
  bool readOnly() const;

  // Enters the channels, each with its route as version 1, all in one
  // transaction: a designation already in the register (or twice among
  // them) refuses them all.
  void AddChannels(std::span<const NewChannel> channels, const std::string& enteredBy);
  // A new version of the channel's route; returns its number.
  std::int64_t AddRoute(const std::string& designation, const RouteRecord& route,
                        const std::string& enteredBy);
  // The channel's current route (its last version).
  RouteVersion CurrentRoute(const std::string& designation);
  // Records a session against the channel's current route; returns its id.
  std::int64_t RecordSession(const NewSession& session);

  std::vector<ChannelRow> ListChannels(const ChannelFilter& filter = {});
  ChannelCard Card(const std::string& designation);
  // The channel's sessions in date order, each with its values (only `key`'s
  // when given).
  std::vector<SessionRecord> History(const std::string& designation,
                                     const std::optional<std::string>& key = std::nullopt);
  RegisterReport Report(const ReportPeriod& period);

  // For tests of the schema's migrations: the connection underneath.
  RegisterConnection& connection();

 private:
  explicit ChannelRegister(std::unique_ptr<RegisterConnection> connection);
  std::unique_ptr<RegisterConnection> connection_;
};

// The local time as the register stamps what it enters: "2026-12-18 16:53:07".
std::string RegisterTimestamp();
// Today's local date: "2026-12-18".
std::string RegisterToday();

}  // namespace tch::reg
