#include "core/log/log_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <utility>

#include "core/log/new_file.h"

namespace TripLog {

namespace {

// The trips table of version 1. Each list item and number has a column of
// its own, STRICT so that nothing but its type gets in; AUTOINCREMENT so
// that the id of a deleted trip is never given to another, and Restore can
// put the trip back under it.
constexpr const char* kCreateTables = R"(
CREATE TABLE trips (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  date TEXT NOT NULL CHECK (length(date) = 10),
  vehicle TEXT NOT NULL,
  currency TEXT NOT NULL,
  distance_unit INTEGER NOT NULL CHECK (distance_unit IN (0, 1)),
  fuel1_cost_mode INTEGER NOT NULL CHECK (fuel1_cost_mode IN (0, 1)),
  fuel2_cost_mode INTEGER NOT NULL CHECK (fuel2_cost_mode IN (0, 1)),
  gallon_kind INTEGER NOT NULL CHECK (gallon_kind IN (0, 1)),
  distance REAL NOT NULL,
  miles REAL NOT NULL,
  fuel1_litres REAL NOT NULL,
  fuel2_litres REAL NOT NULL,
  fuel1_cost_typed REAL NOT NULL,
  fuel1_cost REAL NOT NULL,
  fuel2_cost_typed REAL NOT NULL,
  fuel2_cost REAL NOT NULL,
  total_cost REAL NOT NULL,
  miles_per_gallon REAL NOT NULL,
  miles_per_litre REAL NOT NULL,
  km_per_litre REAL NOT NULL,
  cost_per_100_miles REAL NOT NULL,
  cost_per_100_km REAL NOT NULL,
  max_miles_per_tank REAL NOT NULL,
  max_km_per_tank REAL NOT NULL,
  saving REAL NOT NULL
) STRICT;
)";

// What brings a log of version N to N + 1, for N from 1: kUpgrades[N - 1],
// run in the transaction of the first operation that meets the old file,
// which then sets user_version to kSchemaVersion. Version 1 is the first,
// so there is none yet.
constexpr std::array<const char*, kSchemaVersion - 1> kUpgrades{};

// The columns after id, date, vehicle and currency, in the table's order.
struct FlagColumn {
  const char* name;
  int LoggedTrip::*member;
};
constexpr FlagColumn kFlagColumns[] = {{"distance_unit", &LoggedTrip::distance_unit},
                                       {"fuel1_cost_mode", &LoggedTrip::fuel1_cost_mode},
                                       {"fuel2_cost_mode", &LoggedTrip::fuel2_cost_mode},
                                       {"gallon_kind", &LoggedTrip::gallon_kind}};
struct NumberColumn {
  const char* name;
  double LoggedTrip::*member;
};
constexpr NumberColumn kNumberColumns[] = {{"distance", &LoggedTrip::distance},
                                           {"miles", &LoggedTrip::miles},
                                           {"fuel1_litres", &LoggedTrip::fuel1_litres},
                                           {"fuel2_litres", &LoggedTrip::fuel2_litres},
                                           {"fuel1_cost_typed", &LoggedTrip::fuel1_cost_typed},
                                           {"fuel1_cost", &LoggedTrip::fuel1_cost},
                                           {"fuel2_cost_typed", &LoggedTrip::fuel2_cost_typed},
                                           {"fuel2_cost", &LoggedTrip::fuel2_cost},
                                           {"total_cost", &LoggedTrip::total_cost},
                                           {"miles_per_gallon", &LoggedTrip::miles_per_gallon},
                                           {"miles_per_litre", &LoggedTrip::miles_per_litre},
                                           {"km_per_litre", &LoggedTrip::km_per_litre},
                                           {"cost_per_100_miles", &LoggedTrip::cost_per_100_miles},
                                           {"cost_per_100_km", &LoggedTrip::cost_per_100_km},
                                           {"max_miles_per_tank", &LoggedTrip::max_miles_per_tank},
                                           {"max_km_per_tank", &LoggedTrip::max_km_per_tank},
                                           {"saving", &LoggedTrip::saving}};
constexpr int kFirstFlag = 4;
constexpr int kFirstNumber = kFirstFlag + static_cast<int>(std::size(kFlagColumns));
constexpr int kColumnCount = kFirstNumber + static_cast<int>(std::size(kNumberColumns));

std::string ColumnList() {
  std::string list = "id, date, vehicle, currency";
  for (const FlagColumn& column : kFlagColumns) list += std::string(", ") + column.name;
  for (const NumberColumn& column : kNumberColumns) list += std::string(", ") + column.name;
  return list;
}

const std::string& SelectSql() {
  static const std::string sql = "SELECT " + ColumnList() + " FROM trips";
  return sql;
}

// `keep_id`: INSERT OR IGNORE with the trip's own id (Restore); otherwise
// the log gives the id.
std::string InsertSql(bool keep_id) {
  std::string sql = keep_id ? "INSERT OR IGNORE INTO trips (" : "INSERT INTO trips (";
  sql += ColumnList() + ") VALUES (?";
  for (int i = 1; i < kColumnCount; ++i) sql += ", ?";
  return sql + ")";
}

// Where an error came from: opening the file, or the work in it.
enum class Phase { Open, Work };

LogFault Classify(int code, int system_error, Phase phase) {
  const bool denied = system_error == EACCES || system_error == EPERM;
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return LogFault::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return LogFault::Locked;
    case SQLITE_READONLY:
      return LogFault::ReadOnly;
    case SQLITE_FULL:
      return LogFault::DiskFull;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
    case SQLITE_ERROR:  // a table or column missing: another program's database
      return LogFault::Damaged;
    case SQLITE_CANTOPEN:
      if (code == SQLITE_CANTOPEN_SYMLINK || system_error == EISDIR || system_error == ELOOP) {
        return LogFault::NotAFile;
      }
      if (system_error == ENOSPC || system_error == EDQUOT) return LogFault::DiskFull;
      // The file itself may not be read; the journal beside it may not be made.
      if (denied) return phase == Phase::Open ? LogFault::NoAccess : LogFault::ReadOnly;
      if (system_error == EROFS) return LogFault::ReadOnly;
      return LogFault::InputOutput;
    case SQLITE_IOERR:
      if (system_error == ENOSPC || system_error == EDQUOT) return LogFault::DiskFull;
      if (system_error == EROFS || denied) return LogFault::ReadOnly;
      return LogFault::InputOutput;
    default:
      return LogFault::InputOutput;
  }
}

