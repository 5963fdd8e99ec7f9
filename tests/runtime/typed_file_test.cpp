/*
 * Exercises a file object that moves fixed-size records, plus a length-limited string and a
 * CP1252/UTF-8 conversion. The file calls do not return their failures; a code waits in
 * rtl::IOResult, which hands it over and clears it, so a test asks right after the step it wants
 * to judge. Faults come from a FailingFileSystem installed for a scope, or from the real system,
 * such as a folder standing where a rename should go.
 */
#include "runtime/typed_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "runtime/cp1252.h"
#include "runtime/short_string.h"
#include "support/failing_file_system.h"
#include "support/temp_folder.h"

namespace {

using testing_support::FailingFileSystem;
using testing_support::FileStep;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

TEST(TypedFileTest, RewriteWriteResetReadRoundTrip) {
  TempFolder folder;
  // The pending code lives outside the file object, so one left by an earlier test would fail the
  // first check below.
  rtl::IOResult();
  rtl::TypedFile f;
  f.Assign("data.bin");
  f.Rewrite(4);
  const std::array<char, 8> out = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  // Starts at a value no transfer reports, so a 0 or 2 afterwards was really set by the call.
  int done = -1;
  f.BlockWrite(out.data(), 2, done);
  EXPECT_EQ(done, 2);
  f.Close();
  EXPECT_EQ(rtl::IOResult(), 0);

  f.Reset(4);
  std::array<char, 12> in{};
  // Three records are asked for but 8 / 4 = 2 exist; the buffer has room for all 12 bytes.
  f.BlockRead(in.data(), 3, done);
  EXPECT_EQ(done, 2) << "a short read is counted, not an error";
  EXPECT_EQ(rtl::IOResult(), 0);
  EXPECT_EQ(std::string(in.data(), 8), "abcdefgh");
  f.Close();
}

TEST(TypedFileTest, APartialRecordIsCopiedButNotCounted) {
  TempFolder folder;
  WriteBytes("short.bin", {1, 2, 3});
  rtl::TypedFile f;
  f.Assign("short.bin");
  f.Reset(80);
  std::array<std::uint8_t, 80> record{};
  int done = -1;
  // The file holds 3 of the record's 80 bytes: no whole record, so the count is 0, yet the bytes
  // reach the buffer. The count alone cannot tell this from an empty file.
  f.BlockRead(record.data(), 1, done);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(rtl::IOResult(), 0);
  EXPECT_EQ(record[2], 3);
  f.Close();
}

TEST(TypedFileTest, ResultCodesArePendingUntilAskedForOnce) {
  TempFolder folder;
  rtl::TypedFile f;
  f.Assign("missing.bin");
  f.Reset(80);
  EXPECT_NE(rtl::IOResult(), 0);
  EXPECT_EQ(rtl::IOResult(), 0);
  // The failed Reset left nothing open, so Close has its own code to report.
  f.Close();
  EXPECT_EQ(rtl::IOResult(), rtl::kFileNotOpen);
}

TEST(TypedFileTest, EachInjectedStepFailsWithItsCode) {
  for (FileStep step : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Close}) {
    TempFolder folder;
    // 28 must come out of IOResult unchanged, and at the failing call itself: a write fault may
    // not wait until Flush or Close.
    FailingFileSystem fs(step, 28);
    rtl::ScopedFileSystem use(fs);
    rtl::IOResult();
    rtl::TypedFile f;
    f.Assign("x.bin");
    f.Rewrite(1);
    int create = rtl::IOResult();
    int done = 0;
    f.BlockWrite("z", 1, done);
    int write = rtl::IOResult();
    f.Flush();
    int flush = rtl::IOResult();
    f.Close();
    int close = rtl::IOResult();
    EXPECT_EQ(create, step == FileStep::Create ? 28 : 0);
    // After a failed create no file is open, so the later calls report codes of their own.
    if (step != FileStep::Create) {
      EXPECT_EQ(write, step == FileStep::Write ? 28 : 0);
      EXPECT_EQ(flush, step == FileStep::Flush ? 28 : 0);
      EXPECT_EQ(close, step == FileStep::Close ? 28 : 0);
    }
  }
}

TEST(TypedFileTest, WritingToAFullDiskFails) {
  rtl::TypedFile f;
  // This device opens normally but refuses writes for lack of space, so the fault comes from a
  // real system call.
  f.Assign("/dev/full");
  f.Reset(80);
  ASSERT_EQ(rtl::IOResult(), 0);
  std::array<char, 80> record{};
  int done = -1;
  f.BlockWrite(record.data(), 1, done);
  EXPECT_NE(rtl::IOResult(), 0);
  EXPECT_EQ(done, 0);
  f.Close();
  rtl::IOResult();
}

