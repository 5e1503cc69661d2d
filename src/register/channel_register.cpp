/*
 * Keeps a register of communication channels, their route versions and measurement sessions in a
 * database, and reads it back as lists, cards, histories and period reports. Route changes add a
 * new version row, and a session is tied to the route version current when it is recorded. Writers
 * run inside the connection's Write, so their lookups and inserts belong together; readers run
 * inside Reading, which turns database errors into register errors. FindChannel is the common way
 * from a designation to the row ids. Create or Open must come first, as both settle the schema
 * before handing out a register.
 */
#include "register/channel_register.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <utility>

#include "register/register_connection.h"
#include "register/register_schema.h"
#include "route/station_lists.h"
#include "text/integer_text.h"

namespace tch::reg {
namespace {

using Purpose = RegisterConnection::Purpose;

// Runs a query of the register, its database errors reported as the
// register's.
template <typename Body>
auto Reading(RegisterConnection& connection, Body body) {
  try {
    return body();
  } catch (const RegisterError&) {
    // A RegisterError raised in the body, such as FindChannel's kNoSuchChannel, passes through
    // with its own kind; wrapping it again would turn it into a general database failure.
    throw;
  } catch (const std::exception& error) {
    throw connection.Failure(error);
  }
}

// The channel's id and the id and version of its current route.
struct ChannelKey {
  long long channel = 0;
  long long route = 0;
  long long routeVersion = 0;
};

// Joins the channel to its routes and takes the highest version, so with versions 1, 2 and 3 the
// key names version 3. A channel without a route row gives no result and counts as kNoSuchChannel.
ChannelKey FindChannel(RegisterConnection& connection, const std::string& designation) {
  ChannelKey key;
  soci::indicator found = soci::i_null;
  connection.sql() << "SELECT c.id, r.id, r.version FROM channels c"
                      " JOIN routes r ON r.channel_id = c.id"
                      " WHERE c.designation = :designation"
                      " ORDER BY r.version DESC LIMIT 1",
      soci::use(designation), soci::into(key.channel, found), soci::into(key.route),
      soci::into(key.routeVersion);
  // got_data() refers to the last query on the session, so it has to be asked before another one
  // runs.
  if (!connection.sql().got_data() || found != soci::i_ok)
    throw connection.Failure(RegisterFailure::kNoSuchChannel, designation);
  return key;
}

// Called within the same transaction as the insert that follows, so it also sees channels entered
// earlier in the batch.
bool ChannelExists(RegisterConnection& connection, const std::string& designation) {
  long long count = 0;
  connection.sql() << "SELECT count(*) FROM channels WHERE designation = :designation",
      soci::use(designation), soci::into(count);
  return count > 0;
}

// Stores a route as the next version of the channel's; returns its id.
long long InsertRoute(RegisterConnection& connection, long long channel, long long version,
                      const RouteRecord& route, const std::string& enteredAt,
                      const std::string& enteredBy) {
  long long id = 0;
  // The counts are copied into long long locals that live until the statement has run, because
  // soci::use keeps a reference and not a copy.
  long long stations = route.stations;
  long long simpleSections = route.simpleSections;
  long long lengthKm = route.lengthKm;
  connection.sql() << "INSERT INTO routes (channel_id, version, route_text, stations,"
                      " simple_sections, length_km, entered_at, entered_by)"
                      " VALUES (:channel, :version, :text, :stations, :simple, :length,"
                      " :entered_at, :entered_by) RETURNING id",
      soci::use(channel), soci::use(version), soci::use(route.text), soci::use(stations),
      soci::use(simpleSections), soci::use(lengthKm), soci::use(enteredAt), soci::use(enteredBy),
      soci::into(id);
  // SOCI refuses bulk operations on empty vectors, so a route without line systems skips the
  // insert.
  if (!route.lineSystems.empty()) {
    // A bulk insert needs vectors of equal length, so the route id is repeated once per line
    // system: three systems give three rows with the same route_id.
    std::vector<long long> ids(route.lineSystems.size(), id);
    std::vector<std::string> lines = route.lineSystems;
    connection.sql() << "INSERT INTO route_lines (route_id, line_system) VALUES (:route, :line)",
        soci::use(ids), soci::use(lines);
  }
  return id;
}

// The position of a line system in the line equipment list, for the
// report's order; a section without one comes last.
std::size_t LineSystemOrder(const std::string& name) {
  for (std::size_t i = 0; i < kLineEquipmentCount; ++i)
    if (name == kLineEquipmentItems[i]) return i;
  // Unlisted names share this one value, past the last valid index, so they sort behind every
  // listed name.
  return kLineEquipmentCount;
}

// The latest session of each channel (in the period, when one is given),
// as a common table expression: last(channel_id, route_id, session_id).
std::string LastSessions(const ReportPeriod& period) {
  // Yields one row for each channel, measured or not; session_id is null where no session fits.
  // Both period bounds are inclusive, and of two sessions on the same day the one with the higher
  // id wins. The route is the newest version whatever the period.
  std::string sql =
      "WITH last AS (SELECT c.id AS channel_id,"
      " (SELECT r.id FROM routes r WHERE r.channel_id = c.id"
      " ORDER BY r.version DESC LIMIT 1) AS route_id,"
      " (SELECT s.id FROM sessions s WHERE s.channel_id = c.id";
  // Each placeholder appears only when its date is given, so UsePeriod has to test the same two
  // conditions; a placeholder without a value, or a value without a placeholder, would make the
  // statement fail.
  if (period.from) sql += " AND s.measured_on >= :session_from";
  if (period.to) sql += " AND s.measured_on <= :session_to";
  sql += " ORDER BY s.measured_on DESC, s.id DESC LIMIT 1) AS session_id FROM channels c)";
  return sql;
}

// Expects the sessions left-joined as s: count(*) counts channels, while count(s.id) skips those
// whose session is null. Five channels, one unmeasured, three met and one failed give 5, 4, 3, 1,
// 0. COALESCE covers an empty register, where sum gives null. The order must match the into()
// lists in Report.
constexpr std::string_view kCountColumns =
    " count(*), count(s.id),"
    " COALESCE(sum(CASE WHEN s.verdict = 'met' THEN 1 ELSE 0 END), 0),"
    " COALESCE(sum(CASE WHEN s.verdict = 'failed' THEN 1 ELSE 0 END), 0),"
    " COALESCE(sum(CASE WHEN s.verdict = 'no_norm' THEN 1 ELSE 0 END), 0)";

// Binds the period's dates to a statement built on LastSessions.
void UsePeriod(soci::details::prepare_temp_type& prepare, const ReportPeriod& period) {
  // Bound by name, since either date may be missing and a position would then shift. SOCI keeps a
  // reference, so the period must outlive the statement.
  if (period.from) prepare, soci::use(*period.from, "session_from");
  if (period.to) prepare, soci::use(*period.to, "session_to");
}

}  // namespace

std::string RegisterTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 become 2026 and 12. The fixed widths
  // make the text sort in time order and let RegisterToday cut the date off by length.
  return ZeroFilledText(local.tm_year + 1900, 4) + "-" + ZeroFilledText(local.tm_mon + 1, 2) + "-" +
         ZeroFilledText(local.tm_mday, 2) + " " + ZeroFilledText(local.tm_hour, 2) + ":" +
         ZeroFilledText(local.tm_min, 2) + ":" + ZeroFilledText(local.tm_sec, 2);
}

