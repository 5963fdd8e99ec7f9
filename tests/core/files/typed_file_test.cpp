#include "core/files/typed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "core/text/cp1252.h"
#include "core/text/short_string.h"
#include "support/failing_file_system.h"
#include "support/pass_through_file_system.h"
#include "support/temp_folder.h"

namespace {

using TestingSupport::FailingFileSystem;
using TestingSupport::FileStep;
using TestingSupport::NamesIn;
using TestingSupport::ReadBytes;
using TestingSupport::TempFolder;
using TestingSupport::WriteBytes;

TEST(TypedFileTest, RewriteWriteResetReadRoundTrip) {
  TempFolder folder;
  Runtime::TypedFile f;
  f.Assign("data.bin");
  EXPECT_EQ(f.Rewrite(4).Code(), 0);
  const std::array<char, 8> out = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  int done = -1;
  EXPECT_EQ(f.BlockWrite(out.data(), 2, done).Code(), 0);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(f.Close().Code(), 0);

  EXPECT_EQ(f.Reset(4).Code(), 0);
  std::array<char, 12> in{};
  EXPECT_EQ(f.BlockRead(in.data(), 3, done).Code(), 0) << "a short read is not an error";
  EXPECT_EQ(done, 2) << "a short read is counted";
  EXPECT_EQ(std::string(in.data(), 8), "abcdefgh");
  EXPECT_EQ(f.Close().Code(), 0);
}

TEST(TypedFileTest, APartialRecordIsCopiedButNotCounted) {
  TempFolder folder;
  WriteBytes("short.bin", {1, 2, 3});
  Runtime::TypedFile f;
  f.Assign("short.bin");
  ASSERT_EQ(f.Reset(80).Code(), 0);
  std::array<std::uint8_t, 80> record{};
  int done = -1;
  EXPECT_EQ(f.BlockRead(record.data(), 1, done).Code(), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(record[2], 3);
  EXPECT_EQ(f.Close().Code(), 0);
}

TEST(TypedFileTest, EachStepReturnsItsOwnResultAndNothingCarriesOver) {
  TempFolder folder;
  Runtime::TypedFile f;
  f.Assign("missing.bin");
  const Runtime::FileResult opened = f.Reset(80);
  EXPECT_TRUE(opened.Failed());
  EXPECT_FALSE(opened.Succeeded());
  EXPECT_EQ(opened.Code(), ENOENT);
  EXPECT_EQ(f.Close().Code(), Runtime::kFileNotOpen) << "the close's own code, not the open's";
  // A step that succeeds after two failures reports success.
  EXPECT_EQ(f.Rewrite(80).Code(), 0);
  EXPECT_TRUE(f.Close().Succeeded());
}

TEST(TypedFileTest, EachInjectedStepFailsWithItsCode) {
  for (FileStep step : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Close}) {
    TempFolder folder;
    FailingFileSystem fs(step, 28);
    Runtime::ScopedFileSystem use(fs);
    Runtime::TypedFile f;
    f.Assign("x.bin");
    const int create = f.Rewrite(1).Code();
    int done = 0;
    const int write = f.BlockWrite("z", 1, done).Code();
    const int flush = f.Flush().Code();
    const int close = f.Close().Code();
    EXPECT_EQ(create, step == FileStep::Create ? 28 : 0);
    if (step != FileStep::Create) {
      EXPECT_EQ(write, step == FileStep::Write ? 28 : 0);
      EXPECT_EQ(flush, step == FileStep::Flush ? 28 : 0);
      EXPECT_EQ(close, step == FileStep::Close ? 28 : 0);
    }
  }
}

TEST(TypedFileTest, WritingToAFullDiskFails) {
  Runtime::TypedFile f;
  f.Assign("/dev/full");
  // Reset turns a device away; Rewrite opens what is named.
  ASSERT_EQ(f.Rewrite(80).Code(), 0);
  std::array<char, 80> record{};
  int done = -1;
  EXPECT_EQ(f.BlockWrite(record.data(), 1, done).Code(), ENOSPC);
  EXPECT_EQ(done, 0);
  static_cast<void>(f.Close());
}

// Writes `bytes` through RewriteAside and Commit, stopping at the first
// failing step; gives its code.
int ReplaceWhole(Runtime::TypedFile& f, const std::vector<std::uint8_t>& bytes) {
  int done = 0;
  if (const Runtime::FileResult r = f.RewriteAside(1); r.Failed()) return r.Code();
  if (const Runtime::FileResult r =
          f.BlockWrite(bytes.data(), static_cast<int>(bytes.size()), done);
      r.Failed()) {
    return r.Code();
  }
  if (const Runtime::FileResult r = f.Close(); r.Failed()) return r.Code();
  return f.Commit().Code();
}

TEST(TypedFileTest, RewriteAsideWritesANewFileAndCommitPutsItInPlace) {
  TempFolder folder;
  WriteBytes("old.bin", {1, 2, 3});
  ::chmod("old.bin", 0640);
  Runtime::TypedFile f;
  f.Assign("old.bin");
  ASSERT_EQ(f.RewriteAside(1).Code(), 0);
  const std::vector<std::string> during = NamesIn();
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0], "old.bin");
  EXPECT_EQ(during[1].size(), std::string("old.bin.XXXXXX.tmp").size());
  EXPECT_EQ(during[1].substr(0, 8), "old.bin.");
  EXPECT_EQ(ReadBytes("old.bin"), (std::vector<std::uint8_t>{1, 2, 3})) << "untouched so far";
  int done = 0;
  EXPECT_EQ(f.BlockWrite("\x09\x09", 2, done).Code(), 0);
  EXPECT_EQ(f.Close().Code(), 0);
  EXPECT_EQ(f.Commit().Code(), 0);
  EXPECT_EQ(ReadBytes("old.bin"), (std::vector<std::uint8_t>{9, 9}));
  EXPECT_EQ(NamesIn(), std::vector<std::string>{"old.bin"});
  EXPECT_EQ(std::filesystem::status("old.bin").permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0640))
      << "the new file keeps the old one's permissions";
}