LogFault FaultOfErrno(int error, LogFault otherwise) {
  if (error == ENOSPC || error == EDQUOT) return LogFault::DiskFull;
  return otherwise;
}

// One prepared statement, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
      statement_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return statement_ != nullptr; }
  sqlite3_stmt* operator*() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// One connection to the file, for one operation.
class Connection {
 public:
  Connection() = default;
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an existing file for reading and writing, never creating it and
  // never through a link; a file this user may not write is opened for
  // reading alone.
  LogFault Open(const std::string& path, const StoreOptions& options) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags,
                                   options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (rc != SQLITE_OK) {
      const LogFault fault = Classify(db_ ? sqlite3_extended_errcode(db_) : rc,
                                      db_ ? sqlite3_system_errno(db_) : 0, Phase::Open);
      Close();
      return fault;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options.busy_timeout_ms);
    return LogFault::None;
  }

  void Close() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  sqlite3* Db() const { return db_; }

  // The fault of the last call that failed.
  LogFault Fault() const {
    return Classify(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_), Phase::Work);
  }

  LogFault Exec(const std::string& sql) const {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return Fault();
    return LogFault::None;
  }

  // The first column of the first row of `sql`, an integer.
  LogFault QueryInt(const char* sql, std::int64_t& value) const {
    Statement statement(db_, sql);
    if (!statement.Prepared()) return Fault();
    const int rc = sqlite3_step(*statement);
    if (rc == SQLITE_ROW) {
      value = sqlite3_column_int64(*statement, 0);
      return LogFault::None;
    }
    if (rc == SQLITE_DONE) {
      value = 0;
      return LogFault::None;
    }
    return Fault();
  }

  bool InTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

 private:
  sqlite3* db_ = nullptr;
};