TEST(TypedFileTest, RenameReplacesTheTargetInOneStepAndRebinds) {
  TempFolder folder;
  rtl::IOResult();
  WriteBytes("old.bin", {1, 2, 3});
  WriteBytes("new.bin", {9, 9});
  rtl::TypedFile f;
  f.Assign("new.bin");
  f.Rename("old.bin");
  EXPECT_EQ(rtl::IOResult(), 0);
  EXPECT_EQ(f.Name(), "old.bin");
  EXPECT_EQ(ReadBytes("old.bin"), (std::vector<std::uint8_t>{9, 9}));
  EXPECT_FALSE(std::filesystem::exists("new.bin"));
}

TEST(TypedFileTest, AFailingRenameChangesNeitherFileNorTheBinding) {
  TempFolder folder;
  WriteBytes("old.bin", {1, 2, 3});
  WriteBytes("new.bin", {9, 9});
  FailingFileSystem fs(FileStep::Replace, 28);
  rtl::ScopedFileSystem use(fs);
  rtl::TypedFile f;
  f.Assign("new.bin");
  f.Rename("old.bin");
  EXPECT_EQ(rtl::IOResult(), 28);
  EXPECT_EQ(f.Name(), "new.bin");
  EXPECT_EQ(ReadBytes("old.bin"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadBytes("new.bin"), (std::vector<std::uint8_t>{9, 9}));
}

TEST(TypedFileTest, RenameOverAFolderFails) {
  TempFolder folder;
  WriteBytes("new.bin", {9});
  std::filesystem::create_directory("old.bin");
  rtl::TypedFile f;
  f.Assign("new.bin");
  f.Rename("old.bin");
  EXPECT_NE(rtl::IOResult(), 0);
  EXPECT_TRUE(std::filesystem::is_directory("old.bin"));
  EXPECT_TRUE(std::filesystem::exists("new.bin"));
}

TEST(TypedFileTest, EraseRemovesTheFileAndReportsAMissingOne) {
  TempFolder folder;
  rtl::IOResult();
  WriteBytes("x.bin", {1});
  rtl::TypedFile f;
  f.Assign("x.bin");
  f.Erase();
  EXPECT_EQ(rtl::IOResult(), 0);
  EXPECT_FALSE(std::filesystem::exists("x.bin"));
  // The name stays bound after the first Erase, so this one looks for the same file.
  f.Erase();
  EXPECT_EQ(rtl::IOResult(), ENOENT);
}

TEST(TypedFileTest, RenameAndEraseRefuseAnOpenFile) {
  TempFolder folder;
  rtl::IOResult();
  rtl::TypedFile f;
  f.Assign("x.bin");
  f.Rewrite(1);
  ASSERT_EQ(rtl::IOResult(), 0);
  f.Rename("y.bin");
  EXPECT_EQ(rtl::IOResult(), rtl::kFileStillOpen);
  f.Erase();
  EXPECT_EQ(rtl::IOResult(), rtl::kFileStillOpen);
  EXPECT_TRUE(std::filesystem::exists("x.bin"));
  EXPECT_FALSE(std::filesystem::exists("y.bin"));
  // A result of 0 shows that the two refused calls left the file open and usable.
  f.Close();
  EXPECT_EQ(rtl::IOResult(), 0);
}

TEST(ShortStringTest, CutsAt255CharactersNotBytes) {
  EXPECT_EQ(rtl::ShortString(std::string(300, 'x')).Length(), 255u);
  std::string pounds;
  for (int i = 0; i < 300; ++i) pounds += "£";
  const rtl::ShortString s(pounds);
  EXPECT_EQ(s.Length(), 255u);
  // "£" takes two bytes in UTF-8, so 255 characters are 510 bytes; a limit in bytes would cut
  // inside the 128th.
  EXPECT_EQ(s.str().size(), 510u);
  rtl::ShortString joined(std::string(254, 'a'));
  joined += "bcd";
  EXPECT_EQ(joined.str(), std::string(254, 'a') + "b");
}

TEST(Cp1252Test, RoundTripsEveryByteAndMarksTheRest) {
  std::string all;
  // Zero is left out. The five byte values without a CP1252 character are included and must come
  // back unchanged too.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(rtl::Utf8ToCp1252(rtl::Cp1252ToUtf8(all)), all);
  // The literal is split because a hex escape swallows every hex digit after it, here the 5.
  EXPECT_EQ(rtl::Cp1252ToUtf8("\xA3"
                              "5 \x80"),
            "£5 €");
  // The first letter has no CP1252 byte and a lone FF is not valid UTF-8, so both become "?".
  EXPECT_EQ(rtl::Utf8ToCp1252("ł€\xFF"), "?\x80?");
}

}  // namespace
