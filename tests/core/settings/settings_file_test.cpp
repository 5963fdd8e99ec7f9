/*
 * Tests how the settings store creates, reads and saves TovyV300.cfg, and which messages the user
 * gets when a step fails. Most tests prepare a file, link or faulty file system, run the store
 * through the fixture's Read or Write, and then compare three things: the bytes on disk, the
 * record in memory and the recorded messages. Read and Write hand the store's outcome to
 * ShowFileOutcome, so one call yields both the result and its messages. Faults come from a
 * replacement file system that must be in scope before the store is called. Two tests at the end
 * of their groups stand apart from the fixture and check message wording and name conversion
 * directly.
 */
#include "core/settings/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/settings_messages.h"
#include "support/failing_file_system.h"
#include "support/memory_file_system.h"
#include "support/message_recorder.h"
#include "support/settings_bytes.h"
#include "support/temp_folder.h"

namespace {

using TestingSupport::FailingFileSystem;
using TestingSupport::FileStep;
using TestingSupport::kSettingsFile;
using TestingSupport::MessageRecorder;
using TestingSupport::ReadBytes;
using TestingSupport::ShownMessage;
using TestingSupport::TempFolder;
using TestingSupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// The whole 80-byte image expected after a first start, written as literal bytes. Comparing with
// literals catches a mistake made alike in encoding and decoding, which a round trip would hide.
const Bytes kDefaultFile = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81, 0x00, 0x00, 0x00, 0x00, 0x40, 0x86, 0x00,
    0x00, 0x00, 0x00, 0x5C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x85, 0x00, 0x00, 0x00, 0x00, 0x20,
    0x86, 0x00, 0x00, 0x00, 0x00, 0x20, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x82, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x0B, 0x4D, 0x61, 0x7A, 0x64, 0x61, 0x20, 0x42, 0x6F, 0x6E, 0x67, 0x6F, 0x00, 0x0B,
    0x55, 0x4B, 0x20, 0x53, 0x74, 0x65, 0x72, 0x6C, 0x69, 0x6E, 0x67, 0x00, 0x00, 0x00, 0x00, 0x00};

// A record unlike the defaults: kilometres, US gallons, two tanks, "£" currency.
Bytes CustomFile() {
  // The layout adds up to 80 bytes: selectors at 0 to 7, seven six-byte reals at 8 to 49, the
  // vehicle name at 50 to 62, the currency name at 63 to 75 and four reserved bytes at 76 to 79.
  // The tests below index by these offsets. A real holds its exponent byte first and its top
  // mantissa byte last; a name is a length byte followed by a fixed field of twelve, padded here
  // with zeros.
  return {
      0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,  // kilometres, fuel 1 per litre, US gallons
      0x81, 0x00, 0x00, 0x00, 0x00, 0x20,              // PumpPrice 1.25 = 1.01b x 2^0
      0x86, 0x00, 0x00, 0x00, 0x00, 0x70,              // TankSize1 60 = 1.111b x 2^5
      0x86, 0x00, 0x00, 0x00, 0x00, 0x36,              // TankSize2 45.5 = 1.011011b x 2^5
      0x84, 0x00, 0x00, 0x00, 0x00, 0x70,              // MinMpg 15 = 1.111b x 2^3
      0x86, 0x00, 0x00, 0x00, 0x00, 0x0C,              // MaxMpg 35 = 1.00011b x 2^5
      0x80, 0x00, 0x00, 0x00, 0x00, 0x40,              // MinCost 0.75 = 1.1b x 2^-1
      0x81, 0x33, 0x33, 0x33, 0x33, 0x73,              // MaxCost 1.9: 1.1110011001100...b
      0x08, 'C',  'a',  'f',  0xE9, ' ',  'V',  'a',  'n', 0x00, 0x00, 0x00, 0x00,  // "Café Van"
      0x0A, 0xA3, ' ',  'S',  't',  'e',  'r',  'l',  'i', 'n',  'g',  0x00, 0x00,  // "£ Sterling"
      0x01, 0x02, 0x03, 0x04,                                                       // reserved
  };
}