// The date takes the first ten characters: four for the year, two each for month and day, and two
// hyphens.
std::string RegisterToday() { return RegisterTimestamp().substr(0, 10); }

ChannelRegister::ChannelRegister(std::unique_ptr<RegisterConnection> connection)
    : connection_(std::move(connection)) {}
// The moves and the destructor are defaulted here and not in the header, because the header only
// declares RegisterConnection and unique_ptr needs the complete type to delete it.
ChannelRegister::ChannelRegister(ChannelRegister&&) noexcept = default;
ChannelRegister& ChannelRegister::operator=(ChannelRegister&&) noexcept = default;
ChannelRegister::~ChannelRegister() = default;

ChannelRegister ChannelRegister::Create(const RegisterLocation& location) {
  return CreateAtVersion(location, kSchemaVersion);
}

ChannelRegister ChannelRegister::CreateAtVersion(const RegisterLocation& location, int version) {
  std::error_code ec;
  // Has to be asked before the connection is opened, since opening for creation can make the file.
  // The cleanup below relies on it: a register refused with kAlreadyExists was there before and
  // must not be deleted.
  const bool fileWasThere =
      location.backend == Backend::kSqlite && std::filesystem::exists(location.file, ec);
  try {
    auto connection = std::make_unique<RegisterConnection>(location, Purpose::kCreate);
    if (connection->HasTable("register_schema") || connection->HasTable("channels"))
      throw connection->Failure(RegisterFailure::kAlreadyExists);
    if (location.backend == Backend::kSqlite) {
      std::string mode;
      Reading(*connection,
              [&] { connection->sql() << "PRAGMA journal_mode = WAL", soci::into(mode); });
    }
    CreateSchema(*connection, version);
    return ChannelRegister(std::move(connection));
  } catch (...) {
    // A file this command made for a register it could not make goes again.
    if (location.backend == Backend::kSqlite && !fileWasThere) {
      // The connection is local to the try block and so already closed when this runs. SQLite
      // keeps its write-ahead log and shared memory in the -wal and -shm files beside the
      // database, so they are removed too. Errors go into ec, so that the first failure is the one
      // rethrown.
      for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(location.file.string() + suffix, ec);
    }
    throw;
  }
}

