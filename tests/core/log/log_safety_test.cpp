// The fuel log as ordinary users meet it: files and folders they may read
// but not write, a file of another user, the mode a new log gets, and a
// full disk. Each file the program may not change is left byte for byte.
//
// Root alone: it makes the users (tests/support/probe_as_user.h) and
// mounts a small tmpfs; otherwise every test skips.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/log/log_store.h"
#include "core/log/trip_csv.h"
#include "support/probe_as_user.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using TestingSupport::kOther;
using TestingSupport::kUser;
using TestingSupport::OrdinaryUserTest;
using TestingSupport::ReadBytes;
using TestingSupport::RunAs;
using TripLog::LogFault;
using TripLog::LoggedTrip;
using TripLog::LogStore;

constexpr const char* kLog = "TovyTrips.db";

LoggedTrip ATrip(int day) {
  LoggedTrip trip;
  trip.date = {2024, 1, day};
  trip.vehicle = "Mazda Bongo";
  trip.currency = "UK Sterling";
  trip.distance = trip.miles = 100 + day;
  trip.fuel1_litres = 10.5;
  return trip;
}

class LogSafetyTest : public OrdinaryUserTest {
 protected:
  // A log of `trips` trips in the work folder, with this owner and mode.
  void PutLog(int trips, const char* owner, mode_t mode) {
    std::vector<LoggedTrip> made;
    for (int i = 1; i <= trips; ++i) made.push_back(ATrip(i));
    ASSERT_TRUE(LogStore((work_ / kLog).string()).Import(made).ok());
    TestingSupport::Own(work_ / kLog, owner, mode);
  }

  std::vector<std::string> Names() { return TestingSupport::NamesIn(work_); }
};

TEST_F(LogSafetyTest, AReadOnlyLogIsReadButNeverChanged) {
  PutLog(2, kUser, 0444);
  const auto bytes = ReadBytes(work_ / kLog);
  EXPECT_EQ(RunAs(kUser, work_, {"load"}).out, "ok 2\n");
  EXPECT_EQ(RunAs(kUser, work_, {"add"}).out,
            "fault TovyTrips.db cannot be changed:\nthe file or its folder is read-only.\n");
  EXPECT_EQ(ReadBytes(work_ / kLog), bytes);
  EXPECT_EQ(Names(), std::vector<std::string>{kLog});
  EXPECT_EQ(TestingSupport::Describe(work_ / kLog).substr(0, 20), "file 0444 tovysafe1 ");
}

TEST_F(LogSafetyTest, ALogInAFolderTheUserMayNotWriteIsNeverChanged) {
  PutLog(2, kUser, 0644);
  TestingSupport::Own(work_, kUser, 0555);  // no room for the journal
  const auto bytes = ReadBytes(work_ / kLog);
  EXPECT_EQ(RunAs(kUser, work_, {"load"}).out, "ok 2\n");
  EXPECT_EQ(RunAs(kUser, work_, {"add"}).out,
            "fault TovyTrips.db cannot be changed:\nthe file or its folder is read-only.\n");
  EXPECT_EQ(ReadBytes(work_ / kLog), bytes);
  EXPECT_EQ(Names(), std::vector<std::string>{kLog});
}