using Work = std::function<LogFault(const Connection&)>;

// The connection's settings for the file, outside any transaction. Neither
// writes to a log in the rollback journal's mode, which every log this
// program made is in.
LogFault Prepare(const Connection& connection) {
  if (LogFault fault = connection.Exec("PRAGMA synchronous = FULL"); fault != LogFault::None) {
    return fault;
  }
  return connection.Exec("PRAGMA journal_mode = DELETE");
}

// Inside the transaction: whether the file is a trip log this program can
// use, and an older one brought up to date.
LogFault CheckSchema(const Connection& connection) {
  std::int64_t version = 0;
  if (LogFault fault = connection.QueryInt("PRAGMA user_version", version);
      fault != LogFault::None) {
    return fault;
  }
  if (version > kSchemaVersion) return LogFault::Newer;
  // An empty file is an empty database of version 0 to SQLite, but it is no
  // trip log: the program makes its log whole, never empty. (A database of
  // a version without the trips table fails where the table is used.)
  if (version < 1) return LogFault::Damaged;
  if (version < kSchemaVersion) {
    for (auto step = version; step < kSchemaVersion; ++step) {
      if (LogFault fault = connection.Exec(kUpgrades[step - 1]); fault != LogFault::None) {
        return fault;
      }
    }
    return connection.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  }
  return LogFault::None;
}

// `work` in one transaction on an open connection, rolled back when
// anything fails.
LogFault InTransaction(const Connection& connection, bool write, const Work& work, bool new_log) {
  LogFault fault = Prepare(connection);
  if (fault == LogFault::None) fault = connection.Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
  if (fault == LogFault::None) {
    if (new_log) {
      fault = connection.Exec(kCreateTables);
      if (fault == LogFault::None) {
        fault = connection.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
      }
    } else {
      fault = CheckSchema(connection);
    }
  }
  if (fault == LogFault::None) fault = work(connection);
  if (fault == LogFault::None) fault = connection.Exec("COMMIT");
  if (fault != LogFault::None && connection.InTransaction()) {
    sqlite3_exec(connection.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return fault;
}

bool Exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

// Whether a file is at `path`, and a fault for anything but a regular file.
LogFault LookAt(const std::string& path, bool& absent) {
  absent = false;
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) {
      absent = true;
      return LogFault::None;
    }
    if (errno == ENOTDIR) return LogFault::NotAFile;
    if (errno == EACCES) return LogFault::NoAccess;
    return LogFault::InputOutput;
  }
  // A FIFO would hold the program up, a folder or a device is no log.
  if (!S_ISREG(status.st_mode)) return LogFault::NotAFile;
  return LogFault::None;
}

// The operation on the file as it stands. `vanished`: it was gone when
// opened.
LogFault OnExisting(const std::string& path, const StoreOptions& options, bool write,
                    const Work& work, bool& vanished) {
  vanished = false;
  Connection connection;
  if (LogFault fault = connection.Open(path, options); fault != LogFault::None) {
    bool absent = false;
    LookAt(path, absent);
    vanished = absent;
    return fault;
  }
  // A change that fails is rolled back, by this connection or, if the
  // disk's fault lasts, from the journal by the next one that opens the
  // file; a file this user may not write was opened read-only and refuses
  // the change before it starts.
  return InTransaction(connection, write, work, false);
}

// Makes the new log's file beside `path`, its name in `name`.
LogFault MakeNewFile(const std::string& path, std::string& name) {
  const int fd = CreateBeside(path, ".new-", name);
  if (fd < 0) return FaultOfErrno(errno, LogFault::CannotCreate);
  ::close(fd);
  return LogFault::None;
}

void RemoveNewFile(const std::string& name) {
  ::unlink((name + "-journal").c_str());
  ::unlink(name.c_str());
}

