#pragma once

// Where a register lives: a file of the embedded database (the default, one
// file with nothing to set up), or a shared register on a PostgreSQL server
// named by a libpq connection URI:
//
//   сеть.tchreg
//   postgresql:///tch?host=/run/postgresql&user=lac
//   postgresql://lac:secret@server.example/tch
//
// A password given in the URI is never shown: the register is named by its
// URI with the password masked, and the server's own messages have it
// taken out before they reach the user.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tch::reg {

enum class Backend { kSqlite, kPostgresql };

// The prefix that makes a REGISTER argument a connection URI.
inline constexpr std::string_view kPostgresqlPrefix = "postgresql://";

struct RegisterLocation {
  Backend backend = Backend::kSqlite;
  std::filesystem::path file;  // kSqlite: the file, as given
  std::string uri;             // kPostgresql: the URI, as given
  // How messages name the register: the file as given, or the URI with its
  // password replaced by "***".
  std::string shownName;
  // The password in every spelling it may take in a message (as written in
  // the URI and percent-decoded); empty when the URI holds none.
  std::vector<std::string> secrets;
};

// The location a REGISTER argument names.
RegisterLocation LocateRegister(std::string_view argument);

// `text` (a message of the server or the database library) with every
// spelling of the location's password replaced by "***".
std::string WithoutSecrets(std::string text, const RegisterLocation& location);

// The SQLite URI filename of `file`: "file:" and the absolute path with
// every byte outside letters, digits, "-._~/" percent-encoded, then
// `query` ("mode=ro") after a "?" when not empty. A URI leaves nothing of
// the path to be read as an option, whatever characters the name holds.
std::string SqliteUri(const std::filesystem::path& file, std::string_view query = {});

}  // namespace tch::reg
