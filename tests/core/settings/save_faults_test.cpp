// The save under faults a disk or a crash can bring: a disk that fills while
// the record is written, and the program stopping after any step. Whatever
// happens, the settings file is afterwards the old one or the new one, whole,
// and the next start reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/settings/settings_editing.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_messages.h"
#include "support/message_recorder.h"
#include "support/pass_through_file_system.h"
#include "support/settings_bytes.h"
#include "support/stepping_file_system.h"
#include "support/temp_folder.h"

namespace {

// The store's outcome after it was shown as the program shows it.
Settings::FileOutcome ShownOutcome(const Settings::FileOutcome& outcome,
                                   UserMessages::Messages& messages) {
  Settings::ShowFileOutcome(outcome, messages);
  return outcome;
}

using TestingSupport::BytesOf;
using TestingSupport::MessageRecorder;
using TestingSupport::PassThroughFileSystem;
using TestingSupport::ReadBytes;
using TestingSupport::SteppingFileSystem;
using TestingSupport::TempFolder;
using TestingSupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// The real disk, with room for only `room` more bytes.
class SmallDisk final : public PassThroughFileSystem {
 public:
  explicit SmallDisk(std::size_t room) : room_(room) {}
  int Write(Handle h, const void* b, std::size_t size, std::size_t& done) override {
    const std::size_t fits = std::min(size, room_);
    room_ -= fits;
    const int code = Real().Write(h, b, fits, done);
    return code != 0 ? code : (fits < size ? ENOSPC : 0);
  }

 private:
  std::size_t room_;
};

// The real disk, where putting the new file in place fails, and so does
// removing it, the first `failing_removals` times.
class NoReplaceDisk final : public PassThroughFileSystem {
 public:
  explicit NoReplaceDisk(int failing_removals) : failing_removals_(failing_removals) {}
  int removals = 0;
  int Replace(Handle, const std::string&, const std::string&, Handle) override { return EPERM; }
  int Remove(Handle folder, const std::string& name) override {
    ++removals;
    return removals <= failing_removals_ ? EPERM : Real().Remove(folder, name);
  }

 private:
  int failing_removals_;
};

// The real disk, until the program "stops" after `steps` operations: the next
// operation never happens and nothing after it runs.
struct Stopped {};
class StoppingDisk final : public SteppingFileSystem {
 public:
  explicit StoppingDisk(int steps) : steps_(steps) {}
  bool stopped() const { return stopped_; }
  // Lets every later step through, so that what the stopped program left
  // open can be closed.
  void Resume() { steps_ = -1; }

 private:
  void BeforeStep(TestingSupport::FileStep) override {
    if (steps_-- == 0) {
      stopped_ = true;
      throw Stopped{};
    }
  }
  int steps_;
  bool stopped_ = false;
};

// The descriptors this process holds open, as the system lists them: a file
// a failed save forgot to close stays among them.
std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// The names in the current folder other than the settings file: what a save
// may have left behind.
std::vector<std::string> OtherNames() {
  std::vector<std::string> names = TestingSupport::NamesIn();
  std::erase(names, std::string(Settings::kSettingsFileName));
  return names;
}

class SaveFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::SetDefaults(store_.Record());
    old_ = BytesOf(store_.Record());
    WriteBytes(Settings::kSettingsFileName, old_);
    store_.Record().TankSize1 = Runtime::Real48(72.5L);
    store_.Record().VehicleName.SetText("New Van");
    new_ = BytesOf(store_.Record());
  }

  // What the next start finds: the file read back whole by a store of its own.
  Bytes NextStart() {
    Settings::SettingsStore next;
    ShownOutcome(next.Read(), recorder_.messages);
    return BytesOf(next.Record());
  }

  TempFolder folder_;
  MessageRecorder recorder_;
  Settings::SettingsStore store_;
  Bytes old_, new_;
};