ChannelRegister ChannelRegister::Open(const RegisterLocation& location) {
  auto connection = std::make_unique<RegisterConnection>(location, Purpose::kOpen);
  const int version = SchemaVersionOf(*connection);
  // Checked before anything else touches the register, as the queries and migrations here know
  // schemas up to kSchemaVersion.
  if (version > kSchemaVersion)
    throw connection->Failure(RegisterFailure::kNewerSchema,
                              "версия реестра " + IntegerText(version) +
                                  ", эта программа знает версии до " + IntegerText(kSchemaVersion));
  // A server can accept the connection and still grant reading only, so the right to insert into
  // sessions is taken as the test for the whole register. This must precede the migration below,
  // which depends on readOnly().
  if (location.backend == Backend::kPostgresql && !connection->readOnly()) {
    int mayWrite = 0;
    Reading(*connection, [&] {
      connection->sql() << "SELECT CASE WHEN has_table_privilege('sessions', 'INSERT')"
                           " THEN 1 ELSE 0 END",
          soci::into(mayWrite);
    });
    if (mayWrite == 0) connection->MarkReadOnly();
  }
  // With kSchemaVersion at 2, a version 1 register is migrated when it may be written and refused
  // with kReadOnly when not; one already at version 2 goes straight through.
  if (version < kSchemaVersion) {
    if (connection->readOnly())
      throw connection->Failure(RegisterFailure::kReadOnly,
                                "реестр версии " + IntegerText(version) +
                                    " нужно обновить до версии " + IntegerText(kSchemaVersion));
    MigrateSchema(*connection, version, kSchemaVersion);
  }
  return ChannelRegister(std::move(connection));
}

const RegisterLocation& ChannelRegister::location() const { return connection_->location(); }

int ChannelRegister::schemaVersion() const { return SchemaVersionOf(*connection_); }

bool ChannelRegister::readOnly() const { return connection_->readOnly(); }

RegisterConnection& ChannelRegister::connection() { return *connection_; }