// A start in an empty folder of its own: the store reads through the
// recorder's messages.
class ReadSettingsTest : public ::testing::Test {
 protected:
  // Compares the record as its file bytes, so name padding and reserved bytes are checked along
  // with the fields that have a readable value.
  Bytes ConfigBytes() const { return TestingSupport::BytesOf(store_.Record()); }
  // The store's work, shown as the program shows it.
  Settings::FileOutcome Read() { return Shown(store_.Read()); }
  Settings::FileOutcome Write() { return Shown(store_.Write()); }
  // Returns the outcome by value because the argument is often a temporary that ends with the
  // caller's expression.
  Settings::FileOutcome Shown(const Settings::FileOutcome& outcome) {
    Settings::ShowFileOutcome(outcome, recorder_.messages);
    return outcome;
  }

  // Members are built in this order and destroyed in reverse, so the folder exists before the
  // store is built and outlives it.
  TempFolder folder_;
  MessageRecorder recorder_;
  Settings::SettingsStore store_;
};

TEST_F(ReadSettingsTest, FirstStartCreatesTheDefaultFileSilently) {
  const Settings::FileOutcome read = Read();
  EXPECT_TRUE(read.Succeeded());
  EXPECT_EQ(read.error, 0);
  // Disk and memory are checked separately: a start could write the defaults and still leave the
  // record empty, or the reverse.
  EXPECT_EQ(ReadBytes(kSettingsFile), kDefaultFile);
  EXPECT_EQ(ConfigBytes(), kDefaultFile);
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_EQ(store_.Record().VehicleName.Text(), "Mazda Bongo");
  // Bytes 14 to 19 of the default image hold this value: exponent 0x86 gives 2^5 and top byte 0x5C
  // gives 1.10111b, so 1.71875 x 32 = 55.
  EXPECT_EQ(static_cast<long double>(store_.Record().TankSize1), 55.0L);
}

TEST_F(ReadSettingsTest, FirstStartGivesTheNewFileTheModeTheUmaskLeaves) {
  // 0666 less the umask, by hand: under 077 no one else may read the file.
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  for (const Case c : {Case{077, 0600}, Case{002, 0664}, Case{022, 0644}}) {
    SCOPED_TRACE("umask " + std::to_string(c.umask));
    // Without this the second pass would find the file of the first and read it, and no new mode
    // would be set.
    std::filesystem::remove(kSettingsFile);
    // The umask belongs to the whole process. It is put back straight after the read, before any
    // assertion can leave the test early and pass the changed mask on to later tests.
    const mode_t previous = ::umask(c.umask);
    const Settings::FileOutcome read = Read();
    ::umask(previous);
    EXPECT_TRUE(read.Succeeded());
    struct stat info {};
    ASSERT_EQ(::stat(kSettingsFile.c_str(), &info), 0);
    // The mask keeps the permission bits together with set-user, set-group and sticky bits, and
    // drops the file type that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(ReadBytes(kSettingsFile), kDefaultFile);
  }
}

TEST_F(ReadSettingsTest, AValidFileIsReadAndLeftUnchanged) {
  const Bytes custom = CustomFile();
  WriteBytes(kSettingsFile, custom);
  EXPECT_TRUE(Read().Succeeded());
  EXPECT_EQ(ConfigBytes(), custom);
  EXPECT_EQ(ReadBytes(kSettingsFile), custom);
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_EQ(store_.Record().CurrencyName.Text(), "£ Sterling");
  EXPECT_EQ(store_.Record().VehicleName.Text(), "Café Van");
  EXPECT_EQ(static_cast<long double>(store_.Record().TankSize2), 45.5L);
}