// The first change: a new log is made beside `path` with its tables and
// `work` done in it, then linked into place, so that the log appears whole
// or not at all, and never over a file that came meanwhile (`raced`).
LogFault OnNewLog(const std::string& path, const StoreOptions& options, const Work& work,
                  bool& raced) {
  raced = false;
  std::string name;
  if (LogFault fault = MakeNewFile(path, name); fault != LogFault::None) return fault;
  LogFault fault;
  {
    Connection connection;
    fault = connection.Open(name, options);
    if (fault == LogFault::None) fault = InTransaction(connection, true, work, true);
  }
  if (fault != LogFault::None) {
    RemoveNewFile(name);
    return fault;
  }
  if (::link(name.c_str(), path.c_str()) != 0) {
    const int error = errno;
    if (error == EEXIST) {
      RemoveNewFile(name);
      raced = true;
      return LogFault::None;
    }
    // A file system without hard links (FAT): a rename into a place still
    // empty, a short race with another copy the price.
    const bool no_links =
        error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK;
    if (!no_links || Exists(path) || ::rename(name.c_str(), path.c_str()) != 0) {
      RemoveNewFile(name);
      return FaultOfErrno(error, LogFault::CannotCreate);
    }
  } else {
    ::unlink(name.c_str());
  }
  SyncFolderOf(path);
  return LogFault::None;
}

}  // namespace

std::string FaultMessage(LogFault fault, const std::string& file) {
  switch (fault) {
    case LogFault::None:
      return "";
    case LogFault::Damaged:
      return file + " cannot be read:\nit is damaged or not a trip log.";
    case LogFault::Locked:
      return file + " is in use by another program.\nTry again when it has finished.";
    case LogFault::ReadOnly:
      return file + " cannot be changed:\nthe file or its folder is read-only.";
    case LogFault::DiskFull:
      return file + " could not be changed:\nthe disk is full.";
    case LogFault::Newer:
      return file + " was made by a newer version of this program.\nIt is left as it is.";
    case LogFault::CannotCreate:
      return file + " cannot be created:\nits folder may not be written.";
    case LogFault::NotAFile:
      return file + " is not a file:\na link or a folder is in its place.";
    case LogFault::InputOutput:
      return file + " could not be read or written:\nthe disk reported an error.";
    case LogFault::NoAccess:
      return file + " cannot be opened:\nyou may not read it.";
    case LogFault::BadTrip:
      return file + " was not changed:\na trip's date or figures are not valid.";
  }
  return "";
}

LogStore::LogStore(std::string path, StoreOptions options)
    : path_(std::move(path)), options_(std::move(options)) {}

namespace {

LogOutcome OutcomeOf(LogFault fault, const std::string& path) {
  return {fault, FaultMessage(fault, path)};
}

// A look, or a change of trips the log must already hold: nothing to do
// when there is no log.
LogOutcome OnLog(const std::string& path, const StoreOptions& options, bool write,
                 const Work& work) {
  bool absent = false;
  LogFault fault = LookAt(path, absent);
  if (fault == LogFault::None && !absent) {
    bool vanished = false;
    fault = OnExisting(path, options, write, work, vanished);
    if (vanished) fault = LogFault::None;
  }
  return OutcomeOf(fault, path);
}

// A change that adds trips: makes the log when there is none.
LogOutcome AddingToLog(const std::string& path, const StoreOptions& options, const Work& work) {
  // Twice at most: a log made by another copy of the program between the
  // look and the link is then added to.
  LogFault fault = LogFault::None;
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool absent = false;
    fault = LookAt(path, absent);
    if (fault != LogFault::None) break;
    if (absent) {
      bool raced = false;
      fault = OnNewLog(path, options, work, raced);
      if (!raced) break;
    } else {
      bool vanished = false;
      fault = OnExisting(path, options, true, work, vanished);
      if (!vanished) break;
    }
  }
  return OutcomeOf(fault, path);
}