TEST(TypedFileTest, CommitThroughALinkReplacesTheFileItLeadsToAndKeepsTheLink) {
  TempFolder folder;
  std::filesystem::create_directory("elsewhere");
  WriteBytes("elsewhere/data", {1});
  std::filesystem::create_symlink("elsewhere/data", "first");
  std::filesystem::create_symlink("first", "second");  // a chain of two
  Runtime::TypedFile f;
  f.Assign("second");
  EXPECT_EQ(ReplaceWhole(f, {7, 7, 7}), 0);
  EXPECT_EQ(std::filesystem::read_symlink("second"), "first");
  EXPECT_EQ(std::filesystem::read_symlink("first"), "elsewhere/data");
  EXPECT_EQ(ReadBytes("elsewhere/data"), (std::vector<std::uint8_t>{7, 7, 7}));
  EXPECT_EQ(NamesIn("elsewhere"), std::vector<std::string>{"data"});
  EXPECT_EQ(NamesIn(), (std::vector<std::string>{"elsewhere", "first", "second"}));
}

TEST(TypedFileTest, ARelativeLinkInASubfolderGoesOnFromItsOwnFolder) {
  TempFolder folder;
  std::filesystem::create_directory("conf");
  WriteBytes("conf/settings", {1});
  WriteBytes("settings", {5});  // what a link read from the current folder would hit
  std::filesystem::create_symlink("conf/link", "name");
  std::filesystem::create_symlink("settings", "conf/link");
  Runtime::TypedFile f;
  f.Assign("name");
  EXPECT_EQ(ReplaceWhole(f, {7, 7}), 0);
  EXPECT_EQ(ReadBytes("conf/settings"), (std::vector<std::uint8_t>{7, 7}));
  EXPECT_EQ(ReadBytes("settings"), (std::vector<std::uint8_t>{5}));
  EXPECT_EQ(NamesIn("conf"), (std::vector<std::string>{"link", "settings"}));
}

