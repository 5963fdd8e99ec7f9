// The log when the file system fails under it: every write, sync and lock
// of each operation failed in turn through a VFS shim, and the process
// killed at each write and sync of a change. The log is always as it was
// before the operation (or, after a kill, as it was or as it was to be),
// and the program goes on.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/log/faulty_vfs.h"
#include "core/log/log_store.h"
#include "core/log/log_test_trips.h"
#include "support/temp_folder.h"

namespace {

using TestingSupport::Dumps;
using TestingSupport::NamesIn;
using TestingSupport::ReadBytes;
using TestingSupport::TempFolder;
using TestingSupport::WorkedLoggedTrips;
using TestingSupport::FaultyVfs::Step;
using TripLog::LogFault;
using TripLog::LoggedTrip;
using TripLog::LogOutcome;
using TripLog::LogStore;

constexpr const char* kLog = "TovyTrips.db";

struct FaultCase {
  const char* name;
  Step step;
  int code;
  bool every_after;
  LogFault fault;
};

const FaultCase kFaults[] = {
    {"a write fails", Step::Write, SQLITE_IOERR_WRITE, false, LogFault::InputOutput},
    {"the disk is full", Step::Write, SQLITE_FULL, false, LogFault::DiskFull},
    {"a sync fails", Step::Sync, SQLITE_IOERR_FSYNC, false, LogFault::InputOutput},
    {"another program holds a lock", Step::Lock, SQLITE_BUSY, true, LogFault::Locked},
    {"a lock fails", Step::Lock, SQLITE_IOERR_LOCK, false, LogFault::InputOutput},
};

struct Operation {
  const char* name;
  std::function<LogOutcome(LogStore&)> run;
};

LoggedTrip Restorable() {
  LoggedTrip trip = WorkedLoggedTrips()[3];
  trip.id = 10;
  return trip;
}

const Operation kOperations[] = {
    {"Add", [](LogStore& log) { return log.Add(WorkedLoggedTrips()[2]).outcome; }},
    {"Import", [](LogStore& log) { return log.Import(WorkedLoggedTrips()).outcome; }},
    {"SetDate",
     [](LogStore& log) {
       return log.SetDate(2, {2020, 2, 2}).outcome;
     }},
    {"Delete", [](LogStore& log) { return log.Delete({1}).outcome; }},
    {"Restore", [](LogStore& log) { return log.Restore({Restorable()}); }},
};

LogStore ThroughShim() {
  return LogStore(kLog, {TestingSupport::FaultyVfs::kName, 50});
}

TEST(LogFaults, EachFailingCallLeavesTheLogByteForByteAndTheNextUseWorks) {
  for (const FaultCase& fault : kFaults) {
    for (const Operation& operation : kOperations) {
      SCOPED_TRACE(std::string(fault.name) + ", " + operation.name);
      TempFolder folder;
      ASSERT_TRUE(LogStore().Import({WorkedLoggedTrips()[0], WorkedLoggedTrips()[1]}).ok());
      const auto bytes = ReadBytes(kLog);
      const auto before = Dumps(LogStore().LoadAll().value);
      int failed = 0;
      for (int n = 1; n < 100; ++n) {
        TestingSupport::FaultyVfs::Arm({fault.step, n, fault.code, false, fault.every_after});
        LogStore log = ThroughShim();
        const LogOutcome outcome = operation.run(log);
        const bool fired = TestingSupport::FaultyVfs::Fired();
        TestingSupport::FaultyVfs::Disarm();
        if (!fired) {
          EXPECT_TRUE(outcome.ok()) << outcome.message;  // past the last call: done
          break;
        }
        SCOPED_TRACE("call " + std::to_string(n));
        ++failed;
        EXPECT_EQ(outcome.fault, fault.fault);
        EXPECT_EQ(outcome.message, TripLog::FaultMessage(fault.fault, kLog));
        EXPECT_EQ(ReadBytes(kLog), bytes);
        EXPECT_EQ(NamesIn(), std::vector<std::string>{kLog});
        EXPECT_EQ(Dumps(LogStore().LoadAll().value), before);
      }
      EXPECT_GT(failed, 0);
    }
  }
}

TEST(LogFaults, AFirstAddThatFailsLeavesNoFile) {
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    TempFolder folder;
    int failed = 0;
    for (int n = 1; n < 100; ++n) {
      TestingSupport::FaultyVfs::Arm({fault.step, n, fault.code, false, fault.every_after});
      LogStore log = ThroughShim();
      const auto added = log.Add(WorkedLoggedTrips()[0]);
      const bool fired = TestingSupport::FaultyVfs::Fired();
      TestingSupport::FaultyVfs::Disarm();
      if (!fired) {
        EXPECT_TRUE(added.ok()) << added.outcome.message;
        EXPECT_EQ(NamesIn(), std::vector<std::string>{kLog});
        break;
      }
      SCOPED_TRACE("call " + std::to_string(n));
      ++failed;
      EXPECT_EQ(added.outcome.fault, fault.fault);
      EXPECT_EQ(NamesIn(), std::vector<std::string>{});
    }
    EXPECT_GT(failed, 0);
  }
}

