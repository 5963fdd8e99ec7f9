// The settings file as an ordinary user meets it, in folders other users
// share: planted links, files the user may not write, full disks, a FIFO,
// links of the user's own, two copies saving at once, and a program killed
// at any step. Each case runs settings_probe as an ordinary user and ends by
// checking every file, link and folder left behind, byte for byte.
//
// Root ignores permissions, so the cases need root only to make two
// ordinary users and to act as them (setpriv); without root they are skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/probe_as_user.h"
#include "support/settings_file_name.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using TestingSupport::AccessOf;
using TestingSupport::AttributesOf;
using TestingSupport::Describe;
using TestingSupport::File;
using TestingSupport::FileChangesIn;
using TestingSupport::Group;
using TestingSupport::InodeOf;
using TestingSupport::InTeam;
using TestingSupport::kOther;
using TestingSupport::kSettingsFile;
using TestingSupport::kTeam;
using TestingSupport::kUser;
using TestingSupport::Outcome;
using TestingSupport::Own;
using TestingSupport::Probe;
using TestingSupport::ProbeStart;
using TestingSupport::Put;
using TestingSupport::ReadBytes;
using TestingSupport::RunAs;
using TestingSupport::Shell;
using TestingSupport::Snapshot;
using TestingSupport::Take;
using TestingSupport::Traced;
using TestingSupport::TracedCalls;
using TestingSupport::TracedWithPaths;
using TestingSupport::WaitFor;
using TestingSupport::WithoutFileRoom;
using TestingSupport::WriteBytes;

// The file the program writes at first start (80 bytes, by hand).
const Bytes kDefaults = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81, 0x00, 0x00, 0x00, 0x00, 0x40, 0x86, 0x00,
    0x00, 0x00, 0x00, 0x5C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x85, 0x00, 0x00, 0x00, 0x00, 0x20,
    0x86, 0x00, 0x00, 0x00, 0x00, 0x20, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x82, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x0B, 0x4D, 0x61, 0x7A, 0x64, 0x61, 0x20, 0x42, 0x6F, 0x6E, 0x67, 0x6F, 0x00, 0x0B,
    0x55, 0x4B, 0x20, 0x53, 0x74, 0x65, 0x72, 0x6C, 0x69, 0x6E, 0x67, 0x00, 0x00, 0x00, 0x00, 0x00};

// `record` with its vehicle name's length byte and first characters replaced:
// the bytes behind the new length keep what they held.
Bytes WithVehicle(Bytes record, const std::string& name) {
  record[50] = static_cast<std::uint8_t>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) record[51 + i] = name[i];
  return record;
}

// The user's settings before a save ("Old Car"), and after saving "Van" or
// "Bus" over them.
const Bytes kOld = WithVehicle(kDefaults, "Old Car");  // 07 "Old Car" "ngo" 00
const Bytes kVan = WithVehicle(kOld, "Van");           // 03 "Van" " Car" "ngo" 00
const Bytes kBus = WithVehicle(kOld, "Bus");
const Bytes kDefaultsVan = WithVehicle(kDefaults, "Van");  // defaults in memory, then Save

// Each test in a fresh folder of its own, as one of the ordinary users.
class SettingsSafetyTest : public TestingSupport::OrdinaryUserTest {};

// One start or save as the user, and what it showed.
struct Expected {
  std::vector<std::string> args;
  std::string shown;  // the file errors the probe printed
};