TEST(TypedFileTest, AFolderSwappedForALinkMidReplaceTakesNothingElsewhere) {
  TempFolder folder;
  std::filesystem::create_directory("sub");
  std::filesystem::create_directory("elsewhere");
  WriteBytes("sub/real", {1});
  WriteBytes("elsewhere/real", {2});
  std::filesystem::create_symlink("sub/real", "name");
  Runtime::TypedFile f;
  f.Assign("name");
  ASSERT_EQ(f.RewriteAside(1).Code(), 0);
  // Someone swaps the folder while the new file is written.
  std::filesystem::rename("sub", "sub.moved");
  std::filesystem::create_symlink("elsewhere", "sub");
  int done = 0;
  EXPECT_EQ(f.BlockWrite("\x09", 1, done).Code(), 0);
  EXPECT_EQ(f.Close().Code(), 0);
  EXPECT_EQ(f.Commit().Code(), 0);
  EXPECT_EQ(ReadBytes("sub.moved/real"), (std::vector<std::uint8_t>{9})) << "the folder it opened";
  EXPECT_EQ(ReadBytes("elsewhere/real"), (std::vector<std::uint8_t>{2}));
  EXPECT_EQ(NamesIn("elsewhere"), std::vector<std::string>{"real"});
}

TEST(TypedFileTest, AFileWithOtherNamesIsWrittenInPlaceAndCutToWhatWasWritten) {
  TempFolder folder;
  WriteBytes("data", {1, 2, 3, 4, 5});
  std::filesystem::create_hard_link("data", "other name");
  const auto inode = [](const char* name) {
    struct stat info {};
    ::stat(name, &info);
    return info.st_ino;
  };
  const ino_t before = inode("data");
  Runtime::TypedFile f;
  f.Assign("data");
  ASSERT_EQ(f.RewriteAside(1).Code(), 0);
  EXPECT_EQ(NamesIn(), (std::vector<std::string>{"data", "other name"})) << "no new file";
  int done = 0;
  EXPECT_EQ(f.BlockWrite("\x08\x08", 2, done).Code(), 0);
  EXPECT_EQ(f.Flush().Code(), 0);
  EXPECT_EQ(f.Close().Code(), 0);
  EXPECT_EQ(f.Commit().Code(), 0);
  EXPECT_EQ(inode("data"), before);
  EXPECT_EQ(ReadBytes("other name"), (std::vector<std::uint8_t>{8, 8}));
  EXPECT_EQ(std::filesystem::hard_link_count("data"), 2u);
}