void ChannelRegister::AddChannels(std::span<const NewChannel> channels,
                                  const std::string& enteredBy) {
  // Finds repeats within the batch before any transaction starts. The views point into the
  // caller's channels, which outlive the set.
  std::set<std::string_view> seen;
  for (const NewChannel& channel : channels) {
    if (!seen.insert(channel.designation).second)
      throw connection_->Failure(RegisterFailure::kDuplicateChannel, channel.designation);
  }
  // Taken once, so that all channels of the batch and their first routes carry the same time.
  const std::string enteredAt = RegisterTimestamp();
  RegisterConnection& connection = *connection_;
  connection.Write([&] {
    for (const NewChannel& channel : channels) {
      // The earlier check covers only the batch; this one covers what the register already holds.
      // Throwing inside Write abandons the whole batch, including channels inserted before this
      // one.
      if (ChannelExists(connection, channel.designation))
        throw connection.Failure(RegisterFailure::kDuplicateChannel, channel.designation);
      long long id = 0;
      connection.sql() << "INSERT INTO channels (designation, end_a, end_b, organisation, notes,"
                          " entered_at) VALUES (:designation, :end_a, :end_b, :organisation,"
                          " :notes, :entered_at) RETURNING id",
          soci::use(channel.designation), soci::use(channel.endA), soci::use(channel.endB),
          soci::use(channel.organisation), soci::use(channel.notes), soci::use(enteredAt),
          soci::into(id);
      // Version 1 goes in together with the channel, because FindChannel and ListChannels join to
      // routes and would not find a channel without one.
      InsertRoute(connection, id, 1, channel.route, enteredAt, enteredBy);
    }
  });
}

std::int64_t ChannelRegister::AddRoute(const std::string& designation, const RouteRecord& route,
                                       const std::string& enteredBy) {
  RegisterConnection& connection = *connection_;
  long long version = 0;
  connection.Write([&] {
    const ChannelKey key = FindChannel(connection, designation);
    // Read and raised within one transaction: a channel at version 3 gets version 4. Earlier
    // versions stay, so the sessions that refer to them keep their route. The caller gets this
    // number, not the row id.
    version = key.routeVersion + 1;
    InsertRoute(connection, key.channel, version, route, RegisterTimestamp(), enteredBy);
  });
  return version;
}

RouteVersion ChannelRegister::CurrentRoute(const std::string& designation) {
  RegisterConnection& connection = *connection_;
  return Reading(connection, [&] {
    const ChannelKey key = FindChannel(connection, designation);
    RouteVersion version;
    long long stations = 0, simpleSections = 0, lengthKm = 0;
    // Reads by the id that FindChannel chose instead of looking for the newest version again, so
    // all fields belong to that one version.
    connection.sql() << "SELECT version, route_text, stations, simple_sections, length_km,"
                        " entered_at, entered_by FROM routes WHERE id = :id",
        soci::use(key.route), soci::into(version.version), soci::into(version.route.text),
        soci::into(stations), soci::into(simpleSections), soci::into(lengthKm),
        soci::into(version.enteredAt), soci::into(version.enteredBy);
    version.route.stations = stations;
    version.route.simpleSections = simpleSections;
    version.route.lengthKm = lengthKm;
    return version;
  });
}