struct SafetyCase {
  const char* name;
  // Puts files in place (as root) in the work folder, given the private one.
  std::function<void(const fs::path& work, const fs::path& priv)> setup;
  std::vector<Expected> runs;
  Snapshot work_after;
  Snapshot private_after;
};
void PrintTo(const SafetyCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kStartOpenError = "start: File Open Error\n";

std::vector<SafetyCase> Cases() {
  const std::string old_file = File("0644", kUser, kOld);
  const std::string secret = File("0600", kUser, {'m', 'i', 'n', 'e'});
  return {
      {"FirstStartInAnEmptyFolder",
       [](const fs::path&, const fs::path&) {},
       {{{"start"}, ""}},
       {{kSettingsFile, File("0644", kUser, kDefaults)}},
       {}},
      {"SaveReplacesTheUsersFileWhole",
       [](const fs::path& w, const fs::path&) { Put(w / kSettingsFile, kOld, kUser, 0644); },
       {{{"save", "Van"}, ""}},
       {{kSettingsFile, File("0644", kUser, kVan)}},
       {}},
      {"SaveKeepsTheFilesPermissions",
       [](const fs::path& w, const fs::path&) { Put(w / kSettingsFile, kOld, kUser, 0600); },
       {{{"save", "Van"}, ""}},
       {{kSettingsFile, File("0600", kUser, kVan)}},
       {}},
      {"ASymlinkPlantedUnderTheOldTemporaryNameLeadsNowhere",
       [](const fs::path& w, const fs::path& p) {
         Own(w, kUser, 0777);  // a folder others may write in
         Put(w / kSettingsFile, kOld, kUser, 0644);
         Put(p / "secret", {'m', 'i', 'n', 'e'}, kUser, 0600);
         fs::create_symlink(p / "secret", w / "TovyV300.cfg.tmp");
         Own(w / "TovyV300.cfg.tmp", kOther, 0);
       },
       {{{"save", "Van"}, ""}},
       {{kSettingsFile, File("0644", kUser, kVan)}, {"TovyV300.cfg.tmp", "link -> SECRET"}},
       {{"secret", secret}}},
      {"AHardLinkPlantedUnderTheOldTemporaryNameIsNotWritten",
       [](const fs::path& w, const fs::path& p) {
         Own(w, kUser, 0777);
         Put(w / kSettingsFile, kOld, kUser, 0644);
         Put(p / "secret", {'m', 'i', 'n', 'e'}, kUser, 0600);
         fs::create_hard_link(p / "secret", w / "TovyV300.cfg.tmp");
       },
       {{{"save", "Van"}, ""}},
       {{kSettingsFile, File("0644", kUser, kVan)},
        {"TovyV300.cfg.tmp", File("0600", kUser, {'m', 'i', 'n', 'e'}, 2)}},
       {{"secret", File("0600", kUser, {'m', 'i', 'n', 'e'}, 2)}}},
      {"LinksPlantedUnderTheNamesTheSaveTriesAreSkipped",
       [](const fs::path& w, const fs::path& p) {
         Own(w, kUser, 0777);
         Put(w / kSettingsFile, kOld, kUser, 0644);
         Put(p / "secret", {'m', 'i', 'n', 'e'}, kUser, 0600);
         fs::create_symlink(p / "secret", w / "TovyV300.cfg.AAAAAA.tmp");
         Own(w / "TovyV300.cfg.AAAAAA.tmp", kOther, 0);
         fs::create_hard_link(p / "secret", w / "TovyV300.cfg.BBBBBB.tmp");
       },
       {{{"--names", "AAAAAA,BBBBBB,CCCCCC", "save", "Van"}, ""}},
       {{kSettingsFile, File("0644", kUser, kVan)},
        {"TovyV300.cfg.AAAAAA.tmp", "link -> SECRET"},
        {"TovyV300.cfg.BBBBBB.tmp", File("0600", kUser, {'m', 'i', 'n', 'e'}, 2)}},
       {{"secret", File("0600", kUser, {'m', 'i', 'n', 'e'}, 2)}}},
      {"AReadOnlyFileOfTheUsersIsNeverReplaced",
       [](const fs::path& w, const fs::path&) { Put(w / kSettingsFile, kOld, kUser, 0444); },
       {{{"save", "Van"}, kStartOpenError + "save: File Create Error\n"}},
       {{kSettingsFile, File("0444", kUser, kOld)}},
       {}},
      {"AnotherUsersUnreadableFileInASharedFolderIsNeverReplaced",
       [](const fs::path& w, const fs::path&) {
         Own(w, kOther, 0777);
         Put(w / kSettingsFile, kOld, kOther, 0);
       },
       {{{"start"}, kStartOpenError},
        {{"save", "Van"}, kStartOpenError + "save: File Create Error\n"}},
       {{kSettingsFile, File("0000", kOther, kOld)}},
       {}},
      {"AReadOnlyFolderGetsNoFileAndNoLeftovers",
       [](const fs::path& w, const fs::path&) { Own(w, kUser, 0555); },
       {{{"start"}, "start: File Create Error\n"},
        {{"save", "Van"}, "start: File Create Error\nsave: File Create Error\n"}},
       {},
       {}},
      // No new file can be made beside it, so the user's own writable file
      // is written in place.
      {"AReadOnlyFolderHasItsWritableFileWrittenInPlace",
       [](const fs::path& w, const fs::path&) {
         Put(w / kSettingsFile, kOld, kUser, 0644);
         Own(w, kUser, 0555);
       },
       {{{"save", "Van"}, ""}},
       {{kSettingsFile, File("0644", kUser, kVan)}},
       {}},
      {"AFifoInTheFilesPlaceIsAnOpenErrorAtOnceAndIsKept",
       [](const fs::path& w, const fs::path&) {
         ASSERT_EQ(::mkfifo((w / kSettingsFile).c_str(), 0644), 0);
         Own(w / kSettingsFile, kUser, 0644);
       },
       {{{"start"}, kStartOpenError},
        {{"save", "Van"}, kStartOpenError + "save: File Create Error\n"}},
       {{kSettingsFile, std::string("fifo 0644 ") + kUser}},
       {}},
      {"ADanglingLinkGetsTheFileItNamesAndStaysALink",
       [](const fs::path& w, const fs::path& p) {
         fs::create_symlink(p / "settings", w / kSettingsFile);
         Own(w / kSettingsFile, kUser, 0);
       },
       {{{"start"}, ""}},
       {{kSettingsFile, "link -> SETTINGS"}},
       {{"settings", File("0644", kUser, kDefaults)}}},
      {"AnotherUsersLinkInAStickyFolderIsNeverFollowed",
       [](const fs::path& w, const fs::path& p) {
         Own(w, "root", 01777);  // like /tmp
         Put(p / "notes.txt", {'n', 'o', 't', 'e', 's'}, kUser, 0644);
         fs::create_symlink(p / "notes.txt", w / kSettingsFile);
         Own(w / kSettingsFile, kOther, 0);
       },
       {{{"start"}, kStartOpenError},
        {{"save", "Van"}, kStartOpenError + "save: File Create Error\n"}},
       {{kSettingsFile, "link -> PRIVATE/notes.txt"}},
       {{"notes.txt", File("0644", kUser, {'n', 'o', 't', 'e', 's'})}}},
      {"AnotherUsersDanglingLinkCreatesNothing",
       [](const fs::path& w, const fs::path& p) {
         Own(w, "root", 01777);
         fs::create_symlink(p / ".bash_profile", w / kSettingsFile);
         Own(w / kSettingsFile, kOther, 0);
       },
       {{{"start"}, kStartOpenError},
        {{"save", "Van"}, kStartOpenError + "save: File Create Error\n"}},
       {{kSettingsFile, "link -> PRIVATE/.bash_profile"}},
       {}},
      {"AnotherUsersLinkInTheMiddleOfTheUsersOwnChainIsNeverFollowed",
       [](const fs::path& w, const fs::path& p) {
         Own(w, "root", 01777);
         Put(p / "real.cfg", kOld, kUser, 0644);
         fs::create_symlink("sub/real.cfg", w / kSettingsFile);
         Own(w / kSettingsFile, kUser, 0);
         fs::create_symlink(p, w / "sub");  // the folder the user's link names
         Own(w / "sub", kOther, 0);
       },
       {{{"save", "Van"}, kStartOpenError + "save: File Create Error\n"}},
       {{kSettingsFile, "link -> sub/real.cfg"}, {"sub", "link -> PRIVATE"}},
       {{"real.cfg", old_file}}},
      {"ALinkOfRootsIsFollowed",
       [](const fs::path& w, const fs::path& p) {
         Put(p / "settings", kOld, kUser, 0644);
         fs::create_symlink(p / "settings", w / kSettingsFile);
         Own(w / kSettingsFile, "root", 0);
       },
       {{{"save", "Van"}, ""}},
       {{kSettingsFile, "link -> SETTINGS"}},
       {{"settings", File("0644", kUser, kVan)}}},
      {"AGoodLinkStaysALinkAndItsFileIsReplaced",
       [](const fs::path& w, const fs::path& p) {
         Put(p / "settings", kOld, kUser, 0644);
         fs::create_symlink(p / "settings", w / kSettingsFile);
         Own(w / kSettingsFile, kUser, 0);
       },
       {{{"save", "Van"}, ""}},
       {{kSettingsFile, "link -> SETTINGS"}},
       {{"settings", File("0644", kUser, kVan)}}},
  };
}

class SafetyTableTest : public SettingsSafetyTest,
                        public ::testing::WithParamInterface<SafetyCase> {};

TEST_P(SafetyTableTest, EndsWithEveryFileAsExpected) {
  const SafetyCase& c = GetParam();
  c.setup(work_, root_ / "private");
  for (const Expected& run : c.runs) {
    const Outcome outcome = RunAs(kUser, work_, run.args);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.out;
    EXPECT_EQ(outcome.out, run.shown) << "what the user is shown";
  }
  // Link targets are written with the case's own folders in them.
  Snapshot work_after = c.work_after;
  for (auto& [name, what] : work_after) {
    if (what == "link -> SECRET") what = "link -> " + (root_ / "private" / "secret").string();
    if (what == "link -> SETTINGS") what = "link -> " + (root_ / "private" / "settings").string();
    if (what == "link -> PRIVATE") what = "link -> " + (root_ / "private").string();
    if (what.rfind("link -> PRIVATE/", 0) == 0) {
      what = "link -> " + (root_ / "private" / what.substr(16)).string();
    }
  }
  EXPECT_EQ(Work(), work_after);
  EXPECT_EQ(Private(), c.private_after);
}

INSTANTIATE_TEST_SUITE_P(AsAnOrdinaryUser, SafetyTableTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSafetyTest, AFullDiskAtFirstStartLeavesNoFileAndTheNextStartTriesAgain) {
  if (!MountFullDisk()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  Outcome first = RunAs(kUser, work_, {"start"});
  EXPECT_EQ(first.out, "start: File Write Error\n");
  EXPECT_EQ(Work(), (Snapshot{{"filler", Describe(work_ / "filler")}}));

  fs::remove(work_ / "filler");
  Outcome second = RunAs(kUser, work_, {"start"});
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0644", kUser, kDefaults)}}));
}

TEST_F(SettingsSafetyTest, AFullDiskAtSaveKeepsTheOldFile) {
  if (!MountFullDisk()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  // The old file fits just before the disk fills.
  fs::remove(work_ / "filler");
  Put(work_ / kSettingsFile, kOld, kUser, 0644);
  const std::string fill =
      "dd if=/dev/zero of=" + (work_ / "filler").string() + " bs=4k >/dev/null 2>&1; sync";
  ASSERT_GE(std::system(fill.c_str()), 0);
  Own(work_ / "filler", kUser, 0644);

  Outcome save = RunAs(kUser, work_, {"save", "Van"});
  EXPECT_EQ(save.out, "save: File Write Error\n");
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0644", kUser, kOld)},
                              {"filler", Describe(work_ / "filler")}}));
}