// The file size is not checked against 80: a short file fills only the first bytes, and a long one
// is read up to byte 80. Neither gives a message or gets rewritten. An empty file counts as
// existing too, so it yields no defaults.
TEST_F(ReadSettingsTest, ShortAndLongFilesFillTheStartOfTheRecord) {
  struct Case {
    std::size_t file_size;
    std::size_t bytes_taken;
  };
  const Bytes custom = CustomFile();
  for (const Case c : {Case{0, 0}, Case{38, 38}, Case{79, 79}, Case{120, 80}}) {
    SCOPED_TRACE(c.file_size);
    // The store is shared by the four passes. Clearing the record makes bytes beyond a short file
    // come out as zero rather than as the values of the previous pass.
    store_.Record() = {};
    Bytes file(custom);
    // Shrinks the copy or pads it with 0xEE, a value that would stand out if bytes past the 80th
    // reached the record. At size 120 there are 40 such bytes.
    file.resize(c.file_size, 0xEE);
    WriteBytes(kSettingsFile, file);

    Read();

    Bytes expected(80, 0);
    std::copy_n(file.begin(), c.bytes_taken, expected.begin());
    EXPECT_EQ(ConfigBytes(), expected);
    EXPECT_EQ(ReadBytes(kSettingsFile), file);
    EXPECT_TRUE(recorder_.shown.empty());
  }
}

// The cut at 38 falls on a field boundary: 8 selector bytes plus five reals of 6 bytes. MaxMpg, at
// 32 to 37, is the last value read, and MinCost, starting at 38, keeps the zero of a fresh record.
TEST_F(ReadSettingsTest, AThirtyEightByteFileGivesSelectorsAndFiveReals) {
  const Bytes custom = CustomFile();
  WriteBytes(kSettingsFile, Bytes(custom.begin(), custom.begin() + 38));
  Read();
  EXPECT_EQ(store_.Record().GallonKind, 1);
  EXPECT_EQ(static_cast<long double>(store_.Record().MaxMpg), 35.0L);
  EXPECT_EQ(static_cast<long double>(store_.Record().MinCost), 0.0L);
  EXPECT_EQ(static_cast<long double>(store_.Record().MaxCost), 0.0L);
  EXPECT_EQ(store_.Record().VehicleName.Text(), "");
}

TEST_F(ReadSettingsTest, ALengthByteAboveTwelveReadsTwelveCharactersAtMost) {
  Bytes file = kDefaultFile;
  file[50] = 200;  // VehicleName's length byte
  // Fills bytes 51 to 62, the whole twelve-character field, with A to L. Byte 63 is the currency
  // name's length, so the check on that name shows that the neighbouring field is untouched.
  for (int i = 51; i < 63; ++i) file[i] = 'A' + (i - 51);
  WriteBytes(kSettingsFile, file);
  Read();
  EXPECT_EQ(store_.Record().VehicleName.Text(), "ABCDEFGHIJKL");
  EXPECT_EQ(store_.Record().CurrencyName.Text(), "UK Sterling");
}

// One row of the failure table: the starting state, the step made to fail, and what must be shown
// and kept in memory afterwards.
struct FailureCase {
  const char* name;
  bool file_exists;
  // The low-level step that is made to fail. It is finer than failed_step: a failed flush or
  // replace is reported as a failed write.
  FileStep failing;
  const char* line1;  // the file error shown
  // True when the record must hold the defaults. When false, the record is checked only if no file
  // existed; it must then still be all zero.
  bool defaults_in_memory;
  UserMessages::FileStep failed_step;  // the outcome's: the step whose error was shown
};

// Adds GetParam to the fixture, so each row runs with its own folder, recorder and store.
class ReadSettingsFailureTest : public ReadSettingsTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReadSettingsFailureTest, ShowsOneFileErrorAndGoesOn) {
  const FailureCase& c = GetParam();
  const Bytes custom = CustomFile();
  if (c.file_exists) WriteBytes(kSettingsFile, custom);
  // The user's file is written before the faulty file system is put in place, so the fault can
  // only strike the store's own work. Being declared first, fs also outlives the object that
  // installs it.
  FailingFileSystem fs(c.failing);
  Runtime::ScopedFileSystem use(fs);

  const Settings::FileOutcome read = Read();