TEST_F(SaveFaultsTest, ADiskThatFillsKeepsTheOldFile) {
  for (std::size_t room : {0u, 1u, 40u, 79u}) {
    SCOPED_TRACE(room);
    recorder_.shown.clear();
    SmallDisk disk(room);
    const std::size_t descriptors = OpenDescriptors();
    Settings::FileOutcome saved;
    {
      Runtime::ScopedFileSystem use(disk);
      saved = ShownOutcome(store_.Write(), recorder_.messages);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << "the failed new file is closed";
    ASSERT_EQ(recorder_.shown.size(), 1u);
    EXPECT_EQ(recorder_.shown[0].line1, "File Write Error");
    EXPECT_EQ(saved.failed_step, UserMessages::FileStep::Write);
    EXPECT_EQ(saved.error, ENOSPC);
    EXPECT_EQ(ReadBytes(Settings::kSettingsFileName), old_);
    EXPECT_EQ(OtherNames(), std::vector<std::string>{}) << "the new file is removed";
    EXPECT_EQ(BytesOf(store_.Record()), new_) << "the settings in memory keep the new values";
  }
}

TEST_F(SaveFaultsTest, ANewFileThatWillNotGoIsTriedTwiceThenNamed) {
  Runtime::SetUniqueNameSource([] { return std::string("AAAAAA"); });
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    recorder_.shown.clear();
    for (const std::string& name : OtherNames()) std::filesystem::remove(name);
    NoReplaceDisk disk(failing);
    const std::size_t descriptors = OpenDescriptors();
    Settings::FileOutcome saved;
    {
      Runtime::ScopedFileSystem use(disk);
      saved = ShownOutcome(store_.Write(), recorder_.messages);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << "no file or folder stays open";
    EXPECT_EQ(saved.failed_step, UserMessages::FileStep::Write) << "a replace that failed";
    EXPECT_EQ(saved.error, EPERM);
    EXPECT_EQ(disk.removals, 2);
    EXPECT_EQ(ReadBytes(Settings::kSettingsFileName), old_);
    std::vector<std::string> lines;
    for (const auto& m : recorder_.shown) lines.push_back(m.line1 + " / " + m.line2);
    if (failing == 1) {
      EXPECT_EQ(lines, std::vector<std::string>{"File Write Error / TovyV300.cfg"});
      EXPECT_EQ(OtherNames(), std::vector<std::string>{});
    } else {
      EXPECT_EQ(lines, (std::vector<std::string>{"File Write Error / TovyV300.cfg",
                                                 "Could not remove TovyV300.cfg.AAAAAA.tmp / "
                                                 "Half-saved settings: delete it."}));
      EXPECT_EQ(OtherNames(), std::vector<std::string>{"TovyV300.cfg.AAAAAA.tmp"});
    }
  }
  Runtime::SetUniqueNameSource({});
}

TEST_F(SaveFaultsTest, LinksPlantedUnderTheNamesASaveCouldPickAreNeverFollowed) {
  // The name the save once used, and the first two names the save will try.
  std::filesystem::create_symlink("/dev/full", "TovyV300.cfg.tmp");
  std::filesystem::create_symlink("/dev/full", "TovyV300.cfg.AAAAAA.tmp");
  WriteBytes("victim", {1, 2, 3});
  std::filesystem::create_hard_link("victim", "TovyV300.cfg.BBBBBB.tmp");
  std::vector<std::string> names = {"AAAAAA", "BBBBBB", "CCCCCC"};
  Runtime::SetUniqueNameSource([&] {
    const std::string next = names.front();
    names.erase(names.begin());
    return next;
  });
  const Settings::FileOutcome saved = ShownOutcome(store_.Write(), recorder_.messages);
  Runtime::SetUniqueNameSource({});

  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_TRUE(saved.Succeeded());
  EXPECT_EQ(ReadBytes(Settings::kSettingsFileName), new_);
  EXPECT_EQ(ReadBytes("victim"), Bytes({1, 2, 3}));
  EXPECT_EQ(std::filesystem::read_symlink("TovyV300.cfg.tmp"), "/dev/full");
  EXPECT_EQ(std::filesystem::read_symlink("TovyV300.cfg.AAAAAA.tmp"), "/dev/full");
  EXPECT_EQ(std::filesystem::hard_link_count("victim"), 2u);
  EXPECT_EQ(OtherNames(),
            (std::vector<std::string>{"TovyV300.cfg.AAAAAA.tmp", "TovyV300.cfg.BBBBBB.tmp",
                                      "TovyV300.cfg.tmp", "victim"}));
}

TEST_F(SaveFaultsTest, StoppedAfterAnyStepTheFileIsOldOrNewAndWhole) {
  int completed_at = -1;
  for (int steps = 0; steps < 20 && completed_at < 0; ++steps) {
    SCOPED_TRACE(steps);
    for (const std::string& name : OtherNames()) std::filesystem::remove(name);
    WriteBytes(Settings::kSettingsFileName, old_);
    StoppingDisk disk(steps);
    // The program that saves. Once stopped it does nothing more: what it left
    // beside the file is there when the next start reads.
    Settings::SettingsStore saving;
    saving.Record() = Settings::FromBytes([&] {
      Settings::SettingsBytes b{};
      std::copy(new_.begin(), new_.end(), b.begin());
      return b;
    }());
    Settings::FileOutcome saved;
    {
      Runtime::ScopedFileSystem use(disk);
      try {
        saved = ShownOutcome(saving.Write(), recorder_.messages);
      } catch (const Stopped&) {
      }
      disk.Resume();
    }
    if (!disk.stopped()) {
      completed_at = steps;
      EXPECT_TRUE(saved.Succeeded()) << "a save never stopped reports success";
    }

    const Bytes on_disk = ReadBytes(Settings::kSettingsFileName);
    EXPECT_TRUE(on_disk == old_ || on_disk == new_) << "a torn settings file";
    recorder_.shown.clear();
    const Bytes read = NextStart();
    EXPECT_TRUE(read == old_ || read == new_);
    EXPECT_TRUE(recorder_.shown.empty()) << "the next start finds a whole file";
  }
  ASSERT_GT(completed_at, 0) << "the save never ran to its end";
  EXPECT_EQ(ReadBytes(Settings::kSettingsFileName), new_);
}

// A file written in place (it has a second name) whose sync fails, so its
// old bytes are put back; the put-back's own steps then say they worked
// where they did not: a write that never lands, or a read-back that finds
// other bytes. Only what the file holds afterwards may say the old bytes are
// back: here they are not, so they are kept beside it and the user is told.
class UntruthfulPutBack final : public PassThroughFileSystem {
 public:
  enum class Lie { WriteThatNeverLands, ReadBackOfOtherBytes };
  explicit UntruthfulPutBack(Lie lie) : lie_(lie) {}

 private:
  int RunStep(TestingSupport::FileStep step, const std::function<int()>& operation) override {
    using TestingSupport::FileStep;
    if (step == FileStep::Flush && ++flushes_ == 1) return EIO;  // the save's own sync
    // The save's write, then the put-back's (the keepsake's is the third).
    if (step == FileStep::Write && ++writes_ == 2 && lie_ == Lie::WriteThatNeverLands) return 0;
    // The bytes kept, the put-back's look before it writes, then its read-back.
    if (step == FileStep::Read && ++reads_ == 3 && lie_ == Lie::ReadBackOfOtherBytes) {
      // The read-back finds another first byte than the old one.
      std::ofstream(Settings::kSettingsFileName, std::ios::binary | std::ios::in).write("\x55", 1);
    }
    return operation();
  }
  Lie lie_;
  int flushes_ = 0, writes_ = 0, reads_ = 0;
};

TEST_F(SaveFaultsTest, APutBackIsJudgedByWhatTheFileHoldsNotByWhatItsStepsSaid) {
  for (const auto lie : {UntruthfulPutBack::Lie::WriteThatNeverLands,
                         UntruthfulPutBack::Lie::ReadBackOfOtherBytes}) {
    SCOPED_TRACE(static_cast<int>(lie));
    WriteBytes(Settings::kSettingsFileName, old_);
    std::filesystem::remove("second name");
    std::filesystem::create_hard_link(Settings::kSettingsFileName, "second name");
    recorder_.shown.clear();
    Runtime::SetUniqueNameSource([] { return std::string("AAAAAA"); });
    UntruthfulPutBack disk(lie);
    Settings::FileOutcome saved;
    {
      Runtime::ScopedFileSystem use(disk);
      saved = ShownOutcome(store_.Write(), recorder_.messages);
    }
    Runtime::SetUniqueNameSource({});
    EXPECT_FALSE(saved.Succeeded());
    std::vector<std::string> lines;
    for (const auto& m : recorder_.shown) lines.push_back(m.line1 + " / " + m.line2);
    EXPECT_EQ(lines, (std::vector<std::string>{"File Write Error / TovyV300.cfg half-written",
                                               "Old settings kept in / TovyV300.cfg.AAAAAA.old"}));
    EXPECT_EQ(ReadBytes("TovyV300.cfg.AAAAAA.old"), old_);
    std::filesystem::remove("TovyV300.cfg.AAAAAA.old");
  }
}

}  // namespace