TEST_F(SettingsSafetyTest, TwoCopiesSavingAtOnceLeaveOneCopysRecordWhole) {
  Put(work_ / kSettingsFile, kOld, kUser, 0644);
  const fs::path control = root_ / "control";
  // Both copies write their new file, then wait before putting it in place.
  Probe van(kUser, work_, {"--hold", (control / "van").string(), "save", "Van"});
  Probe bus(kUser, work_, {"--hold", (control / "bus").string(), "save", "Bus"});
  ASSERT_TRUE(WaitFor(control / "van.waiting"));
  ASSERT_TRUE(WaitFor(control / "bus.waiting"));
  EXPECT_EQ(Work().size(), 3u) << "each copy has a new file of its own beside the old one";

  // The first to finish takes the file's place; the name then no longer
  // leads to the file the other copy looked at, so that one replaces
  // nothing and says so.
  WriteBytes(control / "bus", {});
  EXPECT_EQ(bus.Wait().out, "");
  WriteBytes(control / "van", {});
  EXPECT_EQ(van.Wait().out, "save: File Write Error\n");
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0644", kUser, kBus)}}))
      << "the first to finish wins";
}

// Leftovers a killed save may leave: new files of its own, empty or whole.
bool OnlyOwnLeftovers(const Snapshot& work) {
  for (const auto& [name, what] : work) {
    if (name == kSettingsFile) continue;
    const bool named = name.size() == std::string("TovyV300.cfg.XXXXXX.tmp").size() &&
                       name.rfind("TovyV300.cfg.", 0) == 0 && name.ends_with(".tmp");
    if (!named) return false;
  }
  return true;
}

TEST_F(SettingsSafetyTest, ASaveKilledAtAnyStepLeavesTheOldOrTheNewFileWhole) {
  const Snapshot old_only = {{kSettingsFile, File("0644", kUser, kOld)}};
  const Snapshot new_only = {{kSettingsFile, File("0644", kUser, kVan)}};
  for (int round = 0; round < 3; ++round) {
    int completed_at = -1;
    for (int step = 0; step < 30 && completed_at < 0; ++step) {
      SCOPED_TRACE("round " + std::to_string(round) + ", killed before step " +
                   std::to_string(step));
      fs::remove_all(work_);
      fs::create_directory(work_);
      Own(work_, kUser, 0755);
      Put(work_ / kSettingsFile, kOld, kUser, 0644);

      const Outcome outcome =
          RunAs(kUser, work_, {"--kill-at", std::to_string(step), "save", "Van"});
      if (!outcome.killed) completed_at = step;
      const std::string file = Describe(work_ / kSettingsFile);
      EXPECT_TRUE(file == old_only.at(kSettingsFile) || file == new_only.at(kSettingsFile)) << file;
      EXPECT_TRUE(OnlyOwnLeftovers(Work()));
      if (!outcome.killed) {
        EXPECT_EQ(Work(), new_only);
      }

      // The next start finds a whole file and says nothing.
      EXPECT_EQ(RunAs(kUser, work_, {"start"}).out, "");
    }
    ASSERT_GT(completed_at, 3) << "the save never ran to its end";
  }
}

TEST_F(SettingsSafetyTest, AFirstStartKilledAtAnyStepLeavesNoFileOrTheWholeDefaults) {
  int completed_at = -1;
  for (int step = 0; step < 30 && completed_at < 0; ++step) {
    SCOPED_TRACE("killed before step " + std::to_string(step));
    fs::remove_all(work_);
    fs::create_directory(work_);
    Own(work_, kUser, 0755);

    const Outcome outcome = RunAs(kUser, work_, {"--kill-at", std::to_string(step), "start"});
    if (!outcome.killed) completed_at = step;
    const std::string file = Describe(work_ / kSettingsFile);
    EXPECT_TRUE(file == "missing" || file == File("0644", kUser, kDefaults)) << file;
    EXPECT_TRUE(OnlyOwnLeftovers(Work()));

    EXPECT_EQ(RunAs(kUser, work_, {"start"}).out, "");
    EXPECT_EQ(Describe(work_ / kSettingsFile), File("0644", kUser, kDefaults));
  }
  ASSERT_GT(completed_at, 3) << "the first start never ran to its end";
}

// ----------------------------------------------------------------------------
// Files shared in a team folder, and the save's own steps.

TEST_F(SettingsSafetyTest, AnotherMembersSharedFileKeepsItsOwnerGroupAndAccessList) {
  Own(work_, kOther, 02775);
  Group(work_, kTeam);
  Put(work_ / kSettingsFile, kOld, kOther, 0664);
  Group(work_ / kSettingsFile, kTeam);
  ASSERT_EQ(Shell("setfacl -m u:nobody:r " + (work_ / kSettingsFile).string()), 0);
  const std::string access = AccessOf(work_ / kSettingsFile);
  ASSERT_NE(access.find("user:nobody:r--"), std::string::npos) << access;
  const ino_t inode = InodeOf(work_ / kSettingsFile);

  EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}, InTeam()).out, "");
  EXPECT_EQ(AccessOf(work_ / kSettingsFile), access) << "owner, group, mode and access list";
  EXPECT_EQ(InodeOf(work_ / kSettingsFile), inode) << "written in place";
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0664", kOther, kVan)}}));

  // The owner's own next save still works.
  EXPECT_EQ(RunAs(kOther, work_, {"save", "Bus"}, InTeam()).out, "");
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0664", kOther, WithVehicle(kVan, "Bus"))}}));
}