  // A fatal assertion, because the next line reads element 0.
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_EQ(recorder_.shown[0], (ShownMessage{" File System.", c.line1, "TovyV300.cfg", false}));
  EXPECT_EQ(recorder_.beeps, std::vector<unsigned>{Runtime::kBeepWarning});
  EXPECT_FALSE(read.Succeeded());
  EXPECT_EQ(read.failed_step, c.failed_step);
  EXPECT_EQ(read.error, EIO) << "the system's code of the failing step";
  if (c.file_exists) {
    EXPECT_EQ(ReadBytes(kSettingsFile), custom) << "the user's file must stay as it was";
  } else {
    EXPECT_EQ(TestingSupport::NamesIn(), std::vector<std::string>{})
        << "a failed first start leaves no settings file, so the next start tries again";
  }
  // Also holds for the rows in which the close itself fails: a handle whose close reports an error
  // still counts as given up.
  EXPECT_EQ(fs.open_files(), 0) << "no handle may stay open";
  if (c.defaults_in_memory) {
    EXPECT_EQ(ConfigBytes(), kDefaultFile);
  } else if (!c.file_exists) {
    EXPECT_EQ(ConfigBytes(), Bytes(80, 0));
  }
}

using Shown = UserMessages::FileStep;
// Where the defaults end up depends on how far the start got. A failed create leaves the record
// zero, while a failure from the write onwards leaves the defaults in memory. A failed open of an
// existing file also gives defaults, but a failed read does not. Row names become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EachStep, ReadSettingsFailureTest,
    ::testing::Values(FailureCase{"OpenOfExistingFile", true, FileStep::OpenExisting,
                                  "File Open Error", true, Shown::Open},
                      FailureCase{"Create", false, FileStep::CreateUnique, "File Create Error",
                                  false, Shown::Create},
                      FailureCase{"WriteOfDefaults", false, FileStep::Write, "File Write Error",
                                  true, Shown::Write},
                      FailureCase{"FlushOfDefaults", false, FileStep::Flush, "File Write Error",
                                  true, Shown::Write},
                      FailureCase{"CloseAfterWrite", false, FileStep::Close, "File Close Error",
                                  true, Shown::Close},
                      FailureCase{"ReplaceWithDefaults", false, FileStep::Replace,
                                  "File Write Error", true, Shown::Write},
                      FailureCase{"Read", true, FileStep::Read, "File Read Error", false,
                                  Shown::Read},
                      FailureCase{"CloseAfterRead", true, FileStep::Close, "File Close Error",
                                  false, Shown::Close}),
    [](const auto& info) { return std::string(info.param.name); });

// The table checks only the message and the file for this case. Here the record is checked: all 80
// bytes arrived before the close failed, so they are kept and not replaced by defaults.
TEST_F(ReadSettingsTest, CloseAfterReadFailingStillUsesTheValuesRead) {
  const Bytes custom = CustomFile();
  WriteBytes(kSettingsFile, custom);
  FailingFileSystem fs(FileStep::Close);
  Runtime::ScopedFileSystem use(fs);
  Read();
  EXPECT_EQ(ConfigBytes(), custom);
}

// Something that exists but cannot be opened as a file must not be taken for a first start, or the
// store would try to create a file in its place.
TEST_F(ReadSettingsTest, AFolderInTheFilesPlaceIsLeftAloneAndDefaultsAreUsed) {
  std::filesystem::create_directory(kSettingsFile);
  Read();
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_EQ(recorder_.shown[0].line1, "File Open Error");
  EXPECT_TRUE(std::filesystem::is_directory(kSettingsFile));
  EXPECT_EQ(ConfigBytes(), kDefaultFile);
}

