// The fuel log's file: one SQLite database, "TovyTrips.db" in the program's
// folder, one table of trips.
//
// The store holds only the file's path: each operation opens the file, does
// its work in one transaction and closes it again, so another copy of the
// program (or the user's file manager) finds the file shut between two
// actions, and a file replaced behind the program's back is the one the next
// action meets. Each operation returns its outcome; on failure that carries
// a message of two lines naming the file and why, the file is left byte for
// byte as it was, and the store can be used again at once.
//
//   TripLog::LogStore log;                       // "TovyTrips.db", nothing opened
//   auto loaded = log.LoadAll();                 // no file: ok, no trips, no file made
//   auto added = log.Add(trip);                  // makes the file; added.value is the id
//   auto gone = log.Delete({added.value});       // gone.value holds the deleted trip
//   log.Restore(gone.value);                     // back, with its id
//
//   A file of text in its place:
//   log.LoadAll().outcome == {LogFault::Damaged,
//       "TovyTrips.db cannot be read:\nit is damaged or not a trip log."}
//
// Each number is kept as the double it is, to the last bit; a -0 comes back
// as 0 (SQLite keeps it so; a 6-byte real has no -0 anyway).
//
// The file:
//   - is made by the first Add, Import or Restore, whole or not at all: the
//     first trips are written into a new file beside it, which is then linked
//     into place; a look at a log that does not exist makes nothing. A new
//     log's mode is 0666 less the umask, like any new file; its journal
//     ("TovyTrips.db-journal", there only during a change) takes the log's
//     mode. An existing file's mode and owner are never changed.
//   - keeps the rollback journal (journal_mode DELETE, synchronous FULL): a
//     look writes nothing and leaves no "-wal" or "-shm" file, and a change
//     cut short (a crash, a full disk, a kill) is rolled back by the next use.
//   - is opened only as a regular file: a link, a folder or a FIFO in its
//     place is refused, never followed.
//   - carries its schema's version (PRAGMA user_version, kSchemaVersion). A
//     file of a newer version is refused; an older one would be brought up
//     to date in the transaction of the first change. An empty file, or a
//     database without the trips table, is no trip log: refused, untouched.
//   - waits up to busy_timeout_ms for another program's lock to go, then
//     gives LogFault::Locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/log/logged_trip.h"
#include "core/text/date_time.h"

namespace TripLog {

// The version of the log's tables this program writes.
inline constexpr int kSchemaVersion = 1;

enum class LogFault {
  None,
  Damaged,       // not a database, a damaged one, or a database that is no trip log
  Locked,        // another program holds it past the wait
  ReadOnly,      // the file or its folder may not be written
  DiskFull,      // no room for the change (or its journal)
  Newer,         // made by a newer version of this program
  CannotCreate,  // the first change could not make the file
  NotAFile,      // a link, a folder or another special file in its place
  InputOutput,   // the system reported a read or write error
  NoAccess,      // the file may not be read by this user
  BadTrip,       // a trip to write has an invalid date, list item or a number not finite
};

// The message of each fault, for the file named `file` (the path the store
// was given). Two lines, "\n" between them; empty for LogFault::None.
//   FaultMessage(LogFault::Locked, "TovyTrips.db")
//   == "TovyTrips.db is in use by another program.\nTry again when it has finished."
std::string FaultMessage(LogFault fault, const std::string& file);

struct LogOutcome {
  LogFault fault = LogFault::None;
  std::string message;  // FaultMessage(fault, path)

  bool ok() const { return fault == LogFault::None; }
  bool operator==(const LogOutcome&) const = default;
};

template <typename T>
struct LogResult {
  LogOutcome outcome;
  T value{};  // meaningful only when outcome.ok()

  bool ok() const { return outcome.ok(); }
};

struct StoreOptions {
  // The SQLite VFS to open the file through; empty for the default one.
  std::string vfs;
  // How long an operation waits for another program's lock.
  int busy_timeout_ms = 4000;
};

class LogStore {
 public:
  explicit LogStore(std::string path = kLogFileName, StoreOptions options = {});

  const std::string& Path() const { return path_; }

  // Every trip, in the order they were logged (by id). No file: none, ok.
  LogResult<std::vector<LoggedTrip>> LoadAll() const;

  // Adds `trip` (its id is ignored); the new trip's id, which no trip of this
  // log had before or will have after.
  LogResult<std::int64_t> Add(const LoggedTrip& trip);

  // Adds every trip of `trips` (ids ignored), all or none; their new ids in
  // order.
  LogResult<std::vector<std::int64_t>> Import(const std::vector<LoggedTrip>& trips);

  // Gives trip `id` the date `date`. value: whether such a trip was there.
  // No file: ok, false. A date not of the calendar: LogFault::BadTrip.
  LogResult<bool> SetDate(std::int64_t id, const Runtime::Date& date);

  // Deletes the trips of `ids` that are in the log, all or none; value holds
  // them as they were, by id, for Restore. No file: ok, none.
  LogResult<std::vector<LoggedTrip>> Delete(const std::vector<std::int64_t>& ids);

  // Puts deleted trips back with their own ids, all or none. A trip whose id
  // is in the log already is left as the log has it.
  LogOutcome Restore(const std::vector<LoggedTrip>& trips);

 private:
  std::string path_;
  StoreOptions options_;
};

}  // namespace TripLog