// The user's own link, in a folder of the user's, to another member's file:
// the link is followed (it is the user's), and the file it leads to is the
// one looked at, in the folder the save holds, so it is written in place as
// another member's file is. The folder the program runs in holds only the link.
TEST_F(SettingsSafetyTest, TheUsersLinkToAnotherMembersSharedFileWritesThatFileInPlace) {
  Own(work_, kOther, 02775);
  Group(work_, kTeam);
  Put(work_ / kSettingsFile, kOld, kOther, 0664);
  Group(work_ / kSettingsFile, kTeam);
  const std::string access = AccessOf(work_ / kSettingsFile);
  const ino_t inode = InodeOf(work_ / kSettingsFile);
  fs::create_directory(work_ / "mine");
  Own(work_ / "mine", kUser, 0755);
  fs::create_symlink("../TovyV300.cfg", work_ / "mine" / kSettingsFile);
  Own(work_ / "mine" / kSettingsFile, kUser, 0);

  EXPECT_EQ(RunAs(kUser, work_ / "mine", {"save", "Van"}, InTeam()).out, "");
  EXPECT_EQ(InodeOf(work_ / kSettingsFile), inode) << "written in place";
  EXPECT_EQ(AccessOf(work_ / kSettingsFile), access) << "owner, group, mode and access list";
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0664", kOther, kVan)},
                              {"mine", std::string("dir 0755 ") + kUser},
                              {"mine/TovyV300.cfg", "link -> ../TovyV300.cfg"}}));
}

TEST_F(SettingsSafetyTest, AFileWithASecondNameIsWrittenInPlaceAndBothNamesSeeIt) {
  Put(root_ / "private" / "settings", kOld, kUser, 0644);
  fs::create_hard_link(root_ / "private" / "settings", work_ / kSettingsFile);
  EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}).out, "");
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0644", kUser, kVan, 2)}}));
  EXPECT_EQ(Private(), (Snapshot{{"settings", File("0644", kUser, kVan, 2)}}));
}

TEST_F(SettingsSafetyTest, TheUsersOwnFileIsReplacedWithItsGroupAndAccessList) {
  Put(work_ / kSettingsFile, kOld, kUser, 0640);
  Group(work_ / kSettingsFile, kTeam);
  ASSERT_EQ(
      Shell("setfacl -m u:" + std::string(kOther) + ":rw " + (work_ / kSettingsFile).string()), 0);
  const std::string access = AccessOf(work_ / kSettingsFile);
  const ino_t inode = InodeOf(work_ / kSettingsFile);

  EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}, InTeam()).out, "");
  EXPECT_NE(InodeOf(work_ / kSettingsFile), inode) << "a new file took the old one's place";
  EXPECT_EQ(AccessOf(work_ / kSettingsFile), access);
  EXPECT_EQ(ReadBytes(work_ / kSettingsFile), kVan);
}

TEST_F(SettingsSafetyTest, APrivateFilesNewCopyIsPrivateFromItsCreationAndReplacesItInOrder) {
  Put(work_ / kSettingsFile, kOld, kUser, 0600);
  const fs::path trace = root_ / "control" / "trace";
  const Outcome save = RunAs(kUser, work_, {"--names", "AAAAAA", "save", "Van"}, Traced(trace));
  EXPECT_EQ(save.out, "");
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0600", kUser, kVan)}}));

  // From the creation of the new file on: what happens to it, in order.
  const std::string aside = "\"TovyV300.cfg.AAAAAA.tmp\"";
  std::vector<std::string> steps;
  std::string fd;
  for (const std::string& call : TracedCalls(trace)) {
    if (call.rfind("openat(", 0) == 0 && call.find(aside) != std::string::npos) {
      EXPECT_NE(call.find("O_CREAT|O_EXCL|"), std::string::npos) << call;
      EXPECT_NE(call.find("O_NOFOLLOW"), std::string::npos) << call;
      EXPECT_NE(call.find(", 0600) = "), std::string::npos) << "made private: " << call;
      fd = call.substr(call.rfind("= ") + 2);
      steps.push_back("create");
    } else if (fd.empty()) {
      continue;
    } else if (call.rfind("write(" + fd + ",", 0) == 0) {
      steps.push_back("write");
    } else if (call.rfind("fsync(" + fd + ")", 0) == 0) {
      steps.push_back("sync file");
    } else if (call.rfind("fchmod(" + fd + ", 0600)", 0) == 0) {
      steps.push_back("mode");
    } else if (call.rfind("rename", 0) == 0 && call.find(aside) != std::string::npos) {
      EXPECT_NE(call.find("\"TovyV300.cfg\""), std::string::npos) << call;
      steps.push_back("rename");
    } else if (call.rfind("fsync(", 0) == 0 && !steps.empty() && steps.back() == "rename") {
      steps.push_back("sync folder");
    }
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"create", "mode", "write", "sync file", "rename",
                                             "sync folder"}));
}

// Where the settings file lives: the folders and links laid for a case, and
// the file the name leads to, on the work folder's disk or on a small one
// of its own.
struct ReplaceLayout {
  const char* name;
  bool other_disk;
  // Lays the user's links in `work` (none at all for the plain case); gives
  // the file "TovyV300.cfg" leads to, which is not there yet.
  std::function<fs::path(const fs::path& work, const fs::path& disk)> lay;
};
void PrintTo(const ReplaceLayout& layout, std::ostream* os) {
  *os << layout.name;
}

class TracedReplaceTest : public SettingsSafetyTest,
                          public ::testing::WithParamInterface<ReplaceLayout> {
 protected:
  void TearDown() override {
    if (disk_mounted_) ::umount2((root_ / "disk").c_str(), MNT_DETACH);
    SettingsSafetyTest::TearDown();
  }
  bool disk_mounted_ = false;
};

