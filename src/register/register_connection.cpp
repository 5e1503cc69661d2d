#include "register/register_connection.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

#include "text/integer_text.h"

namespace tch::reg {
namespace {

// SQLite's primary result codes the register tells apart.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

std::string SystemWords(int error) { return std::system_category().message(error); }

std::uint32_t BigEndian(const unsigned char* bytes, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// What the first 100 bytes of an SQLite file say, checked against its size:
// a file of another kind is no register, one shorter than its header says is
// a truncated copy. Nothing when the file looks whole.
std::optional<std::pair<RegisterFailure, std::string>> CheckSqliteHeader(
    const std::filesystem::path& file, std::uintmax_t size) {
  if (size == 0) return std::pair{RegisterFailure::kNotARegister, std::string("файл пуст")};
  std::array<unsigned char, 100> header{};
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::pair{RegisterFailure::kRefused, SystemWords(errno)};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  if (in.gcount() < static_cast<std::streamsize>(header.size()) ||
      std::memcmp(header.data(), kSqliteMagic.data(), kSqliteMagic.size()) != 0)
    return std::pair{RegisterFailure::kNotARegister,
                     std::string("файл не является базой данных SQLite")};
  std::uint32_t pageSize = BigEndian(&header[16], 2);
  if (pageSize == 1) pageSize = 65536;
  const std::uint32_t changeCounter = BigEndian(&header[24], 4);
  const std::uint32_t pages = BigEndian(&header[28], 4);
  const std::uint32_t validFor = BigEndian(&header[92], 4);
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
    return std::pair{RegisterFailure::kDamaged, std::string("заголовок файла испорчен")};
  if (validFor == changeCounter && std::uintmax_t{pages} * pageSize > size)
    return std::pair{RegisterFailure::kDamaged,
                     "файл короче, чем записано в его заголовке: " + IntegerText(size) +
                         " байт вместо " + IntegerText(std::uintmax_t{pages} * pageSize)};
  return std::nullopt;
}

bool Writable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

bool Exists(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
  return folder.empty() ? std::filesystem::path("/") : folder;
}

// The lines of a database message joined, the library's own prefixes
// ("sqlite3_statement_backend::loadOne: ", "Cannot execute query. Fatal
// error. ERROR:  ") dropped.
std::string DatabaseWords(const soci::soci_error& error) {
  std::string words = error.get_error_message();
  if (words.starts_with("sqlite3_")) {
    if (const std::size_t colon = words.find(": "); colon != std::string::npos)
      words.erase(0, colon + 2);
  }
  for (const std::string_view prefix : {"ERROR:  ", "FATAL:  "}) {
    if (const std::size_t at = words.find(prefix); at != std::string::npos)
      words.erase(0, at + prefix.size());
  }
  if (words.starts_with("Cannot establish connection to the database."))
    words.erase(0, std::string_view("Cannot establish connection to the database.").size());
  std::string joined;
  std::size_t start = 0;
  while (start <= words.size()) {
    std::size_t end = words.find('\n', start);
    if (end == std::string::npos) end = words.size();
    std::string_view line(words.data() + start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    if (!line.empty()) {
      if (!joined.empty()) joined += "; ";
      joined += line;
    }
    start = end + 1;
  }
  return joined;
}

bool Mentions(const std::string& text, std::string_view what) {
  return text.find(what) != std::string::npos;
}

RegisterFailure SqliteFailure(int result) {
  switch (result & 0xFF) {
    case kSqliteBusy:
    case kSqliteLocked:
      return RegisterFailure::kBusy;
    case kSqliteReadOnly:
    case kSqliteCantOpen:
      return RegisterFailure::kReadOnly;
    case kSqliteCorrupt:
      return RegisterFailure::kDamaged;
    case kSqliteNotADatabase:
      return RegisterFailure::kNotARegister;
    case kSqliteFull:
    default:
      return RegisterFailure::kRefused;
  }
}

RegisterFailure PostgresqlFailure(const std::string& state) {
  if (state == "25006" || state == "42501") return RegisterFailure::kReadOnly;
  if (state == "23505") return RegisterFailure::kDuplicateChannel;
  if (state.starts_with("08") || state.starts_with("57P") || state.starts_with("53"))
    return RegisterFailure::kUnreachable;
  if (state.starts_with("28")) return RegisterFailure::kAccessDenied;
  if (state == "XX001" || state == "XX002") return RegisterFailure::kDamaged;
  return RegisterFailure::kRefused;
}

// A failed connection to the server, by libpq's words.
RegisterFailure ConnectionFailure(const std::string& words) {
  if (Mentions(words, "password") || Mentions(words, "authentication failed") ||
      (Mentions(words, "role \"") && Mentions(words, "does not exist")))
    return RegisterFailure::kAccessDenied;
  if (Mentions(words, "database \"") && Mentions(words, "does not exist"))
    return RegisterFailure::kNotFound;
  return RegisterFailure::kUnreachable;
}

}  // namespace

std::string FailureMessage(RegisterFailure failure, const std::string& shownName,
                           const std::string& reason) {
  const std::string name = "«" + shownName + "»";
  std::string message;
  switch (failure) {
    case RegisterFailure::kNotFound:
      message = "реестр " + name + " не найден; новый реестр создаёт команда init";
      break;
    case RegisterFailure::kAlreadyExists:
      message = "реестр " + name + " не создан: там уже есть данные, они оставлены как были";
      break;
    case RegisterFailure::kNotARegister:
      message = name + " — не реестр каналов";
      break;
    case RegisterFailure::kDamaged:
      message = "реестр " + name + " повреждён";
      break;
    case RegisterFailure::kNewerSchema:
      message = "реестр " + name + " записан более новой версией программы; обновите программу";
      break;
    case RegisterFailure::kReadOnly:
      message = "реестр " + name + " доступен только для чтения: записать в него нельзя";
      break;
    case RegisterFailure::kUnreachable:
      message = "сервер реестра " + name + " не отвечает";
      break;
    case RegisterFailure::kAccessDenied:
      message =
          "сервер реестра " + name + " отказал во входе: неверное имя пользователя или пароль";
      break;
    case RegisterFailure::kBusy:
      message = "реестр " + name + " занят другой программой: запись не дождалась очереди";
      break;
    case RegisterFailure::kNoSuchChannel:
      // The reason is the designation asked for.
      return "в реестре " + name + " нет канала «" + reason + "»";
    case RegisterFailure::kDuplicateChannel:
      if (reason.empty()) return "такой канал уже есть в реестре " + name;
      return "канал «" + reason + "» уже есть в реестре " + name;
    case RegisterFailure::kRefused:
      message = "реестр " + name + ": операция не выполнена";
      break;
  }
  if (!reason.empty()) message += " (" + reason + ")";
  return message;
}

RegisterConnection::RegisterConnection(const RegisterLocation& location, Purpose purpose)
    : location_(location) {
  if (location_.backend == Backend::kSqlite) {
    OpenSqlite(purpose);
  } else {
    OpenPostgresql();
  }
}

void RegisterConnection::OpenSqlite(Purpose purpose) {
  const std::filesystem::path& file = location_.file;
  if (location_.file.empty()) throw Failure(RegisterFailure::kNotFound, "не задано имя файла");
  struct stat st {};
  const bool exists = ::stat(file.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw Failure(RegisterFailure::kRefused, SystemWords(errno));
  if (exists && S_ISDIR(st.st_mode)) throw Failure(RegisterFailure::kNotARegister, "это папка");
  std::string mode;
  if (purpose == Purpose::kCreate) {
    if (exists && st.st_size > 0) throw Failure(RegisterFailure::kAlreadyExists);
    mode = "mode=rwc";
  } else {
    if (!exists) throw Failure(RegisterFailure::kNotFound);
    if (const auto problem = CheckSqliteHeader(file, static_cast<std::uintmax_t>(st.st_size)))
      throw Failure(problem->first, problem->second);
    const std::filesystem::path folder = FolderOf(file);
    const std::filesystem::path wal = file.string() + "-wal";
    const std::filesystem::path shm = file.string() + "-shm";
    readOnly_ = !Writable(file) || !(Writable(folder) || (Exists(wal) && Writable(wal)));
    if (!readOnly_) {
      mode = "mode=rw";
    } else if (Writable(folder) || Exists(shm)) {
      mode = "mode=ro";
    } else {
      // A register in a folder this process may not write, whose write-ahead
      // log is not there: SQLite cannot make the shared index it reads
      // through, and reads the file as it stands.
      mode = "mode=ro&immutable=1";
    }
  }
  try {
    sql_.open(soci::sqlite3, "dbname=" + SqliteUri(file, mode));
    sql_ << "PRAGMA busy_timeout = " + IntegerText(kBusyTimeoutMs);
    sql_ << "PRAGMA foreign_keys = ON";
  } catch (const std::exception& error) {
    throw Failure(error);
  }
}

void RegisterConnection::OpenPostgresql() {
  std::string uri = location_.uri;
  // A host that does not answer is given up after ten seconds, not after
  // the system's minutes, unless the URI says otherwise.
  if (!Mentions(uri, "connect_timeout="))
    uri += (Mentions(uri, "?") ? "&" : "?") + std::string("connect_timeout=10");
  try {
    sql_.open(soci::postgresql, uri);
  } catch (const soci::soci_error& error) {
    const std::string words = DatabaseWords(error);
    throw Failure(ConnectionFailure(words), WithoutSecrets(words, location_));
  }
  try {
    // The server's notices would go to standard error by themselves.
    sql_ << "SET client_min_messages TO WARNING";
    std::string readOnly;
    sql_ << "SELECT current_setting('transaction_read_only')", soci::into(readOnly);
    readOnly_ = readOnly == "on";
  } catch (const std::exception& error) {
    throw Failure(error);
  }
}

void RegisterConnection::Write(const std::function<void()>& body) {
  if (readOnly_) throw Failure(RegisterFailure::kReadOnly);
  try {
    sql_ << (backend() == Backend::kSqlite ? "BEGIN IMMEDIATE" : "BEGIN");
  } catch (const std::exception& error) {
    throw Failure(error);
  }
  try {
    body();
    sql_ << "COMMIT";
  } catch (const std::exception& error) {
    try {
      sql_ << "ROLLBACK";
    } catch (...) {
      // The transaction is gone with the connection; nothing was committed.
    }
    if (const auto* registerError = dynamic_cast<const RegisterError*>(&error))
      throw *registerError;
    throw Failure(error);
  }
}

bool RegisterConnection::HasTable(std::string_view table) {
  const std::string name(table);
  long long count = 0;
  try {
    if (backend() == Backend::kSqlite) {
      sql_ << "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = :name",
          soci::use(name), soci::into(count);
    } else {
      sql_ << "SELECT count(*) FROM information_schema.tables"
              " WHERE table_schema = current_schema() AND table_name = :name",
          soci::use(name), soci::into(count);
    }
  } catch (const std::exception& error) {
    throw Failure(error);
  }
  return count > 0;
}

RegisterError RegisterConnection::Failure(RegisterFailure failure,
                                          const std::string& reason) const {
  return RegisterError(failure, FailureMessage(failure, location_.shownName, reason));
}

RegisterError RegisterConnection::Failure(const std::exception& error) const {
  if (const auto* registerError = dynamic_cast<const RegisterError*>(&error)) return *registerError;
  if (const auto* sqlite = dynamic_cast<const soci::sqlite3_soci_error*>(&error))
    return Failure(SqliteFailure(sqlite->result()),
                   WithoutSecrets(DatabaseWords(*sqlite), location_));
  if (const auto* postgresql = dynamic_cast<const soci::postgresql_soci_error*>(&error)) {
    const RegisterFailure failure = PostgresqlFailure(postgresql->sqlstate());
    // Two writers entering one designation at once: the later one is told so.
    if (failure == RegisterFailure::kDuplicateChannel) return Failure(failure);
    return Failure(failure, WithoutSecrets(DatabaseWords(*postgresql), location_));
  }
  if (const auto* soci = dynamic_cast<const soci::soci_error*>(&error)) {
    const std::string words = WithoutSecrets(DatabaseWords(*soci), location_);
    // A connection lost in the middle of a command.
    if (backend() == Backend::kPostgresql &&
        (Mentions(words, "connection") || Mentions(words, "server closed")))
      return Failure(RegisterFailure::kUnreachable, words);
    return Failure(RegisterFailure::kRefused, words);
  }
  return Failure(RegisterFailure::kRefused, WithoutSecrets(error.what(), location_));
}

}  // namespace tch::reg