// "ok" when SQLite finds nothing wrong in the file.
std::string IntegrityOf(const char* file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

struct ChildRun {
  bool killed = false;
  std::string announced;
};

// Runs `operation` in a child process that kills itself at the nth call of
// `step` after saying so.
ChildRun RunKilledAt(Step step, int n, const std::function<void()>& operation) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    TestingSupport::FaultyVfs::Arm({step, n, 0, true, false, pipe_fds[1]});
    operation();
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  ChildRun run;
  char buffer[64];
  ssize_t got;
  while ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) run.announced.append(buffer, got);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  EXPECT_TRUE(run.killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
  return run;
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

struct KillCase {
  const char* name;
  bool log_there;  // a log of two trips first, or none
  std::function<void()> operation;
  std::vector<LoggedTrip> after;  // the log's trips had the operation ended
};

TEST(LogFaults, AKillDuringAChangeLeavesTheLogAsItWasOrAsItWasToBe) {
  std::vector<LoggedTrip> two = {WorkedLoggedTrips()[0], WorkedLoggedTrips()[1]};
  two[0].id = 1;
  two[1].id = 2;
  LoggedTrip third = WorkedLoggedTrips()[2];
  third.id = 3;
  LoggedTrip first = WorkedLoggedTrips()[2];
  first.id = 1;
  // An import that spans many pages of the file: a change no single write
  // of a page makes whole.
  std::vector<LoggedTrip> many;
  for (int i = 0; i < 200; ++i) many.push_back(WorkedLoggedTrips()[i % 4]);
  std::vector<LoggedTrip> two_and_many = two;
  for (std::size_t i = 0; i < many.size(); ++i) {
    two_and_many.push_back(many[i]);
    two_and_many.back().id = static_cast<std::int64_t>(i) + 3;
  }
  const KillCase cases[] = {
      {"Import of 200", true, [many] { ThroughShim().Import(many); }, two_and_many},
      {"Add", true, [] { ThroughShim().Add(WorkedLoggedTrips()[2]); }, {two[0], two[1], third}},
      {"Delete", true, [] { ThroughShim().Delete({1}); }, {two[1]}},
      {"the first Add", false, [] { ThroughShim().Add(WorkedLoggedTrips()[2]); }, {first}},
  };
  for (const KillCase& c : cases) {
    for (const Step step : {Step::Write, Step::Sync}) {
      SCOPED_TRACE(std::string(c.name) + (step == Step::Write ? ", at a write" : ", at a sync"));
      int kills = 0;
      for (int n = 1; n < 100; ++n) {
        SCOPED_TRACE("call " + std::to_string(n));
        TempFolder folder;
        const mode_t saved_mask = ::umask(027);
        if (c.log_there) {
          ASSERT_TRUE(LogStore().Import(two).ok());
        }
        const ChildRun run = RunKilledAt(step, n, c.operation);
        ::umask(saved_mask);
        if (!run.killed) {
          EXPECT_EQ(Dumps(LogStore().LoadAll().value), Dumps(c.after));
          break;
        }
        ++kills;
        EXPECT_EQ(run.announced, "killed");
        // A journal left behind has the log's mode, as SQLite gives it.
        for (const std::string& name : NamesIn()) {
          if (name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0) {
            EXPECT_EQ(ModeOf(name), ModeOf(name.substr(0, name.size() - 8))) << name;
          }
        }
        const auto loaded = LogStore().LoadAll();
        ASSERT_TRUE(loaded.ok()) << loaded.outcome.message;
        const auto dumps = Dumps(loaded.value);
        const auto before = Dumps(c.log_there ? two : std::vector<LoggedTrip>{});
        EXPECT_TRUE(dumps == before || dumps == Dumps(c.after));
        if (c.log_there || !loaded.value.empty()) {
          EXPECT_EQ(IntegrityOf(kLog), "ok");
          EXPECT_EQ(ModeOf(kLog), 0640u);
        }
        // And the program goes on.
        EXPECT_TRUE(LogStore().Add(WorkedLoggedTrips()[3]).ok());
      }
      EXPECT_GT(kills, 0);
    }
  }
}

// Synchronous FULL in the journal's mode: the journal is flushed, its
// header flushed again once it is complete, then the log itself; with
// NORMAL there would be two flushes, with OFF none.
TEST(LogFaults, AChangeIsOnTheDiskBeforeItIsReportedDone) {
  TempFolder folder;
  ASSERT_TRUE(LogStore().Add(WorkedLoggedTrips()[0]).ok());
  TestingSupport::FaultyVfs::Arm({});
  const auto added = ThroughShim().Add(WorkedLoggedTrips()[1]);
  const int syncs = TestingSupport::FaultyVfs::Count(Step::Sync);
  TestingSupport::FaultyVfs::Disarm();
  ASSERT_TRUE(added.ok());
  EXPECT_GE(syncs, 3);
}

// Whether SQLite's `name` (as given, or made absolute) is the log's.
bool IsTheLog(const char* name) {
  const std::string text = name;
  const std::string tail = std::string("/") + kLog;
  return text == kLog || (text.size() >= tail.size() &&
                          text.compare(text.size() - tail.size(), tail.size(), tail) == 0);
}

// A link put in the log's place after the program looked and before SQLite
// opens the file: SQLite refuses to follow it.
TEST(LogRaces, ALinkPutInPlaceAfterTheLookIsNotFollowed) {
  TempFolder folder;
  std::filesystem::create_directory("elsewhere");
  ASSERT_TRUE(LogStore("elsewhere/real.db").Add(WorkedLoggedTrips()[0]).ok());
  ASSERT_TRUE(LogStore().Add(WorkedLoggedTrips()[1]).ok());
  const auto real = ReadBytes("elsewhere/real.db");
  bool swapped = false;
  TestingSupport::FaultyVfs::BeforeOpen([&](const char* name) {
    if (swapped || !IsTheLog(name)) return;
    swapped = true;
    ::unlink(kLog);
    ASSERT_EQ(::symlink("elsewhere/real.db", kLog), 0);
  });
  const auto added = ThroughShim().Add(WorkedLoggedTrips()[2]);
  TestingSupport::FaultyVfs::Disarm();
  ASSERT_TRUE(swapped);
  EXPECT_EQ(added.outcome.fault, LogFault::NotAFile);
  EXPECT_EQ(ReadBytes("elsewhere/real.db"), real);
}

// Another copy of the program makes the log while this one makes its first:
// this one's trip is added to that log, which is never replaced.
TEST(LogRaces, ALogMadeMeanwhileIsAddedToAndNeverReplaced) {
  TempFolder folder;
  ASSERT_TRUE(LogStore("other.db").Add(WorkedLoggedTrips()[0]).ok());
  bool made = false;
  TestingSupport::FaultyVfs::BeforeOpen([&](const char* name) {
    if (made || std::string(name).find(".new-") == std::string::npos) return;
    made = true;
    std::filesystem::copy_file("other.db", kLog);
  });
  const auto added = ThroughShim().Add(WorkedLoggedTrips()[1]);
  TestingSupport::FaultyVfs::Disarm();
  ASSERT_TRUE(made);
  ASSERT_TRUE(added.ok()) << added.outcome.message;
  EXPECT_EQ(added.value, 2);
  std::vector<LoggedTrip> expected = {WorkedLoggedTrips()[0], WorkedLoggedTrips()[1]};
  expected[0].id = 1;
  expected[1].id = 2;
  EXPECT_EQ(Dumps(LogStore().LoadAll().value), Dumps(expected));
  EXPECT_EQ(NamesIn(), (std::vector<std::string>{kLog, "other.db"}));
}

// The log taken away after the program looked and before SQLite opens it:
// a look finds no log; an Add makes a new one.
TEST(LogRaces, ALogTakenAwayAfterTheLookIsNoLog) {
  for (const bool add : {false, true}) {
    SCOPED_TRACE(add ? "Add" : "LoadAll");
    TempFolder folder;
    ASSERT_TRUE(LogStore().Add(WorkedLoggedTrips()[0]).ok());
    bool taken = false;
    TestingSupport::FaultyVfs::BeforeOpen([&](const char* name) {
      if (taken || !IsTheLog(name)) return;
      taken = true;
      ::unlink(kLog);
    });
    LogStore log = ThroughShim();
    if (add) {
      const auto added = log.Add(WorkedLoggedTrips()[1]);
      EXPECT_TRUE(added.ok()) << added.outcome.message;
      EXPECT_EQ(added.value, 1);
    } else {
      const auto loaded = log.LoadAll();
      EXPECT_TRUE(loaded.ok()) << loaded.outcome.message;
      EXPECT_TRUE(loaded.value.empty());
    }
    TestingSupport::FaultyVfs::Disarm();
    EXPECT_TRUE(taken);
    EXPECT_EQ(NamesIn(), add ? std::vector<std::string>{kLog} : std::vector<std::string>{});
  }
}

}  // namespace