// The system calls themselves, as the real program makes them: at the first
// start and at a save, a new file is made under a name no one had, beside the
// file the name leads to (a rename works within one file system only),
// written, synced, renamed over that file, and then that file's folder is
// synced, in this order and nothing else is changed.
TEST_P(TracedReplaceTest, ANewFileBesideTheTargetIsWrittenSyncedRenamedAndItsFolderSynced) {
  const ReplaceLayout& layout = GetParam();
  const fs::path disk = root_ / "disk";
  fs::create_directory(disk);
  if (layout.other_disk) {
    if (::mount("tovy", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
      GTEST_SKIP() << "cannot mount a small tmpfs here";
    }
    disk_mounted_ = true;
  }
  Own(disk, kUser, 0755);
  const fs::path target = layout.lay(work_, disk);
  const Snapshot laid = Work();
  const std::string folder = fs::canonical(target.parent_path()).string();
  const std::string file = folder + "/" + target.filename().string();
  const std::string aside = file + ".AAAAAA.tmp";
  const std::vector<std::string> replace = {"create new " + aside, "write 80 " + aside,
                                            "sync " + aside, "rename " + aside + " -> " + file,
                                            "sync " + folder};

  struct Run {
    std::vector<std::string> args;
    Bytes after;
  };
  for (const Run& run : {Run{{"--names", "AAAAAA", "start"}, kDefaults},
                         Run{{"--names", "AAAAAA", "save", "Van"}, kDefaultsVan}}) {
    SCOPED_TRACE(run.args[2]);
    const fs::path trace = root_ / "control" / ("trace." + run.args[2]);
    const Outcome outcome = RunAs(kUser, work_, run.args, TracedWithPaths(trace));
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, "") << "what the user is shown";
    EXPECT_EQ(Describe(target), File("0644", kUser, run.after));
    EXPECT_EQ(FileChangesIn(trace), replace);
  }
  Snapshot work_after = laid;
  if (!layout.other_disk)
    work_after[target.lexically_relative(work_).string()] = File("0644", kUser, kDefaultsVan);
  EXPECT_EQ(Work(), work_after) << "the links as laid, and nothing in the wrong folder";
  if (layout.other_disk) {
    EXPECT_EQ(Take(disk), (Snapshot{{"settings", File("0644", kUser, kDefaultsVan)}}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    AsAnOrdinaryUser, TracedReplaceTest,
    ::testing::Values(ReplaceLayout{"NoLink", false,
                                    [](const fs::path& work, const fs::path&) {
                                      return work / kSettingsFile;
                                    }},
                      // TovyV300.cfg -> conf/link -> "settings", which names conf/settings.
                      ReplaceLayout{"RelativeLinkInASubfolder", false,
                                    [](const fs::path& work, const fs::path&) {
                                      fs::create_directory(work / "conf");
                                      Own(work / "conf", kUser, 0755);
                                      fs::create_symlink("conf/link", work / kSettingsFile);
                                      Own(work / kSettingsFile, kUser, 0);
                                      fs::create_symlink("settings", work / "conf" / "link");
                                      Own(work / "conf" / "link", kUser, 0);
                                      return work / "conf" / "settings";
                                    }},
                      ReplaceLayout{"LinkToAFileOnAnotherDisk", true,
                                    [](const fs::path& work, const fs::path& disk) {
                                      fs::create_symlink(disk / "settings", work / kSettingsFile);
                                      Own(work / kSettingsFile, kUser, 0);
                                      return disk / "settings";
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A team folder its members may rename in, holding the user's own link to a
// file in a subfolder; the user's private folder holds a file of the same name.
class FolderSwapTest : public SettingsSafetyTest {
 protected:
  void SetUp() override {
    SettingsSafetyTest::SetUp();
    if (IsSkipped()) return;
    Own(work_, kUser, 02775);
    Group(work_, kTeam);
    fs::create_directory(work_ / "sub");
    Own(work_ / "sub", kUser, 0755);
    Put(work_ / "sub" / "real.cfg", kOld, kUser, 0644);
    fs::create_symlink("sub/real.cfg", work_ / kSettingsFile);
    Own(work_ / kSettingsFile, kUser, 0);
    Put(root_ / "private" / "real.cfg", {'m', 'i', 'n', 'e'}, kUser, 0644);
  }

  // Another member swaps the subfolder for a link to the user's private one
  // while a save waits before `step`; gives what the save showed.
  std::string SaveWithSwapBefore(const char* step) {
    const fs::path go = root_ / "control" / "go";
    Probe save(kUser, work_, {"--hold", go.string(), "--hold-step", step, "save", "Van"}, InTeam());
    EXPECT_TRUE(WaitFor(go.string() + ".waiting"));
    fs::rename(work_ / "sub", work_ / "sub.moved");
    fs::create_symlink(root_ / "private", work_ / "sub");
    Own(work_ / "sub", kOther, 0);
    WriteBytes(go, {});
    return save.Wait().out;
  }
};

TEST_F(FolderSwapTest, ASwapBeforeTheSaveLooksIsRefused) {
  EXPECT_EQ(SaveWithSwapBefore("OpenFolderOf"), "save: File Create Error\n");
  EXPECT_EQ(ReadBytes(work_ / "sub.moved" / "real.cfg"), kOld);
  EXPECT_EQ(Private(), (Snapshot{{"real.cfg", File("0644", kUser, {'m', 'i', 'n', 'e'})}}));
}

TEST_F(FolderSwapTest, ASwapAfterTheSaveOpenedTheFolderSendsNothingElsewhere) {
  EXPECT_EQ(SaveWithSwapBefore("OpenInPlace"), "");
  EXPECT_EQ(ReadBytes(work_ / "sub.moved" / "real.cfg"), kVan) << "the folder the save opened";
  EXPECT_EQ(Private(), (Snapshot{{"real.cfg", File("0644", kUser, {'m', 'i', 'n', 'e'})}}));
}

// ----------------------------------------------------------------------------
// Signals, limits and leftovers.

TEST_F(SettingsSafetyTest, ASaveAskedToEndAtAnyStepEndsWithTheOldOrNewFileAndNothingElse) {
  const Snapshot old_only = {{kSettingsFile, File("0644", kUser, kOld)}};
  const Snapshot new_only = {{kSettingsFile, File("0644", kUser, kVan)}};
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    int completed_at = -1;
    for (int step = 0; step < 30 && completed_at < 0; ++step) {
      SCOPED_TRACE("signal " + std::to_string(signal) + " before step " + std::to_string(step));
      fs::remove_all(work_);
      fs::create_directory(work_);
      Own(work_, kUser, 0755);
      Put(work_ / kSettingsFile, kOld, kUser, 0644);

      const std::string at = std::to_string(step) + ":" + std::to_string(signal);
      const Outcome outcome = RunAs(kUser, work_, {"--signal-at", at, "save", "Van"});
      if (outcome.signal == 0)
        completed_at = step;
      else
        EXPECT_EQ(outcome.signal, signal) << "the signal still ends the program";
      const Snapshot work = Work();
      EXPECT_TRUE(work == old_only || work == new_only) << testing::PrintToString(work);
    }
    ASSERT_GT(completed_at, 3) << "the save never ran to its end";
  }
}

TEST_F(SettingsSafetyTest, AFirstStartAskedToEndAtAnyStepLeavesNoFileOrTheDefaults) {
  int completed_at = -1;
  for (int step = 0; step < 30 && completed_at < 0; ++step) {
    SCOPED_TRACE("SIGTERM before step " + std::to_string(step));
    fs::remove_all(work_);
    fs::create_directory(work_);
    Own(work_, kUser, 0755);
    const Outcome outcome =
        RunAs(kUser, work_, {"--signal-at", std::to_string(step) + ":15", "start"});
    if (outcome.signal == 0) completed_at = step;
    const Snapshot work = Work();
    EXPECT_TRUE((work.empty() || work == Snapshot{{kSettingsFile, File("0644", kUser, kDefaults)}}))
        << testing::PrintToString(work);
  }
  ASSERT_GT(completed_at, 3) << "the first start never ran to its end";
}

TEST_F(SettingsSafetyTest, NoRoomUnderTheUsersFileSizeLimitIsAWriteErrorThatLeavesNothing) {
  const Outcome first = RunAs(kUser, work_, {"start"}, WithoutFileRoom());
  EXPECT_EQ(first.signal, 0) << "not ended by SIGXFSZ";
  EXPECT_EQ(first.out, "start: File Write Error\n");
  EXPECT_EQ(Work(), Snapshot{});

  Put(work_ / kSettingsFile, kOld, kUser, 0644);
  const Outcome save = RunAs(kUser, work_, {"save", "Van"}, WithoutFileRoom());
  EXPECT_EQ(save.signal, 0);
  EXPECT_EQ(save.out, "save: File Write Error\n");
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0644", kUser, kOld)}}));
}

TEST_F(SettingsSafetyTest, AStartRemovesOnlyNewFilesCertainlyLeftByAnEarlierSave) {
  Put(work_ / kSettingsFile, kOld, kUser, 0644);
  const timespec two_hours_ago[2] = {{std::time(nullptr) - 7200, 0},
                                     {std::time(nullptr) - 7200, 0}};
  const auto leftover = [&](const char* part, const Bytes& bytes, const char* owner) {
    const fs::path path = work_ / (std::string(kSettingsFile) + "." + part + ".tmp");
    Put(path, bytes, owner, 0644);
    ::utimensat(AT_FDCWD, path.c_str(), two_hours_ago, AT_SYMLINK_NOFOLLOW);
    return path.filename().string();
  };
  leftover("AAAAAA", kVan, kUser);  // removed
  leftover("BBBBBB", {}, kUser);    // removed
  const std::string others = leftover("CCCCCC", kVan, kOther);
  const std::string odd_size = leftover("DDDDDD", {1, 2, 3}, kUser);
  const std::string fresh = std::string(kSettingsFile) + ".EEEEEE.tmp";
  Put(work_ / fresh, kVan, kUser, 0644);

  EXPECT_EQ(RunAs(kUser, work_, {"start"}).out, "");
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0644", kUser, kOld)},
                              {others, File("0644", kOther, kVan)},
                              {odd_size, File("0644", kUser, {1, 2, 3})},
                              {fresh, File("0644", kUser, kVan)}}));
}

TEST_F(SettingsSafetyTest, ANewFileAnAppendOnlyFolderKeepsIsNamed) {
  Put(work_ / kSettingsFile, kOld, kUser, 0644);
  if (Shell("chattr +a " + work_.string()) != 0) GTEST_SKIP() << "no chattr +a here";
  append_only_ = true;
  const Outcome save = RunAs(kUser, work_, {"--names", "AAAAAA", "save", "Van"});
  EXPECT_EQ(save.out, "save: File Write Error\nsave: Could not remove TovyV300.cfg.AAAAAA.tmp\n");
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0644", kUser, kOld)},
                              {"TovyV300.cfg.AAAAAA.tmp", File("0644", kUser, kVan)}}));
}

