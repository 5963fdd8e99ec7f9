#include "core/files/typed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <vector>

#include "core/text/cp1252.h"
#include "core/text/short_string.h"
#include "support/failing_file_system.h"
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
  for (FileStep step :
       {FileStep::OpenFolderOf, FileStep::CheckWritable, FileStep::CreateUnique, FileStep::Write,
        FileStep::FinishUnique, FileStep::Close, FileStep::Replace}) {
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
