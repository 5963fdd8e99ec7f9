// A SQLite VFS for tests: every call goes on to the default VFS, except the
// one a test arms, which fails with the code it chose or kills the process
// at that point. Files opened through it count their writes, syncs and lock
// calls together, in the order SQLite makes them, from the moment the plan
// is armed.
//
//   TestingSupport::FaultyVfs::Arm({Step::Write, 3, SQLITE_FULL});
//   TripLog::LogStore log("TovyTrips.db", {TestingSupport::FaultyVfs::kName, 100});
//   log.Add(trip);                       // the third write fails: DiskFull
//   TestingSupport::FaultyVfs::Fired();  // true
//   TestingSupport::FaultyVfs::Disarm();
#pragma once

#include <functional>

namespace TestingSupport::FaultyVfs {

inline constexpr const char* kName = "tovy-faulty";

enum class Step { None, Write, Sync, Lock };

struct Plan {
  Step step = Step::None;
  int nth = 1;               // the call of that step that fails, from 1
  int code = 0;              // what it returns (SQLITE_IOERR_WRITE, SQLITE_FULL, SQLITE_BUSY, ...)
  bool kill = false;         // instead: write "killed" to announce_fd, then SIGKILL itself
  bool every_after = false;  // the calls after the nth fail as well (a lock held elsewhere)
  int announce_fd = -1;
};

// Registers the VFS (once; not as the default) and arms `plan`, counting
// from zero.
void Arm(const Plan& plan);
// Runs `hook` with the file's name each time SQLite is about to resolve a
// file's name (the first thing it does with a file) or to open it, until
// Disarm: a test puts something in the file's place between the program's
// look and SQLite's open.
void BeforeOpen(std::function<void(const char* name)> hook);
// Nothing fails any more and no hook runs; the counts go on.
void Disarm();
// Whether the armed call was reached since Arm.
bool Fired();
// The calls of each step made since Arm.
int Count(Step step);

}  // namespace TestingSupport::FaultyVfs
