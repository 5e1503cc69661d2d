#pragma once

// The connection under a register: opening the file or the server with the
// settings the register needs, one transaction per write, and the errors of
// SQLite, PostgreSQL and SOCI told apart and said in Russian.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "register/register_error.h"
#include "register/register_location.h"
#include "register/soci_headers.h"

namespace tch::reg {

// How long a writer waits for another one to finish, in milliseconds.
inline constexpr int kBusyTimeoutMs = 30000;

class RegisterConnection {
 public:
  enum class Purpose { kCreate, kOpen };
  RegisterConnection(const RegisterLocation& location, Purpose purpose);
  RegisterConnection(const RegisterConnection&) = delete;
  RegisterConnection& operator=(const RegisterConnection&) = delete;

  soci::session& sql() { return sql_; }
  Backend backend() const { return location_.backend; }
  const RegisterLocation& location() const { return location_; }
  bool readOnly() const { return readOnly_; }
  void MarkReadOnly() { readOnly_ = true; }

  // Runs `body` as one transaction: committed when it returns, rolled back
  // when it throws (the error then reported as a RegisterError). On SQLite
  // the transaction takes the write lock at its start, so that two writers
  // queue for it instead of one failing half way.
  void Write(const std::function<void()>& body);

  // Whether a table of that name exists in the register's schema.
  bool HasTable(std::string_view table);

  // The error `error` (raised by SOCI, SQLite or PostgreSQL) as this
  // register's RegisterError.
  RegisterError Failure(const std::exception& error) const;
  RegisterError Failure(RegisterFailure failure, const std::string& reason = {}) const;

 private:
  void OpenSqlite(Purpose purpose);
  void OpenPostgresql();

  RegisterLocation location_;
  soci::session sql_;
  bool readOnly_ = false;
};

// The message of each failure, naming the register as `shownName`, with the
// reason (the database's or the server's words) in brackets when given.
std::string FailureMessage(RegisterFailure failure, const std::string& shownName,
                           const std::string& reason);

}  // namespace tch::reg