TEST(TypedFileTest, OnlyStaleNewFilesOfThisProgramAreRemoved) {
  TempFolder folder;
  const std::vector<std::uint8_t> record(80, 1);
  struct Leftover {
    const char* name;
    std::size_t size;
    bool old;
    bool removed;
  };
  const Leftover leftovers[] = {
      {"cfg.AAAAAA.tmp", 80, true, true},    // a whole record, two hours old
      {"cfg.BBBBBB.tmp", 0, true, true},     // created, never written
      {"cfg.CCCCCC.tmp", 80, false, false},  // a save may be under way
      {"cfg.DDDDDD.tmp", 5, true, false},    // not what a save writes
      {"cfg.DDDDD.tmp", 80, true, false},    // five letters
      {"cfg.DDDDDDD.tmp", 80, true, false},  // seven
      {"cfg.DD-DDD.tmp", 80, true, false},   // not a letter or digit
      {"cfx.EEEEEE.tmp", 80, true, false},   // beside another name
      {"cfg.FFFFFF.tmx", 80, true, false},
  };
  const timespec two_hours_ago[2] = {{std::time(nullptr) - 7200, 0},
                                     {std::time(nullptr) - 7200, 0}};
  for (const Leftover& l : leftovers) {
    WriteBytes(l.name, std::vector<std::uint8_t>(record.begin(), record.begin() + l.size));
    if (l.old) ::utimensat(AT_FDCWD, l.name, two_hours_ago, 0);
  }
  // One with a second name elsewhere is someone's file.
  WriteBytes("cfg.GGGGGG.tmp", record);
  std::filesystem::create_hard_link("cfg.GGGGGG.tmp", "kept");
  ::utimensat(AT_FDCWD, "cfg.GGGGGG.tmp", two_hours_ago, 0);

  Runtime::TypedFile f;
  f.Assign("cfg");
  f.RemoveStaleAsides(80, 3600);
  std::vector<std::string> expected = {"cfg.GGGGGG.tmp", "kept"};
  for (const Leftover& l : leftovers) {
    if (!l.removed) expected.push_back(l.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn(), expected);
}

TEST(TypedFileTest, RewriteAsideRefusesWhatRewriteCouldNotOpenAndChangesNothing) {
  TempFolder folder;
  std::filesystem::create_directory("folder");
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  std::filesystem::create_symlink("loop", "loop");
  for (const char* name : {"folder", "fifo", "loop"}) {
    SCOPED_TRACE(name);
    Runtime::TypedFile f;
    f.Assign(name);
    EXPECT_NE(ReplaceWhole(f, {1}), 0);
    EXPECT_FALSE(f.IsOpen());
  }
  EXPECT_EQ(NamesIn(), (std::vector<std::string>{"fifo", "folder", "loop"}));
  EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
}

TEST(TypedFileTest, EachFailingStepOfAReplaceLeavesTheOldFileAndNoNewOne) {
  for (FileStep step : {FileStep::OpenFolderOf, FileStep::OpenInPlace, FileStep::ExamineOpen,
                        FileStep::CreateUnique, FileStep::Write, FileStep::FinishUnique,
                        FileStep::Close, FileStep::Replace}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempFolder folder;
    WriteBytes("old.bin", {1, 2, 3});
    FailingFileSystem fs(step, 28);
    Runtime::ScopedFileSystem use(fs);
    Runtime::TypedFile f;
    f.Assign("old.bin");
    EXPECT_EQ(ReplaceWhole(f, {9, 9}), 28);
    const Runtime::DiscardOutcome left = f.Discard();
    EXPECT_EQ(left.unremoved, "");
    EXPECT_FALSE(left.old_bytes_lost);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(fs.open_files(), 0) << "the new file is closed, not only forgotten";
    EXPECT_EQ(ReadBytes("old.bin"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(NamesIn(), std::vector<std::string>{"old.bin"});
  }
}

TEST(TypedFileTest, ADiscardAfterAFailedStepLeavesTheNextStepsResultsClean) {
  struct Case {
    bool write_fails;
    bool close_fails;   // the first close: the test's own, or else Discard's
    bool closed_first;  // or left open, as a save leaves it after a failed write
    bool in_place;      // the file has a second name, so it is written in place
    // The close that ends putting the old bytes back failed: they are not
    // known to be back, and are kept in a new file too.
    bool kept_aside;
  };
  // clang-format off
  const Case cases[] = {
      // write   close   closed  in      kept
      // fails   fails   first   place   aside
      {true,   false,  true,   false,  false},
      {false,  true,   true,   false,  false},
      {true,   false,  true,   true,   false},
      {false,  true,   true,   true,   false},
      {true,   true,   true,   false,  false},
      {true,   true,   true,   true,   false},
      {true,   true,   false,  false,  false},
      {true,   true,   false,  true,   true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "write fails " << c.write_fails << ", close fails " << c.close_fails
                 << ", closed first " << c.closed_first << ", in place " << c.in_place);
    TempFolder folder;
    WriteBytes("old.bin", {1, 2, 3});
    if (c.in_place) std::filesystem::create_hard_link("old.bin", "other name");
    FailingFileSystem fs(c.write_fails ? FileStep::Write : FileStep::None, 28);
    fs.OnlyAtCall(1);
    Runtime::ScopedFileSystem use(fs);
    Runtime::TypedFile f;
    f.Assign("old.bin");
    ASSERT_EQ(f.RewriteAside(1).Code(), 0);
    int done = 0;
    const int wrote = f.BlockWrite("\x09\x09", 2, done).Code();
    EXPECT_EQ(wrote, c.write_fails ? 28 : 0);
    fs.Fail(c.close_fails ? FileStep::Close : FileStep::None);
    if (c.closed_first) {
      EXPECT_EQ(f.Close().Code(), c.close_fails ? 28 : 0);
    }
    const Runtime::DiscardOutcome left = f.Discard();
    // The first close fails: it came, from the test or from Discard.
    if (c.close_fails) {
      EXPECT_GE(fs.calls(FileStep::Close), 1);
    }
    EXPECT_EQ(left.unremoved, "");
    EXPECT_EQ(left.old_bytes_lost, c.kept_aside);
    EXPECT_EQ(left.keepsake.empty(), !c.kept_aside);
    if (c.kept_aside) {
      EXPECT_EQ(ReadBytes(left.keepsake), (std::vector<std::uint8_t>{1, 2, 3}));
    }
    EXPECT_EQ(ReadBytes("old.bin"), (std::vector<std::uint8_t>{1, 2, 3}));

    // Every later step that succeeds says so.
    EXPECT_EQ(f.Reset(1).Code(), 0);
    EXPECT_EQ(f.Close().Code(), 0);
    // As long as the old bytes: a file written in place is cut only by Flush.
    EXPECT_EQ(ReplaceWhole(f, {7, 7, 7}), 0);
    EXPECT_EQ(ReadBytes("old.bin"), (std::vector<std::uint8_t>{7, 7, 7}));
    EXPECT_EQ(fs.open_files(), 0);
  }
}

// ----------------------------------------------------------------------------
// A member of a shared folder renames another file over the name a replace
// is saving, just before one of its steps. The other file is the user's own
// private notes, with a second name at home, or the member's own file open
// to all; whatever the step, it is never written, cut or copied from.

// The real disk, where before the `call`-th call of `step` the file `from`
// is renamed over `to`; the `fail` step, if any, runs and then reports EIO
// once (a close whose write-back failed). It notes the new file's mode at the
// first write, when the save has made it.
class SwapBeforeStep final : public TestingSupport::PassThroughFileSystem {
 public:
  SwapBeforeStep(FileStep step, int call, FileStep fail) : step_(step), call_(call), fail_(fail) {}
  bool swapped = false;
  mode_t new_file_mode = 0;
  std::string new_file_access;

 private:
  int RunStep(FileStep step, const std::function<int()>& operation) override {
    if (step == step_ && ++calls_ == call_) {
      std::filesystem::rename("other", "settings");
      swapped = true;
    }
    if (step == FileStep::Write && new_file_mode == 0) {
      struct stat info {};
      if (::stat("settings.AAAAAA.tmp", &info) == 0) {
        new_file_mode = info.st_mode & 07777;
        new_file_access = AccessListOf("settings.AAAAAA.tmp");
      }
    }
    const int code = operation();
    return code == 0 && step == fail_ && ++failed_ == 1 ? EIO : code;
  }
  static std::string AccessListOf(const char* name) {
    std::array<char, 256> value{};
    const ssize_t n = ::getxattr(name, "system.posix_acl_access", value.data(), value.size());
    return n > 0 ? std::string(value.data(), static_cast<std::size_t>(n)) : "";
  }
  FileStep step_;
  int call_;
  FileStep fail_;
  int calls_ = 0;
  int failed_ = 0;
};

enum class SavePath { InPlace, InPlaceCloseFails, Replace };

struct SwapCase {
  const char* name;
  SavePath path;
  FileStep step;
  int call;
  int result;  // of the save's steps, up to the first that failed
};
void PrintTo(const SwapCase& c, std::ostream* os) {
  *os << c.name;
}

class SwapRaceTest : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SwapRaceTest, TheFileRenamedOverTheNameIsNeverTouched) {
  const SwapCase& c = GetParam();
  TempFolder folder;
  std::filesystem::create_directory("home");
  const std::vector<std::uint8_t> old_settings(80, 0x11);
  const std::vector<std::uint8_t> saved(80, 0x5A);
  WriteBytes("settings", old_settings);
  const bool in_place = c.path != SavePath::Replace;
  // A second name makes even the user's own file one written in place; the
  // settings file stays reachable through it after the swap.
  if (in_place) std::filesystem::create_hard_link("settings", "home/settings");
  ::chmod("settings", 0600);
  const std::vector<std::uint8_t> other_bytes(136, 'n');  // a longer file: a cut would show
  WriteBytes("other", other_bytes);
  std::string other_access;
  if (in_place) {
    ::chmod("other", 0600);
    std::filesystem::create_hard_link("other", "home/notes");
  } else {
    ::chmod("other", 0666);
    if (std::system("setfacl -m u:nobody:rw other 2>/dev/null") == 0) {
      std::array<char, 256> value{};
      const ssize_t n = ::getxattr("other", "system.posix_acl_access", value.data(), value.size());
      if (n > 0) other_access.assign(value.data(), static_cast<std::size_t>(n));
    }
  }
  struct stat other_before {};
  ASSERT_EQ(::stat("other", &other_before), 0);

  Runtime::SetUniqueNameSource([] { return std::string("AAAAAA"); });
  SwapBeforeStep fs(c.step, c.call,
                    c.path == SavePath::InPlaceCloseFails ? FileStep::Close : FileStep::None);
  int result = 0;
  Runtime::DiscardOutcome left;
  {
    Runtime::ScopedFileSystem use(fs);
    Runtime::TypedFile f;
    f.Assign("settings");
    int done = 0;
    result = f.RewriteAside(1).Code();
    if (result == 0) result = f.BlockWrite(saved.data(), 80, done).Code();
    if (result == 0) result = f.Flush().Code();
    if (result == 0) result = f.Close().Code();
    if (result == 0) result = f.Commit().Code();
    if (result != 0) left = f.Discard();
  }
  Runtime::SetUniqueNameSource({});

  ASSERT_TRUE(fs.swapped) << "the step never came";
  EXPECT_EQ(result, c.result);
  EXPECT_FALSE(left.old_bytes_lost);
  EXPECT_EQ(left.keepsake, "");
  // The other file, under the name now, is exactly as it was.
  EXPECT_EQ(ReadBytes("settings"), other_bytes);
  struct stat other_after {};
  ASSERT_EQ(::stat("settings", &other_after), 0);
  EXPECT_EQ(other_after.st_ino, other_before.st_ino);
  EXPECT_EQ(other_after.st_mode, other_before.st_mode);
  EXPECT_EQ(other_after.st_nlink, other_before.st_nlink);
  if (in_place) {
    EXPECT_EQ(ReadBytes("home/notes"), other_bytes);
    // The settings file the save examined, reached by its other name.
    EXPECT_EQ(ReadBytes("home/settings"), c.result == 0 ? saved : old_settings);
    EXPECT_EQ(NamesIn(), (std::vector<std::string>{"home", "settings"}));
  } else {
    std::array<char, 256> value{};
    const ssize_t n = ::getxattr("settings", "system.posix_acl_access", value.data(), value.size());
    EXPECT_EQ(n > 0 ? std::string(value.data(), static_cast<std::size_t>(n)) : "", other_access);
    EXPECT_EQ(NamesIn(), (std::vector<std::string>{"home", "settings"})) << "no new file left";
    if (fs.new_file_mode != 0) {
      EXPECT_EQ(fs.new_file_mode, 0600u) << "the mode of the file examined, not the other's";
      EXPECT_EQ(fs.new_file_access, "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheFirstLook, SwapRaceTest,
    ::testing::Values(
        // Another name of the file is being written in place: the writes go
        // to the file examined, whatever the name now leads to.
        // Before the file's names are counted, it has only its other name
        // left: the user's own file with one name is replaced, which the
        // name, taken over, refuses.
        SwapCase{"InPlaceBeforeExamining", SavePath::InPlace, FileStep::ExamineOpen, 1,
                 Runtime::kNameTakenOver},
        SwapCase{"InPlaceBeforeItsSecondHandle", SavePath::InPlace, FileStep::Duplicate, 1, 0},
        SwapCase{"InPlaceBeforeKeepingTheOldBytes", SavePath::InPlace, FileStep::Read, 1, 0},
        SwapCase{"InPlaceBeforeTheWrite", SavePath::InPlace, FileStep::Write, 1, 0},
        SwapCase{"InPlaceBeforeTheCut", SavePath::InPlace, FileStep::Truncate, 1, 0},
        SwapCase{"InPlaceBeforeTheSync", SavePath::InPlace, FileStep::Flush, 1, 0},
        SwapCase{"InPlaceBeforeTheClose", SavePath::InPlace, FileStep::Close, 1, 0},
        // The close fails: the old bytes go back into the file examined.
        SwapCase{"PutBackBeforeItReopens", SavePath::InPlaceCloseFails, FileStep::Duplicate, 2,
                 EIO},
        SwapCase{"PutBackBeforeItReads", SavePath::InPlaceCloseFails, FileStep::Read, 2, EIO},
        SwapCase{"PutBackBeforeItWrites", SavePath::InPlaceCloseFails, FileStep::Write, 2, EIO},
        // The user's own file is replaced by a new one: the new one takes
        // the examined file's access, and takes no other file's place.
        SwapCase{"ReplaceBeforeExamining", SavePath::Replace, FileStep::ExamineOpen, 1,
                 Runtime::kNameTakenOver},
        SwapCase{"ReplaceBeforeTheNewFile", SavePath::Replace, FileStep::CreateUnique, 1,
                 Runtime::kNameTakenOver},
        SwapCase{"ReplaceBeforeTheWrite", SavePath::Replace, FileStep::Write, 1,
                 Runtime::kNameTakenOver},
        SwapCase{"ReplaceBeforeFinishing", SavePath::Replace, FileStep::FinishUnique, 1,
                 Runtime::kNameTakenOver},
        SwapCase{"ReplaceBeforeTheClose", SavePath::Replace, FileStep::Close, 1,
                 Runtime::kNameTakenOver},
        SwapCase{"ReplaceBeforeTheRename", SavePath::Replace, FileStep::Replace, 1,
                 Runtime::kNameTakenOver}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypedFileTest, ANameStillFreeIsTakenAndAFileThatCameMeanwhileIsLeft) {
  TempFolder folder;
  Runtime::TypedFile f;
  f.Assign("new.bin");
  ASSERT_EQ(f.RewriteAside(1).Code(), 0);
  WriteBytes("new.bin", {4, 4});  // someone else's, made after the save looked
  int done = 0;
  EXPECT_EQ(f.BlockWrite("\x09", 1, done).Code(), 0);
  EXPECT_EQ(f.Close().Code(), 0);
  EXPECT_EQ(f.Commit().Code(), Runtime::kNameTakenOver);
  f.Discard();
  EXPECT_EQ(ReadBytes("new.bin"), (std::vector<std::uint8_t>{4, 4}));
  EXPECT_EQ(NamesIn(), std::vector<std::string>{"new.bin"});
}

TEST(TypedFileTest, CommitRefusesAnOpenFileAndOneNeverStarted) {
  TempFolder folder;
  Runtime::TypedFile f;
  f.Assign("x.bin");
  EXPECT_EQ(f.Commit().Code(), Runtime::kFileNotOpen);
  ASSERT_EQ(f.RewriteAside(1).Code(), 0);
  EXPECT_EQ(f.Commit().Code(), Runtime::kFileStillOpen);
  EXPECT_FALSE(std::filesystem::exists("x.bin"));
  f.Discard();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(NamesIn(), std::vector<std::string>{});
}

TEST(ShortStringTest, CutsAt255CharactersNotBytes) {
  EXPECT_EQ(Runtime::ShortString(std::string(300, 'x')).Length(), 255u);
  std::string pounds;
  for (int i = 0; i < 300; ++i) pounds += "£";
  const Runtime::ShortString s(pounds);
  EXPECT_EQ(s.Length(), 255u);
  EXPECT_EQ(s.str().size(), 510u);
  Runtime::ShortString joined(std::string(254, 'a'));
  joined += "bcd";
  EXPECT_EQ(joined.str(), std::string(254, 'a') + "b");
}

TEST(Cp1252Test, RoundTripsEveryDefinedByteAndMarksTheRest) {
  std::string all, back;
  for (int b = 1; b < 256; ++b) {
    all += static_cast<char>(b);
    // The five bytes the page leaves undefined come back as "?".
    const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    back += undefined ? '?' : static_cast<char>(b);
  }
  EXPECT_EQ(Runtime::Utf8ToCp1252(Runtime::Cp1252ToUtf8(all)), back);
  EXPECT_EQ(Runtime::Cp1252ToUtf8("\xA3"
                                  "5 \x80"),
            "£5 €");
  EXPECT_EQ(Runtime::Utf8ToCp1252("ł€\xFF"), "?\x80?");
}

}  // namespace