std::int64_t ChannelRegister::RecordSession(const NewSession& session) {
  RegisterConnection& connection = *connection_;
  long long id = 0;
  const std::string recordedAt = RegisterTimestamp();
  connection.Write([&] {
    // The session stores the id of the route current at this moment. A later AddRoute does not
    // change it, and History reports the version through it.
    const ChannelKey key = FindChannel(connection, session.designation);
    const SessionDetails& details = session.details;
    const TableSetRecord& tables = session.tableSet;
    connection.sql() << "INSERT INTO sessions (channel_id, route_id, measured_on, purpose,"
                        " measured_by, instrument, serial_number, calibrated_on, table_folder,"
                        " program_version, recorded_at, verdict, table_set_name,"
                        " table_set_status) VALUES (:channel, :route, :measured_on, :purpose,"
                        " :measured_by, :instrument, :serial, :calibrated_on, :folder,"
                        " :program, :recorded_at, :verdict, :set_name, :set_status) RETURNING id",
        soci::use(key.channel), soci::use(key.route), soci::use(details.measuredOn),
        soci::use(details.purpose), soci::use(details.measuredBy), soci::use(details.instrument),
        soci::use(details.serialNumber), soci::use(details.calibratedOn), soci::use(tables.folder),
        soci::use(session.programVersion), soci::use(recordedAt), soci::use(session.verdict),
        soci::use(tables.name), soci::use(tables.status), soci::into(id);
    if (!tables.tables.empty()) {
      // The three vectors run in parallel, one element per table, with the new session's id
      // repeated to match their length.
      std::vector<long long> ids(tables.tables.size(), id);
      std::vector<std::string> paths, digests;
      for (const TableRecord& table : tables.tables) {
        paths.push_back(table.path);
        digests.push_back(table.sha256);
      }
      connection.sql() << "INSERT INTO session_tables (session_id, path, sha256)"
                          " VALUES (:session, :path, :sha256)",
          soci::use(ids), soci::use(paths), soci::use(digests);
    }
    if (!session.values.empty()) {
      std::vector<long long> ids(session.values.size(), id);
      std::vector<int> positions;
      std::vector<std::string> keys, values, norms, margins, verdicts;
      for (const SessionValue& value : session.values) {
        // The size is read before the element is added, so positions run 0, 1, 2 in the caller's
        // order. History and Report sort by them to give the values back in that order.
        positions.push_back(static_cast<int>(positions.size()));
        keys.push_back(value.key);
        values.push_back(value.value);
        norms.push_back(value.norm);
        margins.push_back(value.margin);
        verdicts.push_back(value.verdict);
      }
      // A value is split over two tables that share session_id and value_key, and History and
      // Report join them on that pair. A key must therefore be unique within a session: the same
      // key twice would join as four rows instead of two.
      connection.sql() << "INSERT INTO measured_values (session_id, position, value_key,"
                          " value_text) VALUES (:session, :position, :key, :value)",
          soci::use(ids), soci::use(positions), soci::use(keys), soci::use(values);
      connection.sql() << "INSERT INTO verdicts (session_id, value_key, norm_text, margin_text,"
                          " verdict) VALUES (:session, :key, :norm, :margin, :verdict)",
          soci::use(ids), soci::use(keys), soci::use(norms), soci::use(margins),
          soci::use(verdicts);
    }
  });
  return id;
}

std::vector<ChannelRow> ChannelRegister::ListChannels(const ChannelFilter& filter) {
  RegisterConnection& connection = *connection_;
  return Reading(connection, [&] {
    // The left join keeps channels that have no session, and COALESCE gives them empty texts, as
    // SOCI throws when a null arrives without an indicator. The condition 1 = 1 lets each filter
    // append itself with AND.
    std::string sql =
        "SELECT c.designation, c.end_a, c.end_b, c.organisation, r.version, r.stations,"
        " r.simple_sections, r.length_km, COALESCE(s.measured_on, ''), COALESCE(s.verdict, '')"
        " FROM channels c"
        " JOIN routes r ON r.id = (SELECT r2.id FROM routes r2 WHERE r2.channel_id = c.id"
        " ORDER BY r2.version DESC LIMIT 1)"
        " LEFT JOIN sessions s ON s.id = (SELECT s2.id FROM sessions s2"
        " WHERE s2.channel_id = c.id ORDER BY s2.measured_on DESC, s2.id DESC LIMIT 1)"
        " WHERE 1 = 1";
    if (filter.designation) sql += " AND c.designation = :designation";
    // Looks at the latest session only: a channel that failed once and has met its norms since is
    // left out, and so is one without sessions.
    if (filter.failingOnly) sql += " AND s.verdict = 'failed'";
    // Channels without a session count as not measured. The comparison is strict, so one last
    // measured on the given date itself is not listed.
    if (filter.notMeasuredSince) sql += " AND (s.id IS NULL OR s.measured_on < :since)";
    ChannelRow row;
    long long version = 0, stations = 0, simpleSections = 0, lengthKm = 0;
    // The statement is put together in steps because the filters decide which values are bound.
    // The into() targets go by column order, the filter values by name.
    soci::details::prepare_temp_type prepare = connection.sql().prepare << sql;
    prepare, soci::into(row.designation), soci::into(row.endA), soci::into(row.endB),
        soci::into(row.organisation), soci::into(version), soci::into(stations),
        soci::into(simpleSections), soci::into(lengthKm), soci::into(row.lastMeasuredOn),
        soci::into(row.verdict);
    if (filter.designation) prepare, soci::use(*filter.designation, "designation");
    if (filter.notMeasuredSince) prepare, soci::use(*filter.notMeasuredSince, "since");
    soci::statement statement(prepare);
    statement.execute();
    std::vector<ChannelRow> rows;
    while (statement.fetch()) {
      // Each fetch overwrites the same bound variables, so the counts are carried over and the row
      // copied before the next one.
      row.routeVersion = version;
      row.stations = stations;
      row.simpleSections = simpleSections;
      row.lengthKm = lengthKm;
      rows.push_back(row);
    }
    // Byte order of the designations, the same on both databases whatever
    // the server's collation.
    std::ranges::sort(rows, {}, &ChannelRow::designation);
    return rows;
  });
}