TEST_F(LogSafetyTest, NoLogAndAFolderTheUserMayNotWriteMakesNothing) {
  TestingSupport::Own(work_, kUser, 0555);
  EXPECT_EQ(RunAs(kUser, work_, {"load"}).out, "ok 0\n");
  EXPECT_EQ(RunAs(kUser, work_, {"add"}).out,
            "fault TovyTrips.db cannot be created:\nits folder may not be written.\n");
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(LogSafetyTest, AnotherUsersLogTheUserMayNotReadIsLeftAlone) {
  PutLog(2, kOther, 0600);
  const auto bytes = ReadBytes(work_ / kLog);
  const char* const refused = "fault TovyTrips.db cannot be opened:\nyou may not read it.\n";
  EXPECT_EQ(RunAs(kUser, work_, {"load"}).out, refused);
  EXPECT_EQ(RunAs(kUser, work_, {"add"}).out, refused);
  EXPECT_EQ(ReadBytes(work_ / kLog), bytes);
  EXPECT_EQ(Names(), std::vector<std::string>{kLog});
}

// Another user's log the user may read but not write: read, never changed,
// its owner and mode kept.
TEST_F(LogSafetyTest, AnotherUsersReadableLogIsReadAndKeptAsItIs) {
  PutLog(3, kOther, 0644);
  const auto bytes = ReadBytes(work_ / kLog);
  EXPECT_EQ(RunAs(kUser, work_, {"load"}).out, "ok 3\n");
  EXPECT_EQ(RunAs(kUser, work_, {"add"}).out,
            "fault TovyTrips.db cannot be changed:\nthe file or its folder is read-only.\n");
  EXPECT_EQ(ReadBytes(work_ / kLog), bytes);
  EXPECT_EQ(TestingSupport::Describe(work_ / kLog).substr(0, 20), "file 0644 tovysafe2 ");
}

TEST_F(LogSafetyTest, ANewLogIsTheUsersWith0666LessTheUmask) {
  for (const auto& [mask, mode] : {std::pair{"002", "0664"}, {"077", "0600"}, {"022", "0644"}}) {
    SCOPED_TRACE(mask);
    fs::remove(work_ / kLog);
    EXPECT_EQ(RunAs(kUser, work_, {"--umask", mask, "add"}).out, "ok 1\n");
    EXPECT_EQ(TestingSupport::Describe(work_ / kLog).substr(0, 20),
              std::string("file ") + mode + " tovysafe1 ");
    EXPECT_EQ(Names(), std::vector<std::string>{kLog});
    EXPECT_EQ(RunAs(kUser, work_, {"add"}).out, "ok 2\n");
    EXPECT_EQ(TestingSupport::Describe(work_ / kLog).substr(0, 20),
              std::string("file ") + mode + " tovysafe1 ");  // a change keeps it
  }
}

// A disk of 64 KiB, filled up: each change fails with "the disk is full",
// and the log and an exported file are as they were.
class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    std::string pattern = (fs::temp_directory_path() / "tovy-log-disk-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    disk_ = pattern;
    if (::mount("tovy", disk_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
      fs::remove(disk_);
      disk_.clear();
      GTEST_SKIP() << "cannot mount a small tmpfs here";
    }
  }
  void TearDown() override {
    if (disk_.empty()) return;
    ::umount2(disk_.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(disk_, ignored);
  }
  void Fill() {
    TestingSupport::Shell("dd if=/dev/zero of=" + (disk_ / "filler").string() + " bs=1k");
  }
  std::string Log() const { return (disk_ / kLog).string(); }

  fs::path disk_;
};

TEST_F(FullDiskTest, AChangeThatFindsNoRoomLeavesTheLogAsItWas) {
  LogStore log(Log());
  ASSERT_TRUE(log.Import({ATrip(1), ATrip(2), ATrip(3)}).ok());
  Fill();
  const auto bytes = ReadBytes(Log());
  std::vector<LoggedTrip> many;
  for (int i = 0; i < 400; ++i) many.push_back(ATrip(1 + i % 28));
  const auto imported = log.Import(many);
  EXPECT_EQ(imported.outcome.fault, LogFault::DiskFull);
  EXPECT_EQ(imported.outcome.message, Log() + " could not be changed:\nthe disk is full.");
  EXPECT_EQ(ReadBytes(Log()), bytes);
  EXPECT_EQ(TestingSupport::NamesIn(disk_), (std::vector<std::string>{kLog, "filler"}));
  EXPECT_EQ(log.LoadAll().value.size(), 3u);
  // Room again: the program goes on.
  fs::remove(disk_ / "filler");
  EXPECT_TRUE(log.Import(many).ok());
  EXPECT_EQ(log.LoadAll().value.size(), 403u);
}

TEST_F(FullDiskTest, AFirstAddThatFindsNoRoomMakesNoLog) {
  Fill();
  const auto added = LogStore(Log()).Add(ATrip(1));
  EXPECT_EQ(added.outcome.fault, LogFault::DiskFull);
  EXPECT_EQ(TestingSupport::NamesIn(disk_), std::vector<std::string>{"filler"});
}

TEST_F(FullDiskTest, AnExportThatFindsNoRoomLeavesTheOldFile) {
  const std::string csv = (disk_ / "trips.csv").string();
  ASSERT_TRUE(TripLog::WriteCsvFile(csv, {ATrip(1)}).ok());
  const auto bytes = ReadBytes(csv);
  Fill();
  std::vector<LoggedTrip> many(400, ATrip(2));
  const TripLog::LogOutcome written = TripLog::WriteCsvFile(csv, many);
  EXPECT_EQ(written.fault, LogFault::DiskFull);
  EXPECT_EQ(written.message, csv + " could not be written:\nthe disk is full.");
  EXPECT_EQ(ReadBytes(csv), bytes);
  EXPECT_EQ(TestingSupport::NamesIn(disk_), (std::vector<std::string>{"filler", "trips.csv"}));
}

}  // namespace