LogFault BindTrip(const Connection& connection, sqlite3_stmt* statement, const LoggedTrip& trip,
                  bool keep_id) {
  sqlite3_reset(statement);
  const std::string date = DateText(trip.date);
  int rc = keep_id ? sqlite3_bind_int64(statement, 1, trip.id) : sqlite3_bind_null(statement, 1);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(statement, 2, date.data(), 10, SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) {
    rc = sqlite3_bind_text(statement, 3, trip.vehicle.data(), static_cast<int>(trip.vehicle.size()),
                           SQLITE_STATIC);
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_bind_text(statement, 4, trip.currency.data(),
                           static_cast<int>(trip.currency.size()), SQLITE_STATIC);
  }
  for (int i = 0; rc == SQLITE_OK && i < static_cast<int>(std::size(kFlagColumns)); ++i) {
    rc = sqlite3_bind_int(statement, kFirstFlag + 1 + i, trip.*kFlagColumns[i].member);
  }
  for (int i = 0; rc == SQLITE_OK && i < static_cast<int>(std::size(kNumberColumns)); ++i) {
    rc = sqlite3_bind_double(statement, kFirstNumber + 1 + i, trip.*kNumberColumns[i].member);
  }
  if (rc != SQLITE_OK) return connection.Fault();
  if (sqlite3_step(statement) != SQLITE_DONE) return connection.Fault();
  return LogFault::None;
}

// Inserts `trips` (their own ids with keep_id); the ids given, in order.
LogFault InsertTrips(const Connection& connection, const std::vector<LoggedTrip>& trips,
                     bool keep_id, std::vector<std::int64_t>* ids) {
  Statement insert(connection.Db(), InsertSql(keep_id));
  if (!insert.Prepared()) return connection.Fault();
  for (const LoggedTrip& trip : trips) {
    if (LogFault fault = BindTrip(connection, *insert, trip, keep_id); fault != LogFault::None) {
      return fault;
    }
    if (ids != nullptr) ids->push_back(sqlite3_last_insert_rowid(connection.Db()));
  }
  return LogFault::None;
}

// The trip on the statement's row; false when a column holds what this
// program never writes there.
bool ReadTrip(sqlite3_stmt* statement, LoggedTrip& trip) {
  auto text = [&](int column, std::string& into) {
    if (sqlite3_column_type(statement, column) != SQLITE_TEXT) return false;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    into.assign(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    return true;
  };
  trip.id = sqlite3_column_int64(statement, 0);
  std::string date;
  if (!text(1, date) || !text(2, trip.vehicle) || !text(3, trip.currency)) return false;
  const std::optional<Runtime::Date> parsed = ParseDate(date);
  if (!parsed) return false;
  trip.date = *parsed;
  for (int i = 0; i < static_cast<int>(std::size(kFlagColumns)); ++i) {
    if (sqlite3_column_type(statement, kFirstFlag + i) != SQLITE_INTEGER) return false;
    const std::int64_t item = sqlite3_column_int64(statement, kFirstFlag + i);
    if (item != 0 && item != 1) return false;
    trip.*kFlagColumns[i].member = static_cast<int>(item);
  }
  for (int i = 0; i < static_cast<int>(std::size(kNumberColumns)); ++i) {
    const int type = sqlite3_column_type(statement, kFirstNumber + i);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
    trip.*kNumberColumns[i].member = sqlite3_column_double(statement, kFirstNumber + i);
  }
  return true;
}

LogFault SelectTrips(const Connection& connection, const std::string& sql, std::int64_t id,
                     std::vector<LoggedTrip>& trips) {
  Statement select(connection.Db(), sql);
  if (!select.Prepared()) return connection.Fault();
  if (id != 0) sqlite3_bind_int64(*select, 1, id);
  int rc;
  while ((rc = sqlite3_step(*select)) == SQLITE_ROW) {
    LoggedTrip trip;
    if (!ReadTrip(*select, trip)) return LogFault::Damaged;
    trips.push_back(std::move(trip));
  }
  return rc == SQLITE_DONE ? LogFault::None : connection.Fault();
}

LogFault ProblemIn(const std::vector<LoggedTrip>& trips) {
  for (const LoggedTrip& trip : trips) {
    if (!TripProblem(trip).empty()) return LogFault::BadTrip;
  }
  return LogFault::None;
}

}  // namespace