ChannelCard ChannelRegister::Card(const std::string& designation) {
  RegisterConnection& connection = *connection_;
  ChannelCard card;
  ChannelFilter filter;
  filter.designation = designation;
  // Reuses the list query for the card's head row, so both show the same latest session and
  // verdict. An empty result means that the designation is unknown.
  std::vector<ChannelRow> rows = ListChannels(filter);
  if (rows.empty()) throw connection.Failure(RegisterFailure::kNoSuchChannel, designation);
  card.row = std::move(rows.front());
  Reading(connection, [&] {
    long long channel = 0;
    connection.sql() << "SELECT id, notes, entered_at FROM channels WHERE designation = :d",
        soci::use(designation), soci::into(channel), soci::into(card.notes),
        soci::into(card.enteredAt);
    RouteVersion route;
    long long id = 0, version = 0, stations = 0, simpleSections = 0, lengthKm = 0;
    std::vector<long long> routeIds;
    soci::statement routes =
        (connection.sql().prepare
             << "SELECT id, version, route_text, stations, simple_sections, length_km,"
                " entered_at, entered_by FROM routes WHERE channel_id = :channel ORDER BY version",
         soci::use(channel), soci::into(id), soci::into(version), soci::into(route.route.text),
         soci::into(stations), soci::into(simpleSections), soci::into(lengthKm),
         soci::into(route.enteredAt), soci::into(route.enteredBy));
    routes.execute();
    while (routes.fetch()) {
      route.version = version;
      route.route.stations = stations;
      route.route.simpleSections = simpleSections;
      route.route.lengthKm = lengthKm;
      card.routes.push_back(route);
      // routeIds[i] is the database id of card.routes[i]; the line systems below find their route
      // through this pairing.
      routeIds.push_back(id);
    }
    std::string line;
    long long routeId = 0;
    soci::statement lines =
        (connection.sql().prepare
             << "SELECT l.route_id, l.line_system FROM route_lines l"
                " JOIN routes r ON r.id = l.route_id WHERE r.channel_id = :channel",
         soci::use(channel), soci::into(routeId), soci::into(line));
    lines.execute();
    while (lines.fetch()) {
      const auto at = std::ranges::find(routeIds, routeId);
      // The routes and their lines come from separate queries, so a version entered between the
      // two may bring lines for a route not in the card; those are passed over.
      if (at != routeIds.end())
        card.routes[static_cast<std::size_t>(at - routeIds.begin())].route.lineSystems.push_back(
            line);
    }
    // The query sets no order for the lines, so each route's systems are put into that of the
    // equipment list.
    for (RouteVersion& each : card.routes)
      std::ranges::sort(each.route.lineSystems, {}, LineSystemOrder);
  });
  card.sessions = History(designation);
  return card;
}