// ----------------------------------------------------------------------------
// A save written in place that fails half-way: another member's file in a
// team folder is written in place, and a failure after the first write
// leaves its old bytes, at its old length.

struct InPlaceFailure {
  const char* name;
  Bytes old;
  ProbeStart start;  // how the save is made to fail
  std::string shown;
  std::map<std::string, Bytes> left_beside;  // new files left, each the user's, 0600
};
void PrintTo(const InPlaceFailure& c, std::ostream* os) {
  *os << c.name;
}

ProbeStart InTeamWith(rlim_t file_size_limit, const std::string& inject) {
  ProbeStart start = InTeam();
  start.file_size_limit = file_size_limit;
  start.inject = inject;
  return start;
}

// kOld followed by 120 bytes of a longer file's tail.
Bytes Longer(const Bytes& record) {
  Bytes bytes = record;
  for (int i = 0; i < 120; ++i) bytes.push_back(static_cast<std::uint8_t>(0xA0 + i % 16));
  return bytes;
}

const std::string kPutBack = "save: File Write Error | TovyV300.cfg\n";
const std::string kHalfWritten = "save: File Write Error | TovyV300.cfg half-written\n";

std::vector<InPlaceFailure> InPlaceFailures() {
  return {
      // The write stops at byte 40: the first 40 bytes were new (the save
      // changes the unit in byte 0 and the name from byte 50).
      {"UnderAFileSizeLimitOf40Bytes", kOld, InTeamWith(40, ""), kPutBack, {}},
      {"WhenTheSyncFails", kOld, InTeamWith(RLIM_INFINITY, "fsync:error=EIO:when=1"), kPutBack, {}},
      {"AShorterFileWhenTheSyncFails",
       Bytes(kOld.begin(), kOld.begin() + 38),
       InTeamWith(RLIM_INFINITY, "fsync:error=EIO:when=1"),
       kPutBack,
       {}},
      {"WhenCuttingALongerFileFails",
       Longer(kOld),
       InTeamWith(RLIM_INFINITY, "ftruncate:error=EIO:when=1"),
       kPutBack,
       {}},
      // Putting the old bytes back fails too: they are kept beside it.
      {"WhenPuttingTheOldBytesBackFailsTheyAreKeptBeside",
       kOld,
       InTeamWith(RLIM_INFINITY, "fsync:error=EIO:when=1..2"),
       kHalfWritten + "save: Old settings kept in | TovyV300.cfg.AAAAAA.old\n",
       {{"TovyV300.cfg.AAAAAA.old", kOld}}},
      {"WhenNothingCanBeSyncedTheUserIsTold",
       kOld,
       InTeamWith(RLIM_INFINITY, "fsync:error=EIO"),
       kHalfWritten + "save: Old settings could not be kept. | Check them in Setup and Save.\n",
       {}},
  };
}

class InPlaceFailureTest : public SettingsSafetyTest,
                           public ::testing::WithParamInterface<InPlaceFailure> {};

TEST_P(InPlaceFailureTest, LeavesTheOldBytesAtTheOldLengthAndSaysSo) {
  const InPlaceFailure& c = GetParam();
  Own(work_, kOther, 02775);
  Group(work_, kTeam);
  Put(work_ / kSettingsFile, c.old, kOther, 0664);
  Group(work_ / kSettingsFile, kTeam);
  const std::string access = AccessOf(work_ / kSettingsFile);
  const ino_t inode = InodeOf(work_ / kSettingsFile);

  const Outcome save = RunAs(
      kUser, work_, {"--names", "AAAAAA", "--unit", "1", "--lines", "2", "save", "Van"}, c.start);
  EXPECT_EQ(save.signal, 0);
  EXPECT_EQ(save.out, c.shown);
  EXPECT_EQ(ReadBytes(work_ / kSettingsFile), c.old) << "bytes and length";
  EXPECT_EQ(InodeOf(work_ / kSettingsFile), inode);
  EXPECT_EQ(AccessOf(work_ / kSettingsFile), access);
  Snapshot expected = {{kSettingsFile, File("0664", kOther, c.old)}};
  for (const auto& [name, bytes] : c.left_beside) expected[name] = File("0600", kUser, bytes);
  EXPECT_EQ(Work(), expected);
}

INSTANTIATE_TEST_SUITE_P(AnotherMembersFile, InPlaceFailureTest,
                         ::testing::ValuesIn(InPlaceFailures()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSafetyTest, AFileTooLargeToKeepInMemoryIsNotWrittenInPlace) {
  Own(work_, kOther, 02775);
  Group(work_, kTeam);
  Bytes large = kOld;
  large.resize(70'000, 0x5A);
  Put(work_ / kSettingsFile, large, kOther, 0664);
  Group(work_ / kSettingsFile, kTeam);

  EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}, InTeam()).out, "save: File Create Error\n");
  EXPECT_EQ(ReadBytes(work_ / kSettingsFile), large);
  EXPECT_EQ(Work().size(), 1u);
}