TEST_F(ReadSettingsTest, AFifoInTheFilesPlaceIsAnOpenErrorAtOnceAndStays) {
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
  // The store has to report an open error without waiting.
  ASSERT_EQ(::mkfifo(kSettingsFile.c_str(), 0644), 0);
  ::alarm(10);  // a start that waits on the FIFO ends the test here
  Read();
  ::alarm(0);
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_EQ(recorder_.shown[0].line1, "File Open Error");
  EXPECT_TRUE(std::filesystem::is_fifo(kSettingsFile));
  // The full listing also shows that no temporary file was left beside the FIFO.
  EXPECT_EQ(TestingSupport::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
  EXPECT_EQ(ConfigBytes(), kDefaultFile) << "the defaults, in memory only";
}

TEST_F(ReadSettingsTest, ALinkedFileIsReadThroughTheLink) {
  std::filesystem::create_directory("real");
  WriteBytes("real/settings", CustomFile());
  std::filesystem::create_symlink("real/settings", kSettingsFile);
  Read();
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_EQ(ConfigBytes(), CustomFile());
}

TEST_F(ReadSettingsTest, ALinkToAMissingFileCreatesThatFileAndStaysALink) {
  std::filesystem::create_directory("real");
  // A symbolic link may be created before its target exists. The store then sees a missing file
  // and treats this as a first start.
  std::filesystem::create_symlink("real/settings", kSettingsFile);
  Read();
  EXPECT_TRUE(recorder_.shown.empty());
  // Replacing the link itself with a regular file would also make the settings readable, so the
  // link's text is checked as well as the target's bytes.
  EXPECT_EQ(std::filesystem::read_symlink(kSettingsFile), "real/settings");
  EXPECT_EQ(ReadBytes("real/settings"), kDefaultFile);
  EXPECT_EQ(TestingSupport::NamesIn("real"), std::vector<std::string>{"settings"});
}

TEST_F(ReadSettingsTest, ARelativeLinkInASubfolderLeadsFromThatFolderAtStartAndSave) {
  // TovyV300.cfg -> conf/link -> "settings": the second link's text names
  // conf/settings, the file beside it, never one in the current folder.
  std::filesystem::create_directory("conf");
  // Link text is resolved from the folder holding the link. This one lies in the current folder,
  // so it leads to conf/link; the next lies in conf, so its "settings" means conf/settings.
  std::filesystem::create_symlink("conf/link", kSettingsFile);
  std::filesystem::create_symlink("settings", "conf/link");

  Read();
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_EQ(ReadBytes("conf/settings"), kDefaultFile) << "the first start creates it there";

  Settings::SettingsBytes custom{};
  const Bytes custom_file = CustomFile();
  std::copy(custom_file.begin(), custom_file.end(), custom.begin());
  // Gives the record values that differ from the defaults just written, so the check on
  // conf/settings proves that the save reached that file.
  store_.Record() = Settings::FromBytes(custom);
  const Settings::FileOutcome saved = Write();

  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_TRUE(saved.Succeeded());
  EXPECT_EQ(ReadBytes("conf/settings"), custom_file);
  // The names are compared in byte order, where the capital T comes before the lower-case c.
  EXPECT_EQ(TestingSupport::NamesIn(), (std::vector<std::string>{"TovyV300.cfg", "conf"}))
      << "no settings file of its own in the current folder";
  EXPECT_EQ(TestingSupport::NamesIn("conf"), (std::vector<std::string>{"link", "settings"}));
  EXPECT_EQ(std::filesystem::read_symlink(kSettingsFile), "conf/link");
  EXPECT_EQ(std::filesystem::read_symlink("conf/link"), "settings");
}

TEST_F(ReadSettingsTest, ControlCharactersInTheNamesShowAsQuestionMarks) {
  Bytes file = kDefaultFile;
  // Vehicle "A", NUL, "B", tab, "C"; the currency's length byte past 12,
  // its field holding DEL and an undefined code-page byte among letters.
  const Bytes vehicle = {5, 'A', 0x00, 'B', 0x09, 'C'};
  // Overwrites the length byte and five characters, bytes 50 to 55. The rest of the default name
  // stays behind them and must not show, since the length is 5.
  std::copy(vehicle.begin(), vehicle.end(), file.begin() + 50);
  const Bytes currency = {40, 'E', 'u', 0x7F, 'r', 0x81, 'o', 0x1F, 'x', 'y', 'z', 0xA3, '!'};
  // Thirteen bytes fill the field at 63 to 75 exactly. The length of 40 is limited to 12, so the
  // text runs to the final exclamation mark. 0x7F, 0x81 and 0x1F become question marks, while 0xA3
  // is a valid character and shows as the pound sign.
  std::copy(currency.begin(), currency.end(), file.begin() + 63);
  WriteBytes(kSettingsFile, file);
  Read();
  EXPECT_EQ(store_.Record().VehicleName.Text(), "A?B?C");
  EXPECT_EQ(store_.Record().CurrencyName.Text(), "Eu?r?o?xyz£!");
  EXPECT_EQ(ReadBytes(kSettingsFile), file) << "reading changes nothing on disk";
}

// Setting the defaults writes only what they define. "Mazda Bongo" has eleven characters, so the
// twelfth byte of the field keeps its old value, as do the reserved bytes. The exact default image
// in the other tests therefore relies on a record that starts as zeros.
TEST_F(ReadSettingsTest, DefaultsKeepTheTwelfthNameByteAndTheReservedBytes) {
  for (auto& b : store_.Record().Reserved) b = 0x5A;
  store_.Record().VehicleName.Chars[11] = 'Z';
  Read();
  EXPECT_EQ(store_.Record().Reserved[0], 0x5A);
  EXPECT_EQ(store_.Record().VehicleName.Chars[11], 'Z');
  // Offset 62 is the name's start at 50, plus 1 for the length byte, plus 11. The leftover byte
  // goes to disk with the rest of the record.
  EXPECT_EQ(ReadBytes(kSettingsFile)[62], 'Z');
}

TEST_F(ReadSettingsTest, AFileThatVanishesBetweenOpenAndReadIsAReadError) {
  TestingSupport::MemoryFileSystem fs;
  fs.files["TovyV300.cfg"] = CustomFile();
  // The open succeeds, so the existing-file path is already chosen when the file disappears. The
  // failure must then count as a read error, with neither a new file nor defaults.
  fs.vanish_after_open = true;
  Runtime::ScopedFileSystem use(fs);
  const Settings::FileOutcome read = Read();
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_EQ(recorder_.shown[0].line1, "File Read Error");
  EXPECT_EQ(ConfigBytes(), Bytes(80, 0)) << "nothing was read";
  EXPECT_EQ(read.failed_step, UserMessages::FileStep::Read);
  EXPECT_EQ(read.error, ESTALE);
}

TEST_F(ReadSettingsTest, AStartRemovesALeftoverNewFileOnlyOnceItIsOverAnHourOld) {
  // A save under way changes its new file within moments; one left for over
  // an hour is the remains of a power cut or a kill.
  WriteBytes(kSettingsFile, CustomFile());
  struct Leftover {
    const char* name;
    int minutes_old;
    bool removed;
  };
  // The ages lie a minute on either side of the one-hour limit, which leaves some slack for the
  // time the test itself takes.
  const Leftover leftovers[] = {{"TovyV300.cfg.AAAAAA.tmp", 10, false},
                                {"TovyV300.cfg.BBBBBB.tmp", 59, false},
                                {"TovyV300.cfg.CCCCCC.tmp", 61, true}};
  std::vector<std::string> expected = {"TovyV300.cfg"};
  for (const Leftover& l : leftovers) {
    // The leftovers hold the defaults and the real file holds the custom record, so reading the
    // wrong one would show in the last check.
    WriteBytes(l.name, kDefaultFile);
    const std::time_t then = std::time(nullptr) - l.minutes_old * 60;
    // The first entry is the access time and the second the modification time; both are set to the
    // same past moment.
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, l.name, times, AT_SYMLINK_NOFOLLOW), 0);
    if (!l.removed) expected.push_back(l.name);
  }
  std::sort(expected.begin(), expected.end());

  EXPECT_TRUE(Read().Succeeded());
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_EQ(TestingSupport::NamesIn(), expected);
  EXPECT_EQ(ConfigBytes(), CustomFile()) << "the settings file itself is read, not a leftover";
}