std::vector<SessionRecord> ChannelRegister::History(const std::string& designation,
                                                    const std::optional<std::string>& key) {
  RegisterConnection& connection = *connection_;
  return Reading(
      connection, [&] {
        const ChannelKey channel = FindChannel(connection, designation);
        // Filled in three passes: first the sessions in date order, then their values, then their
        // tables, each later row finding its session by id. The lookup returns pointers into this
        // vector, so it must not grow after the first pass.
        std::vector<SessionRecord> sessions;
        SessionRecord session;
        long long id = 0, routeVersion = 0;
        soci::statement query =
            (connection.sql().prepare
                 << "SELECT s.id, r.version, s.measured_on, s.purpose, s.measured_by, s.instrument,"
                    " s.serial_number, s.calibrated_on, s.table_set_name, s.table_set_status,"
                    " s.table_folder, s.program_version, s.recorded_at, s.verdict"
                    " FROM sessions s JOIN routes r ON r.id = s.route_id"
                    " WHERE s.channel_id = :channel ORDER BY s.measured_on, s.id",
             soci::use(channel.channel), soci::into(id), soci::into(routeVersion),
             soci::into(session.details.measuredOn), soci::into(session.details.purpose),
             soci::into(session.details.measuredBy), soci::into(session.details.instrument),
             soci::into(session.details.serialNumber), soci::into(session.details.calibratedOn),
             soci::into(session.tableSet.name), soci::into(session.tableSet.status),
             soci::into(session.tableSet.folder), soci::into(session.programVersion),
             soci::into(session.recordedAt), soci::into(session.verdict));
        query.execute();
        std::vector<long long> ids;
        while (query.fetch()) {
          session.id = id;
          session.routeVersion = routeVersion;
          sessions.push_back(session);
          ids.push_back(id);
        }
        // The ids rise with the recording order, not the date: a sorted copy to
        // find a session by its id.
        std::vector<std::pair<long long, std::size_t>> order;
        for (std::size_t i = 0; i < ids.size(); ++i) order.emplace_back(ids[i], i);
        std::ranges::sort(order);
        const auto find = [&](long long sessionId) -> SessionRecord* {
          // Index 0 makes the smallest pair for an id, so lower_bound stops at that id's entry.
          // Sessions with ids 7, 3, 9 in date order give (3,1), (7,0), (9,2), and looking for 7
          // leads to sessions[0]. An id not read in the first pass gives nullptr and its row is
          // skipped.
          const auto at = std::ranges::lower_bound(order, std::pair{sessionId, std::size_t{0}});
          if (at == order.end() || at->first != sessionId) return nullptr;
          return &sessions[at->second];
        };
        SessionValue value;
        long long sessionId = 0;
        // A value without a verdict row still appears, with empty norm, margin and verdict.
        std::string sql =
            "SELECT m.session_id, m.value_key, m.value_text, COALESCE(v.norm_text, ''),"
            " COALESCE(v.margin_text, ''), COALESCE(v.verdict, '')"
            " FROM measured_values m JOIN sessions s ON s.id = m.session_id"
            " LEFT JOIN verdicts v ON v.session_id = m.session_id AND v.value_key = m.value_key"
            " WHERE s.channel_id = :channel";
        // Narrows the values, not the sessions: a session that lacks this key stays in the result
        // with no values.
        if (key) sql += " AND m.value_key = :key";
        sql += " ORDER BY m.session_id, m.position";
        soci::details::prepare_temp_type prepare = connection.sql().prepare << sql;
        prepare, soci::use(channel.channel, "channel"), soci::into(sessionId),
            soci::into(value.key), soci::into(value.value), soci::into(value.norm),
            soci::into(value.margin), soci::into(value.verdict);
        if (key) prepare, soci::use(*key, "key");
        soci::statement values(prepare);
        values.execute();
        while (values.fetch()) {
          if (SessionRecord* owner = find(sessionId)) owner->values.push_back(value);
        }
        TableRecord table;
        soci::statement tables =
            (connection.sql().prepare
                 << "SELECT t.session_id, t.path, t.sha256 FROM session_tables t"
                    " JOIN sessions s ON s.id = t.session_id"
                    " WHERE s.channel_id = :channel ORDER BY t.session_id, t.path",
             soci::use(channel.channel), soci::into(sessionId), soci::into(table.path),
             soci::into(table.sha256));
        tables.execute();
        while (tables.fetch()) {
          if (SessionRecord* owner = find(sessionId)) owner->tableSet.tables.push_back(table);
        }
        return sessions;
      });
}