TEST_F(SettingsSafetyTest, A64KiBFileIsWrittenInPlaceAndOneByteMoreIsRefused) {
  Own(work_, kOther, 02775);
  Group(work_, kTeam);
  for (const std::size_t size : {std::size_t{65'536}, std::size_t{65'537}}) {
    SCOPED_TRACE(size);
    Bytes large = kOld;
    large.resize(size, 0x5A);
    Put(work_ / kSettingsFile, large, kOther, 0664);
    Group(work_ / kSettingsFile, kTeam);
    const ino_t inode = InodeOf(work_ / kSettingsFile);
    const bool fits = size == 65'536;
    EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}, InTeam()).out,
              fits ? "" : "save: File Create Error\n");
    EXPECT_EQ(ReadBytes(work_ / kSettingsFile), fits ? kVan : large)
        << "80 new bytes, or as it was";
    EXPECT_EQ(InodeOf(work_ / kSettingsFile), inode);
    EXPECT_EQ(Work().size(), 1u);
  }
}

// A folder of root's the user may not write: no new file can be made beside
// the user's own file, so it is written in place, as another user's would be.
TEST_F(SettingsSafetyTest, TheUsersOwnFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  Own(work_, "root", 0755);
  Put(work_ / kSettingsFile, kOld, kUser, 0644);
  const ino_t inode = InodeOf(work_ / kSettingsFile);
  EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}).out, "");
  EXPECT_EQ(InodeOf(work_ / kSettingsFile), inode);
  EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0644", kUser, kVan)}}));
}

// A folder of the user's own that the user may pass through and write but
// not list: the first start makes the file, a save replaces it, silently,
// and nothing is left beside it.
TEST_F(SettingsSafetyTest, AFolderTheUserMayNotListStillTakesTheFileAndItsSaves) {
  Own(work_, kUser, 0300);
  EXPECT_EQ(RunAs(kUser, work_, {"start"}).out, "");
  EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}).out, "");
  EXPECT_EQ(ReadBytes(work_ / kSettingsFile), kDefaultsVan);
  Snapshot names = Work();
  for (auto& entry : names) entry.second.clear();
  EXPECT_EQ(names, (Snapshot{{kSettingsFile, ""}})) << "nothing left beside it";
}

// A member renames the user's private notes, which have a second name in the
// user's home, over another member's shared settings file while the user
// saves into it: the save goes on in the file it examined, and the notes
// keep every byte.
TEST_F(SettingsSafetyTest, NotesRenamedOverASharedFileMidSaveAreNeverWritten) {
  for (const char* step : {"ExamineOpen", "Duplicate", "Write", "Flush"}) {
    SCOPED_TRACE(step);
    fs::remove_all(work_);
    fs::create_directory(work_);
    Own(work_, kOther, 02775);
    Group(work_, kTeam);
    Put(work_ / kSettingsFile, kOld, kOther, 0664);
    Group(work_ / kSettingsFile, kTeam);
    const Bytes notes(136, 'n');
    Put(root_ / "private" / "notes", notes, kUser, 0600);
    fs::remove(work_ / "notes");
    fs::create_hard_link(root_ / "private" / "notes", work_ / "notes");

    const fs::path go = root_ / "control" / ("go." + std::string(step));
    Probe save(kUser, work_, {"--hold", go.string(), "--hold-step", step, "save", "Van"}, InTeam());
    ASSERT_TRUE(WaitFor(go.string() + ".waiting"));
    fs::rename(work_ / "notes", work_ / kSettingsFile);
    WriteBytes(go, {});
    EXPECT_EQ(save.Wait().out, "");
    EXPECT_EQ(Private(), (Snapshot{{"notes", File("0600", kUser, notes, 2)}}));
    EXPECT_EQ(Work(), (Snapshot{{kSettingsFile, File("0600", kUser, notes, 2)}}));
    fs::remove(root_ / "private" / "notes");
  }
}

// A signal that ends the program during a failed in-place save comes before
// the message naming the kept old settings: the next start names them.
TEST_F(SettingsSafetyTest, OldSettingsKeptWhenASignalEndedTheSaveAreNamedAtTheNextStart) {
  Own(work_, kOther, 02775);
  Group(work_, kTeam);
  Put(work_ / kSettingsFile, kOld, kOther, 0664);
  Group(work_ / kSettingsFile, kTeam);
  // Step 3 of the save is inside the replace, where the signal waits.
  const Outcome save = RunAs(kUser, work_,
                             {"--names", "AAAAAA", "--signal-at", "3:" + std::to_string(SIGTERM),
                              "--lines", "2", "save", "Van"},
                             InTeamWith(RLIM_INFINITY, "fsync:error=EIO:when=1..2"));
  EXPECT_EQ(save.signal, SIGTERM);
  EXPECT_EQ(save.out, "") << "ended before any message";
  EXPECT_EQ(ReadBytes(work_ / "TovyV300.cfg.AAAAAA.old"), kOld);
  EXPECT_EQ(RunAs(kUser, work_, {"--lines", "2", "start"}, InTeam()).out,
            "start: Old settings kept in | TovyV300.cfg.AAAAAA.old\n");
}

// ----------------------------------------------------------------------------
// What the user's own file has beyond its bytes stays: a save replaces it by
// a new file only when that file can have all of it, and writes it in place
// otherwise.

TEST_F(SettingsSafetyTest, AGroupTheUserIsNotInStaysTheFilesGroup) {
  Put(work_ / kSettingsFile, kOld, kUser, 0660);
  Group(work_ / kSettingsFile, kTeam);
  const std::string access = AccessOf(work_ / kSettingsFile);
  ASSERT_NE(access.find("# group: " + std::string(kTeam)), std::string::npos) << access;

  EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}).out, "");  // not in the team
  EXPECT_EQ(AccessOf(work_ / kSettingsFile), access) << "owner, group, mode and access list";
  EXPECT_EQ(ReadBytes(work_ / kSettingsFile), kVan);
}

struct AttributeCase {
  const char* name;
  const char* user;  // who saves
  std::vector<std::string> attributes;
};
void PrintTo(const AttributeCase& c, std::ostream* os) {
  *os << c.name;
}

