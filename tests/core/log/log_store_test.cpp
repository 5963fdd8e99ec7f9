// The log's file: trips in and the same trips out, a file made whole at the
// first change and never at a look, and every file the program did not make
// (or made by a newer version) left byte for byte as it was.
#include "core/log/log_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/log/log_test_trips.h"
#include "support/temp_folder.h"

namespace {

using TestingSupport::Dumps;
using TestingSupport::NamesIn;
using TestingSupport::ReadBytes;
using TestingSupport::TempFolder;
using TestingSupport::WorkedLoggedTrips;
using TestingSupport::WriteBytes;
using TripLog::LogFault;
using TripLog::LoggedTrip;
using TripLog::LogStore;

constexpr const char* kLog = "TovyTrips.db";

// A SQL statement run on the file as another program would, through SQLite
// as it comes; its first value as text.
std::string Sql(const std::string& sql, const char* file = kLog) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

std::vector<LoggedTrip> WithIds(std::vector<LoggedTrip> trips, std::int64_t first) {
  for (LoggedTrip& trip : trips) trip.id = first++;
  return trips;
}

// Numbers no decimal of a few digits gives, and the extremes of a double.
LoggedTrip OddTrip() {
  LoggedTrip trip;
  trip.date = {9999, 12, 31};
  trip.vehicle = "Line 1\r\nLine \"2\", é € 🚐";
  trip.currency = "";
  trip.distance = 0.1000000000000227;
  trip.miles = -0.0;
  trip.fuel1_litres = 5e-324;  // the smallest subnormal
  trip.fuel2_litres = 1.7976931348623157e308;
  trip.saving = -1234.5678901234567;
  trip.gallon_kind = 1;
  trip.fuel2_cost_mode = 1;
  return trip;
}

TEST(LogStore, ALookAtALogThatIsNotThereFindsNothingAndMakesNothing) {
  TempFolder folder;
  LogStore log;
  const auto loaded = log.LoadAll();
  EXPECT_TRUE(loaded.ok());
  EXPECT_TRUE(loaded.value.empty());
  const auto dated = log.SetDate(1, {2024, 1, 1});
  EXPECT_TRUE(dated.ok());
  EXPECT_FALSE(dated.value);
  const auto deleted = log.Delete({1, 2});
  EXPECT_TRUE(deleted.ok());
  EXPECT_TRUE(deleted.value.empty());
  EXPECT_EQ(NamesIn(), std::vector<std::string>{});
}

TEST(LogStore, TripsComeBackFieldByFieldInTheOrderLogged) {
  TempFolder folder;
  std::vector<LoggedTrip> trips = WorkedLoggedTrips();
  trips.push_back(OddTrip());
  LogStore log;
  std::vector<std::int64_t> ids;
  for (const LoggedTrip& trip : trips) {
    const auto added = log.Add(trip);
    ASSERT_TRUE(added.ok()) << added.outcome.message;
    ids.push_back(added.value);
  }
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  // Another store, as at the next start.
  const auto loaded = LogStore(kLog).LoadAll();
  ASSERT_TRUE(loaded.ok()) << loaded.outcome.message;
  trips.back().miles = 0.0;  // the -0 comes back as 0
  EXPECT_EQ(Dumps(loaded.value), Dumps(WithIds(trips, 1)));
}

TEST(LogStore, TheFirstAddMakesTheLogWholeWithItsVersionAndJournalMode) {
  TempFolder folder;
  const auto added = LogStore().Add(WorkedLoggedTrips()[0]);
  ASSERT_TRUE(added.ok()) << added.outcome.message;
  EXPECT_EQ(NamesIn(), std::vector<std::string>{kLog});  // nothing left beside it
  EXPECT_EQ(Sql("PRAGMA user_version"), "1");
  EXPECT_EQ(Sql("PRAGMA journal_mode"), "delete");
  EXPECT_EQ(Sql("SELECT vehicle FROM trips WHERE id = 1"), "Mazda Bongo");
}

TEST(LogStore, ANewLogHas0666LessTheUmask) {
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{027}, mode_t{077}}) {
    TempFolder folder;
    const mode_t before = ::umask(mask);
    const auto added = LogStore().Add(WorkedLoggedTrips()[0]);
    ::umask(before);
    ASSERT_TRUE(added.ok()) << added.outcome.message;
    struct stat status {};
    ASSERT_EQ(::stat(kLog, &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
  }
}

TEST(LogStore, ALookWritesNothingAndLeavesNoCompanionFiles) {
  TempFolder folder;
  LogStore log;
  ASSERT_TRUE(log.Import(WorkedLoggedTrips()).ok());
  // An old time, so that any write would show in it.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, kLog, old, 0), 0);
  const auto bytes = ReadBytes(kLog);
  ASSERT_EQ(log.LoadAll().value.size(), 4u);
  struct stat status {};
  ASSERT_EQ(::stat(kLog, &status), 0);
  EXPECT_EQ(status.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(ReadBytes(kLog), bytes);
  EXPECT_EQ(NamesIn(), std::vector<std::string>{kLog});
}

TEST(LogStore, SetDateChangesThatTripAlone) {
  TempFolder folder;
  LogStore log;
  const std::vector<LoggedTrip> trips = WorkedLoggedTrips();
  ASSERT_TRUE(log.Import(trips).ok());
  const auto dated = log.SetDate(2, {2023, 12, 25});
  ASSERT_TRUE(dated.ok());
  EXPECT_TRUE(dated.value);
  std::vector<LoggedTrip> expected = WithIds(trips, 1);
  expected[1].date = {2023, 12, 25};
  EXPECT_EQ(Dumps(log.LoadAll().value), Dumps(expected));

  EXPECT_FALSE(log.SetDate(99, {2023, 12, 25}).value);  // no such trip
  const auto invalid = log.SetDate(1, {2023, 2, 29});
  EXPECT_EQ(invalid.outcome.fault, LogFault::BadTrip);
  EXPECT_EQ(Dumps(log.LoadAll().value), Dumps(expected));
}

TEST(LogStore, DeletedTripsComeBackWithTheirIdsAndNoIdIsGivenTwice) {
  TempFolder folder;
  LogStore log;
  const std::vector<LoggedTrip> trips = WithIds(WorkedLoggedTrips(), 1);
  ASSERT_TRUE(log.Import(trips).ok());

  const auto deleted = log.Delete({4, 2, 4, 77});  // twice, and one not there
  ASSERT_TRUE(deleted.ok()) << deleted.outcome.message;
  EXPECT_EQ(Dumps(deleted.value), Dumps({trips[1], trips[3]}));
  EXPECT_EQ(Dumps(log.LoadAll().value), Dumps({trips[0], trips[2]}));

  // The highest id went: the next trip still gets a new one.
  const auto added = log.Add(trips[0]);
  EXPECT_EQ(added.value, 5);

  ASSERT_TRUE(log.Restore(deleted.value).ok());
  LoggedTrip fifth = trips[0];
  fifth.id = 5;
  EXPECT_EQ(Dumps(log.LoadAll().value), Dumps({trips[0], trips[1], trips[2], trips[3], fifth}));

  // A trip already back stays as the log has it.
  LoggedTrip changed = trips[1];
  changed.vehicle = "Other";
  ASSERT_TRUE(log.Restore({changed}).ok());
  EXPECT_EQ(log.LoadAll().value[1].vehicle, trips[1].vehicle);
}

TEST(LogStore, RestoreIntoALogThatWentMakesItAgainWithTheIds) {
  TempFolder folder;
  LogStore log;
  LoggedTrip trip = WorkedLoggedTrips()[1];
  trip.id = 42;
  ASSERT_TRUE(log.Restore({trip}).ok());
  EXPECT_EQ(Dumps(log.LoadAll().value), Dumps({trip}));
  EXPECT_EQ(log.Add(trip).value, 43);
}

TEST(LogStore, AnImportIsAllOrNothing) {
  TempFolder folder;
  LogStore log;
  ASSERT_TRUE(log.Add(WorkedLoggedTrips()[0]).ok());
  const auto bytes = ReadBytes(kLog);
  std::vector<LoggedTrip> trips = WorkedLoggedTrips();
  trips[2].fuel1_cost_mode = 3;
  const auto refused = log.Import(trips);
  EXPECT_EQ(refused.outcome.fault, LogFault::BadTrip);
  EXPECT_EQ(refused.outcome.message,
            "TovyTrips.db was not changed:\na trip's date or figures are not valid.");
  EXPECT_TRUE(refused.value.empty());
  EXPECT_EQ(ReadBytes(kLog), bytes);

  trips[2].fuel1_cost_mode = 1;
  const auto imported = log.Import(trips);
  ASSERT_TRUE(imported.ok());
  EXPECT_EQ(imported.value, (std::vector<std::int64_t>{2, 3, 4, 5}));
}

TEST(LogStore, AnInvalidTripMakesNoLog) {
  TempFolder folder;
  LoggedTrip trip = WorkedLoggedTrips()[0];
  trip.date = {2024, 2, 30};
  EXPECT_EQ(LogStore().Add(trip).outcome.fault, LogFault::BadTrip);
  EXPECT_EQ(NamesIn(), std::vector<std::string>{});
}

// What another program's file looks like, made in the current folder.
struct ForeignFile {
  const char* name;
  void (*make)();
  LogFault fault;
};

void MakeLog(int trips) {
  std::vector<LoggedTrip> many;
  for (int i = 0; i < trips; ++i) many.push_back(WorkedLoggedTrips()[i % 4]);
  ASSERT_TRUE(LogStore().Import(many).ok());
}

const ForeignFile kForeignFiles[] = {
    {"text",
     [] {
       WriteBytes(kLog, {'d', 'a', 't', 'e', ',', '\r', '\n'});
     },
     LogFault::Damaged},
    {"empty", [] { WriteBytes(kLog, {}); }, LogFault::Damaged},
    {"bytes overwritten in the middle",
     [] {
       MakeLog(200);
       auto bytes = ReadBytes(kLog);
       ASSERT_GT(bytes.size(), 5 * 4096u);
       // Pages 3 and 4: a b-tree page's header and cells.
       for (std::size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = 0x5A;
       WriteBytes(kLog, bytes);
     },
     LogFault::Damaged},
    {"header overwritten",
     [] {
       MakeLog(3);
       auto bytes = ReadBytes(kLog);
       for (std::size_t i = 0; i < 16; ++i) bytes[i] = 'x';
       WriteBytes(kLog, bytes);
     },
     LogFault::Damaged},
    {"newer version",
     [] {
       MakeLog(3);
       Sql("PRAGMA user_version = 2");
     },
     LogFault::Newer},
    {"another program's database", [] { Sql("CREATE TABLE notes (text TEXT)"); },
     LogFault::Damaged},
    {"a database of version 0 with a trips table",
     [] {
       MakeLog(3);
       Sql("PRAGMA user_version = 0");
     },
     LogFault::Damaged},
};

TEST(LogStore, AFileThatIsNoLogOfThisVersionIsLeftByteForByte) {
  for (const ForeignFile& foreign : kForeignFiles) {
    SCOPED_TRACE(foreign.name);
    TempFolder folder;
    foreign.make();
    const auto bytes = ReadBytes(kLog);
    LogStore log;
    const auto loaded = log.LoadAll();
    EXPECT_EQ(loaded.outcome.fault, foreign.fault);
    EXPECT_EQ(loaded.outcome.message, TripLog::FaultMessage(foreign.fault, kLog));
    EXPECT_TRUE(loaded.value.empty());
    EXPECT_EQ(log.Add(WorkedLoggedTrips()[0]).outcome.fault, foreign.fault);
    EXPECT_EQ(log.Import(WorkedLoggedTrips()).outcome.fault, foreign.fault);
    EXPECT_EQ(log.SetDate(1, {2024, 5, 5}).outcome.fault, foreign.fault);
    EXPECT_EQ(log.Delete({1}).outcome.fault, foreign.fault);
    EXPECT_EQ(ReadBytes(kLog), bytes);
    EXPECT_EQ(NamesIn(), std::vector<std::string>{kLog});
  }
}

// A log of this version whose row holds what the program never writes (a
// table edited by another program): the look refuses it, untouched.
TEST(LogStore, ARowThatIsNoTripMakesTheLookRefuseTheLog) {
  TempFolder folder;
  Sql("CREATE TABLE trips (id INTEGER PRIMARY KEY AUTOINCREMENT, date, vehicle, currency, "
      "distance_unit, fuel1_cost_mode, fuel2_cost_mode, gallon_kind, distance, miles, "
      "fuel1_litres, fuel2_litres, fuel1_cost_typed, fuel1_cost, fuel2_cost_typed, fuel2_cost, "
      "total_cost, miles_per_gallon, miles_per_litre, km_per_litre, cost_per_100_miles, "
      "cost_per_100_km, max_miles_per_tank, max_km_per_tank, saving)");
  const char* const rows[] = {
      "'2024-01-01', 'Van', 'GBP', 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1",
      "'2024-01-01', 'Van', 'GBP', 0, 0, 0, 0, 'x', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1",
      "'2024-02-30', 'Van', 'GBP', 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1",
      "'2024-01-01', 'Van', 'GBP', 2, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1",
      "'2024-01-01', NULL, 'GBP', 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1",
      "'2024-01-01', 'Van', 'GBP', 0, 0, 0, 0, NULL, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
      "1",
  };
  Sql("PRAGMA user_version = 1");
  Sql(std::string("INSERT INTO trips VALUES (NULL, ") + rows[0] + ")");
  ASSERT_EQ(LogStore().LoadAll().value.size(), 1u);  // the good row reads
  for (std::size_t i = 1; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i]);
    Sql("DELETE FROM trips WHERE id > 1");
    Sql(std::string("INSERT INTO trips VALUES (NULL, ") + rows[i] + ")");
    const auto bytes = ReadBytes(kLog);
    const auto loaded = LogStore().LoadAll();
    EXPECT_EQ(loaded.outcome.fault, LogFault::Damaged);
    EXPECT_TRUE(loaded.value.empty());
    EXPECT_EQ(ReadBytes(kLog), bytes);
  }
}

TEST(LogStore, ANewerLogIsRefusedWithItsOwnMessage) {
  TempFolder folder;
  MakeLog(1);
  Sql("PRAGMA user_version = 7");
  EXPECT_EQ(LogStore().LoadAll().outcome.message,
            "TovyTrips.db was made by a newer version of this program.\nIt is left as it is.");
}

TEST(LogStore, ALinkAFolderOrAFifoInItsPlaceIsNeitherFollowedNorChanged) {
  struct Case {
    const char* name;
    void (*make)();
  };
  const Case cases[] = {
      {"link to a log", [] { ASSERT_EQ(::symlink("elsewhere/real.db", kLog), 0); }},
      {"dangling link", [] { ASSERT_EQ(::symlink("elsewhere/none.db", kLog), 0); }},
      {"folder", [] { std::filesystem::create_directory(kLog); }},
      {"fifo", [] { ASSERT_EQ(::mkfifo(kLog, 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::filesystem::create_directory("elsewhere");
    ASSERT_TRUE(LogStore("elsewhere/real.db").Import(WorkedLoggedTrips()).ok());
    const auto real = ReadBytes("elsewhere/real.db");
    c.make();
    LogStore log;
    EXPECT_EQ(log.LoadAll().outcome.fault, LogFault::NotAFile);
    EXPECT_EQ(log.Add(WorkedLoggedTrips()[0]).outcome.fault, LogFault::NotAFile);
    EXPECT_EQ(log.Restore({WithIds(WorkedLoggedTrips(), 9)[0]}).fault, LogFault::NotAFile);
    EXPECT_EQ(ReadBytes("elsewhere/real.db"), real);
    EXPECT_EQ(NamesIn("elsewhere"), std::vector<std::string>{"real.db"});
    EXPECT_EQ(NamesIn(), (std::vector<std::string>{kLog, "elsewhere"}));
  }
}

// Another program holding the log: `begin` is how it took its lock.
TEST(LogStore, ALogAnotherProgramHoldsIsLeftAloneAfterTheWait) {
  struct Case {
    const char* begin;
    bool look_waits;  // an exclusive lock keeps readers out too
  };
  for (const Case c : {Case{"BEGIN IMMEDIATE", false}, Case{"BEGIN EXCLUSIVE", true}}) {
    SCOPED_TRACE(c.begin);
    TempFolder folder;
    MakeLog(2);
    const auto bytes = ReadBytes(kLog);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(kLog, &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.begin, nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DELETE FROM trips WHERE id = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);

    LogStore log(kLog, {"", 50});
    const auto loaded = log.LoadAll();
    if (c.look_waits) {
      EXPECT_EQ(loaded.outcome.fault, LogFault::Locked);
      EXPECT_EQ(loaded.outcome.message,
                "TovyTrips.db is in use by another program.\nTry again when it has finished.");
    } else {
      EXPECT_TRUE(loaded.ok());
      EXPECT_EQ(loaded.value.size(), 2u);  // the other's change is not committed
    }
    EXPECT_EQ(log.Add(WorkedLoggedTrips()[0]).outcome.fault, LogFault::Locked);
    EXPECT_EQ(log.SetDate(2, {2020, 1, 1}).outcome.fault, LogFault::Locked);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(ReadBytes(kLog), bytes);
    // And the program goes on once the other has finished.
    EXPECT_EQ(log.Add(WorkedLoggedTrips()[0]).value, 3);
  }
}

// A lock another program lets go of within the wait: the operation waits
// for it and then does its work. SetDate reads before it writes, so it
// must take the write lock at its start: a reader that waits to write
// while another holds the write lock is refused at once, not waited for.
TEST(LogStore, ALockLetGoWithinTheWaitIsWaitedFor) {
  for (const bool set_date : {false, true}) {
    SCOPED_TRACE(set_date ? "SetDate" : "Add");
    TempFolder folder;
    MakeLog(2);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(kLog, &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread letting_go([other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    });
    LogStore log(kLog, {"", 20000});
    if (set_date) {
      const auto dated = log.SetDate(1, {2020, 1, 1});
      EXPECT_TRUE(dated.ok()) << dated.outcome.message;
      EXPECT_TRUE(dated.value);
    } else {
      const auto added = log.Add(WorkedLoggedTrips()[0]);
      EXPECT_TRUE(added.ok()) << added.outcome.message;
      EXPECT_EQ(added.value, 3);
    }
    letting_go.join();
  }
}

TEST(FaultMessage, NamesTheFileAndWhyInTwoLines) {
  const LogFault faults[] = {LogFault::Damaged,  LogFault::Locked,      LogFault::ReadOnly,
                             LogFault::DiskFull, LogFault::Newer,       LogFault::CannotCreate,
                             LogFault::NotAFile, LogFault::InputOutput, LogFault::NoAccess,
                             LogFault::BadTrip};
  std::vector<std::string> seen;
  for (const LogFault fault : faults) {
    const std::string message = TripLog::FaultMessage(fault, "/home/ann/TovyTrips.db");
    SCOPED_TRACE(message);
    EXPECT_EQ(message.rfind("/home/ann/TovyTrips.db ", 0), 0u);
    const auto line_end = message.find('\n');
    ASSERT_NE(line_end, std::string::npos);
    EXPECT_EQ(message.find('\n', line_end + 1), std::string::npos);
    EXPECT_GT(message.size(), line_end + 1);
    for (const std::string& other : seen) EXPECT_NE(message, other);
    seen.push_back(message);
  }
  EXPECT_EQ(TripLog::FaultMessage(LogFault::None, "TovyTrips.db"), "");
}

}  // namespace