// Builds outcomes by hand and needs no store or file. The local using declaration hides the
// FileStep of the test support, which names the steps to fail, in favour of the one that outcomes
// take.
TEST(ShowFileOutcomeTest, EachOutcomeIsShownAsItsFileErrorsAndNoticesInOrder) {
  using Runtime::FileStep;
  struct Case {
    const char* name;
    Settings::FileOutcome outcome;
    std::vector<std::string> shown;  // "line 1 / line 2"
  };
  const auto failed = [](FileStep step, int code) {
    Settings::FileOutcome outcome;
    outcome.Failed(step, code);
    return outcome;
  };
  Settings::FileOutcome read_then_close = failed(FileStep::Read, EIO);
  // A second call adds to the first and does not replace it: both errors are shown, in the order
  // in which they were recorded.
  read_then_close.Failed(FileStep::Close, EIO);
  Settings::FileOutcome lost_kept = failed(FileStep::Write, ENOSPC);
  lost_kept.old_bytes_lost = true;
  lost_kept.keepsake = "TovyV300.cfg.k3Xq9Z.old";
  // Copied before the keepsake is cleared, so the two outcomes differ only in whether the old
  // bytes were kept. That decides the second message, while the half-written wording stays.
  Settings::FileOutcome lost_not_kept = lost_kept;
  lost_not_kept.keepsake.clear();
  Settings::FileOutcome unremoved = failed(FileStep::Write, EIO);
  unremoved.unremoved = "TovyV300.cfg.AAAAAA.tmp";
  Settings::FileOutcome found_then_open = failed(FileStep::Open, EACCES);
  // Files found at the start are announced before the file error, even though the error was
  // recorded first here.
  found_then_open.keepsakes_found = {"TovyV300.cfg.AAAAAA.old", "TovyV300.cfg.BBBBBB.old"};
  const Case cases[] = {
      {"success", {}, {}},
      {"one step", failed(FileStep::Create, EACCES), {"File Create Error / TovyV300.cfg"}},
      {"a read, then its close",
       read_then_close,
       {"File Read Error / TovyV300.cfg", "File Close Error / TovyV300.cfg"}},
      {"old bytes lost and kept",
       lost_kept,
       {"File Write Error / TovyV300.cfg half-written",
        "Old settings kept in / TovyV300.cfg.k3Xq9Z.old"}},
      {"old bytes lost, nowhere kept",
       lost_not_kept,
       {"File Write Error / TovyV300.cfg half-written",
        "Old settings could not be kept. / Check them in Setup and Save."}},
      {"a new file left",
       unremoved,
       {"File Write Error / TovyV300.cfg",
        "Could not remove TovyV300.cfg.AAAAAA.tmp / Half-saved settings: delete it."}},
      {"kept files found at start, then a failed open",
       found_then_open,
       {"Old settings kept in / TovyV300.cfg.AAAAAA.old",
        "Old settings kept in / TovyV300.cfg.BBBBBB.old", "File Open Error / TovyV300.cfg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder recorder;
    Settings::ShowFileOutcome(c.outcome, recorder.messages);
    std::vector<std::string> shown;
    // Joins both lines so that a mismatch prints the full message and its position.
    for (const auto& m : recorder.shown) shown.push_back(m.line1 + " / " + m.line2);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(ReadSettingsTest, ASaveIsNotBlamedForAnEarlierFileStepsFailure) {
  WriteBytes(kSettingsFile, kDefaultFile);
  Read();
  // Another file of the program's fails to open just before.
  Runtime::TypedFile other;
  other.Assign("missing.txt");
  // Leaves a real ENOENT behind in another file object. The save that follows must report error 0,
  // so its outcome may depend only on its own steps.
  ASSERT_EQ(other.Reset(1).Code(), ENOENT);
  store_.Record().TankSize1 = Runtime::Real48(60.0L);
  Bytes expected = kDefaultFile;
  // Only one byte changes: 55 and 60 both lie between 32 and 64, so the exponent stays 0x86 and
  // just the top mantissa byte goes from 0x5C to 0x70.
  expected[19] = 0x70;  // TankSize1 60 = 1.111b x 2^5: 86 00 00 00 00 70

  const Settings::FileOutcome saved = Write();

  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_TRUE(saved.Succeeded());
  EXPECT_EQ(saved.error, 0);
  EXPECT_EQ(ReadBytes(kSettingsFile), expected);
  EXPECT_EQ(TestingSupport::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
}

TEST(Name12Test, NamesAreSingleByteWindowsTextCutToTwelve) {
  Settings::Name12 name{};
  // The limit counts characters after conversion, not UTF-8 bytes. The euro sign takes three bytes
  // in UTF-8 but one here, so twelve characters reach the "m" of "more"; cutting the UTF-8 text at
  // twelve bytes would have stopped at "an".
  name.SetText("€uro ł and more text");
  EXPECT_EQ(name.Length, 12);
  EXPECT_EQ(static_cast<unsigned char>(name.Chars[0]), 0x80);
  // The letter ł has no place in the Windows code page, so it is replaced and still takes up one
  // position.
  EXPECT_EQ(name.Chars[5], '?');
  EXPECT_EQ(name.Text(), "€uro ? and m");
}

}  // namespace