class AttributeTest : public SettingsSafetyTest,
                      public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeTest, EveryAttributeStaysWithTheSavedFile) {
  const AttributeCase& c = GetParam();
  Own(work_, c.user, 0755);
  Put(work_ / kSettingsFile, kOld, c.user, 0644);
  for (const std::string& attribute : c.attributes) {
    const std::string value = "value of " + attribute;
    ASSERT_EQ(::lsetxattr((work_ / kSettingsFile).c_str(), attribute.c_str(), value.data(),
                          value.size(), 0),
              0)
        << attribute << ": " << std::strerror(errno);
  }
  const auto attributes = AttributesOf(work_ / kSettingsFile);
  ASSERT_EQ(attributes.size(), c.attributes.size());

  EXPECT_EQ(RunAs(c.user, work_, {"save", "Van"}).out, "");
  EXPECT_EQ(AttributesOf(work_ / kSettingsFile), attributes);
  EXPECT_EQ(ReadBytes(work_ / kSettingsFile), kVan);
  EXPECT_EQ(Work().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    UserAndRoot, AttributeTest,
    ::testing::Values(
        // An ordinary user may read but not set security.*: the file is written in place.
        AttributeCase{"SecurityAttributeOfAnOrdinaryUsersFile", kUser, {"security.tovy"}},
        // Root may set them on a new file (an ordinary user never sees trusted.*).
        AttributeCase{"TrustedAndSecurityAttributesOfRootsFile",
                      "root",
                      {"trusted.tovy", "security.tovy", "user.tovy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The set-user-ID and set-group-ID bits of a file the save replaces stay,
// though a change of group takes them away (root's too) and so does an
// ordinary user's write: the new file gets them once written, and until then
// no one else may open it, so no one else's bytes can be given them.
struct SetIdCase {
  const char* name;
  const char* user;  // who owns the file, in kTeam's group, and saves it
  const char* mode;
  bool access_list;  // another user may read it
};
void PrintTo(const SetIdCase& c, std::ostream* os) {
  *os << c.name;
}

class SetIdTest : public SettingsSafetyTest, public ::testing::WithParamInterface<SetIdCase> {};

TEST_P(SetIdTest, TheFileIsReplacedWithExactlyItsMode) {
  const SetIdCase& c = GetParam();
  const fs::path file = work_ / kSettingsFile;
  Own(work_, c.user, 0755);
  Put(file, kOld, c.user, 0644);
  Group(file, kTeam);  // before the mode: it would take the bits away
  ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(std::stoul(c.mode, nullptr, 8))), 0);
  if (c.access_list) {
    ASSERT_EQ(Shell("setfacl -m u:" + std::string(kOther) + ":r " + file.string()), 0);
  }
  ASSERT_EQ(Describe(file), File(c.mode, c.user, kOld));
  const std::string access = AccessOf(file);
  const ino_t inode = InodeOf(file);

  const auto another_member_reads = [](const fs::path& path) {
    return Shell("setpriv --reuid=" + std::string(kOther) + " --regid=" + kOther +
                 " --groups=" + kTeam + " cat " + path.string()) == 0;
  };
  ASSERT_TRUE(another_member_reads(file));

  const fs::path go = root_ / "control" / "go";
  Probe save(
      c.user, work_,
      {"--names", "AAAAAA", "--hold", go.string(), "--hold-step", "FinishUnique", "save", "Van"},
      InTeam());
  EXPECT_TRUE(WaitFor(go.string() + ".waiting"));
  const fs::path aside = work_ / "TovyV300.cfg.AAAAAA.tmp";
  struct stat written {};
  EXPECT_EQ(::lstat(aside.c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 077, 0u) << "written while its owner's alone";
  EXPECT_FALSE(another_member_reads(aside));
  WriteBytes(go, {});
  EXPECT_EQ(save.Wait().out, "");
  EXPECT_NE(InodeOf(file), inode) << "a new file took the old one's place";
  EXPECT_EQ(Describe(file), File(c.mode, c.user, kVan));
  EXPECT_EQ(AccessOf(file), access) << "owner, group, set-ID flags and access list";
  EXPECT_TRUE(another_member_reads(file));
  EXPECT_EQ(Work().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    UserAndRoot, SetIdTest,
    ::testing::Values(SetIdCase{"RootsSetGroupIdFile", "root", "2754", false},
                      SetIdCase{"RootsSetUserIdFile", "root", "4754", false},
                      SetIdCase{"TheUsersGroupExecutableSetGroupIdFile", kUser, "2774", false},
                      SetIdCase{"TheUsersSetUserIdFile", kUser, "4754", false},
                      SetIdCase{"TheUsersSetGroupIdFileWithAnAccessList", kUser, "2774", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSafetyTest, FortyLongAttributesAndAnAccessListAreAllKept) {
  // A small disk of its own: this one keeps more attributes per file than
  // one disk block holds.
  if (::mount("tovy", work_.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  mounted_ = true;
  Own(work_, kUser, 0755);
  Put(work_ / kSettingsFile, kOld, kUser, 0640);
  ASSERT_EQ(Shell("setfacl -m u:" + std::string(kOther) + ":r " + (work_ / kSettingsFile).string()),
            0);
  std::size_t names_length = 0;
  for (int i = 0; i < 40; ++i) {
    const std::string name =
        "user." + std::string(100, static_cast<char>('a' + i % 26)) + std::to_string(i);
    names_length += name.size() + 1;
    const std::string value = std::to_string(i);
    if (::lsetxattr((work_ / kSettingsFile).c_str(), name.c_str(), value.data(), value.size(), 0) !=
        0) {
      GTEST_SKIP() << "this tmpfs keeps no user.* attributes: " << std::strerror(errno);
    }
  }
  ASSERT_GT(names_length, 4096u);
  const auto attributes = AttributesOf(work_ / kSettingsFile);
  ASSERT_EQ(attributes.size(), 41u) << "40 and the access list";
  const std::string access = AccessOf(work_ / kSettingsFile);

  EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}).out, "");
  EXPECT_EQ(AttributesOf(work_ / kSettingsFile), attributes);
  EXPECT_EQ(AccessOf(work_ / kSettingsFile), access);
  EXPECT_EQ(ReadBytes(work_ / kSettingsFile), kVan);
}

TEST_F(SettingsSafetyTest, AFoldersDefaultAccessListGivesTheSavedFileNoNewEntry) {
  // New files in the folder let the other user read them; this file had
  // that entry taken away.
  ASSERT_EQ(Shell("setfacl -d -m u:" + std::string(kOther) + ":r " + work_.string()), 0);
  Put(work_ / kSettingsFile, kOld, kUser, 0600);
  ASSERT_EQ(Shell("setfacl -b " + (work_ / kSettingsFile).string()), 0);
  const std::string access = AccessOf(work_ / kSettingsFile);
  ASSERT_EQ(access.find("user:" + std::string(kOther)), std::string::npos) << access;
  const auto attributes = AttributesOf(work_ / kSettingsFile);
  const ino_t inode = InodeOf(work_ / kSettingsFile);
  // The old file stays open here (a second name would make it written in
  // place), to be read once the save is over.
  const int old_file = ::open((work_ / kSettingsFile).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(old_file, 0);

  EXPECT_EQ(RunAs(kUser, work_, {"save", "Van"}).out, "");
  // Replaced, not written in place: the entry the new file inherited is
  // taken away, which is no reason to write into the old one.
  EXPECT_NE(InodeOf(work_ / kSettingsFile), inode);
  Bytes old_bytes(200, 0);
  const ssize_t old_size = ::pread(old_file, old_bytes.data(), old_bytes.size(), 0);
  ::close(old_file);
  old_bytes.resize(old_size > 0 ? static_cast<std::size_t>(old_size) : 0);
  EXPECT_EQ(old_bytes, kOld) << "nothing written into the old file";
  EXPECT_EQ(AttributesOf(work_ / kSettingsFile), attributes);
  EXPECT_EQ(AccessOf(work_ / kSettingsFile), access);
  EXPECT_EQ(ReadBytes(work_ / kSettingsFile), kVan);
  EXPECT_NE(Shell("setpriv --reuid=" + std::string(kOther) + " --regid=" + kOther +
                  " --clear-groups cat " + (work_ / kSettingsFile).string()),
            0)
      << "the other user cannot read it";
}

}  // namespace
