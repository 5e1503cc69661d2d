#pragma once

// What the register holds, as plain data: the channels, the versions of a
// channel's route, and the measurement sessions with the values measured
// and the verdicts as they were computed when the session was recorded (a
// later change of the norm tables never rewrites them).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tch::reg {

// A route as the register keeps it: the route file text as the route writer
// writes it, and the figures a listing shows without reading it again.
struct RouteRecord {
  std::string text;
  std::int64_t stations = 0;
  std::int64_t simpleSections = 0;  // from one ТЧ point to the next
  std::int64_t lengthKm = 0;
  // The line systems of its line sections, each once, in route order ("" for
  // a line section whose system was not chosen).
  std::vector<std::string> lineSystems;
};

// A channel to enter, with its first route.
struct NewChannel {
  std::string designation;  // unique in the register
  std::string endA;
  std::string endB;
  std::string organisation;
  std::string notes;
  RouteRecord route;
};

// One version of a channel's route: version 1 is the route it was entered
// with; a re-routed channel keeps its earlier versions.
struct RouteVersion {
  std::int64_t version = 0;
  RouteRecord route;
  std::string enteredAt;  // "2026-12-18 16:53:07", local time
  std::string enteredBy;
};

// The overall verdict of a session: a value failed its norm; none failed
// and one met it; nothing was judged (every value without a norm or with a
// norm that does not read).
inline constexpr std::string_view kSessionFailed = "failed";
inline constexpr std::string_view kSessionMet = "met";
inline constexpr std::string_view kSessionNoNorm = "no_norm";

// The verdict words of one value, as stored.
inline constexpr std::string_view kValueMet = "met";
inline constexpr std::string_view kValueFailed = "failed";
inline constexpr std::string_view kValueNoNorm = "no_norm";
inline constexpr std::string_view kValueUnreadable = "unreadable";

// One measured value with its norm and verdict as computed then.
struct SessionValue {
  std::string key;      // as the measurements file writes it: "3.8;300;снижение"
  std::string value;    // as measured: "6,0"
  std::string norm;     // the norm text of the sheet: "5,40"
  std::string margin;   // "+0,71", "" for none
  std::string verdict;  // kValueMet ...
};

struct TableRecord {
  std::string path;  // DATA/A_CH_H/P1T2.TXT
  std::string sha256;
};

// The details of a measurement session, as the engineer gives them.
struct SessionDetails {
  std::string measuredOn;  // "2026-12-18"
  std::string purpose;
  std::string measuredBy;
  std::string instrument;
  std::string serialNumber;
  std::string calibratedOn;
};

// The norm tables a session was judged by.
struct TableSetRecord {
  std::string name;
  std::string status;
  std::string folder;
  std::vector<TableRecord> tables;
};

struct NewSession {
  std::string designation;
  SessionDetails details;
  TableSetRecord tableSet;
  std::string programVersion;
  std::vector<SessionValue> values;  // in the order of the norm sheet
  std::string verdict;               // kSessionFailed ...
};

struct SessionRecord {
  std::int64_t id = 0;
  std::int64_t routeVersion = 0;
  SessionDetails details;
  TableSetRecord tableSet;
  std::string programVersion;
  std::string recordedAt;
  std::string verdict;
  std::vector<SessionValue> values;
};

// One line of the list of channels.
struct ChannelRow {
  std::string designation;
  std::string endA;
  std::string endB;
  std::string organisation;
  std::int64_t routeVersion = 0;
  std::int64_t stations = 0;
  std::int64_t simpleSections = 0;
  std::int64_t lengthKm = 0;
  std::string lastMeasuredOn;  // "" when never measured
  std::string verdict;         // of the last session; "" when never measured
};

struct ChannelFilter {
  bool failingOnly = false;  // the last session failed
  // Not measured on or after this date ("2026-01-01"), never measured included.
  std::optional<std::string> notMeasuredSince;
  std::optional<std::string> designation;  // one channel
};

// A channel with everything the register holds of it.
struct ChannelCard {
  ChannelRow row;
  std::string notes;
  std::string enteredAt;
  std::vector<RouteVersion> routes;     // version order
  std::vector<SessionRecord> sessions;  // date order, the values filled
};

// The register report over a period.
struct ReportPeriod {
  std::optional<std::string> from;  // "2026-01-01", inclusive
  std::optional<std::string> to;
};

// Counts of channels: in service (every channel of the register: it keeps
// no channel taken out of service), those measured in the period, and of
// those by the verdict of their last session in it; not measured = in
// service - measured.
struct ChannelCounts {
  std::int64_t inService = 0;
  std::int64_t measured = 0;
  std::int64_t met = 0;
  std::int64_t failed = 0;
  std::int64_t noNorm = 0;
  std::int64_t notMeasured() const { return inService - measured; }
};

struct LineSystemCounts {
  std::string lineSystem;  // "" for sections without one chosen
  ChannelCounts counts;
};

struct FailingChannel {
  std::string designation;
  std::string measuredOn;
  std::vector<SessionValue> failing;  // the values that failed their norms
};

struct RegisterReport {
  ReportPeriod period;
  std::vector<LineSystemCounts> lineSystems;  // by line system, in list order
  ChannelCounts total;                        // every channel once
  std::vector<FailingChannel> failing;        // by designation
};

}  // namespace tch::reg