LogResult<std::vector<LoggedTrip>> LogStore::LoadAll() const {
  LogResult<std::vector<LoggedTrip>> result;
  result.outcome = OnLog(path_, options_, false, [&](const Connection& connection) {
    result.value.clear();
    // Room for every trip at once: a long log is not copied as it grows.
    std::int64_t count = 0;
    if (LogFault fault = connection.QueryInt("SELECT count(*) FROM trips", count);
        fault != LogFault::None) {
      return fault;
    }
    result.value.reserve(static_cast<std::size_t>(count));
    return SelectTrips(connection, SelectSql() + " ORDER BY id", 0, result.value);
  });
  if (!result.ok()) result.value.clear();
  return result;
}

LogResult<std::int64_t> LogStore::Add(const LoggedTrip& trip) {
  LogResult<std::vector<std::int64_t>> added = Import({trip});
  return {added.outcome, added.ok() ? added.value.front() : 0};
}

LogResult<std::vector<std::int64_t>> LogStore::Import(const std::vector<LoggedTrip>& trips) {
  LogResult<std::vector<std::int64_t>> result;
  if (LogFault fault = ProblemIn(trips); fault != LogFault::None) {
    result.outcome = OutcomeOf(fault, path_);
    return result;
  }
  result.outcome = AddingToLog(path_, options_, [&](const Connection& connection) {
    result.value.clear();
    return InsertTrips(connection, trips, false, &result.value);
  });
  if (!result.ok()) result.value.clear();
  return result;
}

LogResult<bool> LogStore::SetDate(std::int64_t id, const Runtime::Date& date) {
  LogResult<bool> result;
  if (!IsValidDate(date)) {
    result.outcome = OutcomeOf(LogFault::BadTrip, path_);
    return result;
  }
  result.outcome = OnLog(path_, options_, true, [&](const Connection& connection) {
    Statement update(connection.Db(), "UPDATE trips SET date = ? WHERE id = ?");
    if (!update.Prepared()) return connection.Fault();
    const std::string text = DateText(date);
    sqlite3_bind_text(*update, 1, text.data(), 10, SQLITE_STATIC);
    sqlite3_bind_int64(*update, 2, id);
    if (sqlite3_step(*update) != SQLITE_DONE) return connection.Fault();
    result.value = sqlite3_changes(connection.Db()) > 0;
    return LogFault::None;
  });
  if (!result.ok()) result.value = false;
  return result;
}

LogResult<std::vector<LoggedTrip>> LogStore::Delete(const std::vector<std::int64_t>& ids) {
  LogResult<std::vector<LoggedTrip>> result;
  std::vector<std::int64_t> unique = ids;
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  result.outcome = OnLog(path_, options_, true, [&](const Connection& connection) {
    result.value.clear();
    const std::string select = SelectSql() + " WHERE id = ?";
    Statement remove(connection.Db(), "DELETE FROM trips WHERE id = ?");
    if (!remove.Prepared()) return connection.Fault();
    for (const std::int64_t id : unique) {
      if (id == 0) continue;  // no trip of the log has it
      if (LogFault fault = SelectTrips(connection, select, id, result.value);
          fault != LogFault::None) {
        return fault;
      }
      sqlite3_reset(*remove);
      sqlite3_bind_int64(*remove, 1, id);
      if (sqlite3_step(*remove) != SQLITE_DONE) return connection.Fault();
    }
    return LogFault::None;
  });
  if (!result.ok()) result.value.clear();
  return result;
}

LogOutcome LogStore::Restore(const std::vector<LoggedTrip>& trips) {
  if (LogFault fault = ProblemIn(trips); fault != LogFault::None) return OutcomeOf(fault, path_);
  for (const LoggedTrip& trip : trips) {
    if (trip.id <= 0) return OutcomeOf(LogFault::BadTrip, path_);
  }
  return AddingToLog(path_, options_, [&](const Connection& connection) {
    return InsertTrips(connection, trips, true, nullptr);
  });
}

}  // namespace TripLog