RegisterReport ChannelRegister::Report(const ReportPeriod& period) {
  RegisterConnection& connection = *connection_;
  return Reading(connection, [&] {
    RegisterReport report;
    report.period = period;
    ChannelCounts counts;
    // Both counting queries fetch into these variables, and take() copies them into counts after
    // each row.
    long long inService = 0, measured = 0, met = 0, failed = 0, noNorm = 0;
    const auto take = [&] {
      counts.inService = inService;
      counts.measured = measured;
      counts.met = met;
      counts.failed = failed;
      counts.noNorm = noNorm;
    };
    {
      soci::details::prepare_temp_type prepare =
          connection.sql().prepare
          << LastSessions(period) + " SELECT" + std::string(kCountColumns) +
                 " FROM last LEFT JOIN sessions s ON s.id = last.session_id";
      prepare, soci::into(inService), soci::into(measured), soci::into(met), soci::into(failed),
          soci::into(noNorm);
      UsePeriod(prepare, period);
      soci::statement total(prepare);
      // An aggregate without GROUP BY gives exactly one row even for an empty register, so
      // execute(true) fetches it at once and no loop is needed.
      total.execute(true);
      take();
      report.total = counts;
    }
    {
      // A channel counts once under each line system of its newest route, so these rows can add up
      // to more than the total: one channel over two systems adds 1 to the total and 1 to both
      // rows.
      std::string lineSystem;
      soci::details::prepare_temp_type prepare =
          connection.sql().prepare
          << LastSessions(period) + " SELECT l.line_system," + std::string(kCountColumns) +
                 " FROM last JOIN route_lines l ON l.route_id = last.route_id"
                 " LEFT JOIN sessions s ON s.id = last.session_id GROUP BY l.line_system";
      prepare, soci::into(lineSystem), soci::into(inService), soci::into(measured), soci::into(met),
          soci::into(failed), soci::into(noNorm);
      UsePeriod(prepare, period);
      soci::statement byLine(prepare);
      byLine.execute();
      while (byLine.fetch()) {
        take();
        report.lineSystems.push_back({lineSystem, counts});
      }
      std::ranges::sort(report.lineSystems, {}, [](const LineSystemCounts& row) {
        return LineSystemOrder(row.lineSystem);
      });
    }
    {
      // The inner joins leave only channels whose latest session in the period has a failed value,
      // and only those values are listed.
      std::string designation, measuredOn;
      SessionValue value;
      long long channel = 0;
      soci::details::prepare_temp_type prepare =
          connection.sql().prepare
          << LastSessions(period) +
                 " SELECT c.id, c.designation, s.measured_on, v.value_key, m.value_text,"
                 " v.norm_text, v.margin_text, v.verdict FROM last"
                 " JOIN channels c ON c.id = last.channel_id"
                 " JOIN sessions s ON s.id = last.session_id"
                 " JOIN verdicts v ON v.session_id = s.id AND v.verdict = 'failed'"
                 " JOIN measured_values m ON m.session_id = s.id AND m.value_key = v.value_key"
                 " ORDER BY c.id, m.position";
      prepare, soci::into(channel), soci::into(designation), soci::into(measuredOn),
          soci::into(value.key), soci::into(value.value), soci::into(value.norm),
          soci::into(value.margin), soci::into(value.verdict);
      UsePeriod(prepare, period);
      soci::statement failing(prepare);
      failing.execute();
      long long previous = -1;
      while (failing.fetch()) {
        // Rows arrive ordered by channel id, so a change of id opens a new entry: rows of channels
        // 4, 4, 7 make two entries, with two values and one. Starting previous at -1, which must
        // not be a channel id, makes the first row open one, so back() below has an element.
        if (channel != previous) report.failing.push_back({designation, measuredOn, {}});
        previous = channel;
        report.failing.back().failing.push_back(value);
      }
      // Sorting has to wait until the grouping is done, as that depends on the id order. Whole
      // entries move, so the values inside keep their positions.
      std::ranges::stable_sort(report.failing, {}, &FailingChannel::designation);
    }
    return report;
  });
}

}  // namespace tch::reg
