// Help through a fake desk: the document is opened only when it and a viewer
// are there; otherwise the message dialog names what is wrong and what to do,
// as it does for an opener that fails and for a current folder that is gone.
#include "core/help/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace {

using Help::HelpFile;
using TestingSupport::MessageRecorder;
using TestingSupport::ShownMessage;
using TestingSupport::TempFolder;

enum class Opener { Succeeds, FailsAtOnce, FailsLater };

class FakeDesk : public Help::HelpDesk {
 public:
  HelpFile file = HelpFile::Readable;
  bool viewer_there = true;
  Opener opener = Opener::Succeeds;
  mutable std::vector<std::string> asked;  // paths looked at, in order
  std::vector<std::string> opened;
  std::function<void()> failed_later;  // what a later failure calls

  HelpFile Look(const std::string& path) const override {
    asked.push_back("file " + path);
    return file;
  }
  bool HasViewer(const std::string& path) const override {
    asked.push_back("viewer " + path);
    return viewer_there;
  }
  void Open(const std::string& path, std::function<void()> failed) override {
    opened.push_back(path);
    if (opener == Opener::FailsAtOnce) failed();
    if (opener == Opener::FailsLater) failed_later = std::move(failed);
  }
};

// Written out here, not taken from the code under test.
const std::string kMissingFile1 = "No help file Tovyhelp.chm in this folder.";
const std::string kMissingFile2 = "Start Odrey from the menu or copy it here.";
const std::string kMissingViewer1 = "No viewer for CHM help files installed.";
const std::string kMissingViewer2 = "Install one: sudo apt install xchm";
const ShownMessage kUnreadable{" Information.", "Tovyhelp.chm in this folder cannot be read.",
                               "Make it readable: chmod a+r Tovyhelp.chm"};
const ShownMessage kOpenFailed{" Information.", "The CHM viewer could not open Tovyhelp.chm.",
                               "See why in a terminal: xdg-open Tovyhelp.chm"};
const ShownMessage kFolderGone{" Information.", "The folder Odrey runs in was removed.",
                               "Start Odrey again from the menu."};
const ShownMessage kPathTooLong{" Information.", "Folder path too long to open Tovyhelp.chm.",
                                "Start Odrey from a folder with a shorter path."};

std::string HelpInCurrentFolder() {
  return (std::filesystem::current_path() / "Tovyhelp.chm").string();
}

struct HelpCase {
  const char* name;
  HelpFile file;
  bool viewer_there;
  Opener opener;
  std::vector<ShownMessage> messages;
  bool opened;
};

class HelpTest : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, OpensOrSaysWhatIsWrong) {
  const HelpCase& c = GetParam();
  MessageRecorder recorder;
  FakeDesk desk;
  desk.file = c.file;
  desk.viewer_there = c.viewer_there;
  desk.opener = c.opener;

  Help::HelpClicked(desk, recorder.messages);

  EXPECT_EQ(recorder.shown, c.messages);
  EXPECT_TRUE(recorder.beeps.empty());
  if (c.opened) {
    EXPECT_EQ(desk.opened, std::vector<std::string>{HelpInCurrentFolder()});
  } else {
    EXPECT_TRUE(desk.opened.empty());
  }
  ASSERT_FALSE(desk.asked.empty());
  EXPECT_EQ(desk.asked.front(), "file " + HelpInCurrentFolder());
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpTest,
    testing::Values(
        HelpCase{"DocumentAndViewer", HelpFile::Readable, true, Opener::Succeeds, {}, true},
        HelpCase{"NoDocument",
                 HelpFile::Missing,
                 true,
                 Opener::Succeeds,
                 {{" Information.", kMissingFile1, kMissingFile2}},
                 false},
        HelpCase{"NoViewer",
                 HelpFile::Readable,
                 false,
                 Opener::Succeeds,
                 {{" Information.", kMissingViewer1, kMissingViewer2}},
                 false},
        // The document is named first: without it a viewer would not help.
        HelpCase{"Neither",
                 HelpFile::Missing,
                 false,
                 Opener::Succeeds,
                 {{" Information.", kMissingFile1, kMissingFile2}},
                 false},
        HelpCase{"UnreadableDocument",
                 HelpFile::Unreadable,
                 true,
                 Opener::Succeeds,
                 {kUnreadable},
                 false},
        HelpCase{"UnreadableDocumentNoViewer",
                 HelpFile::Unreadable,
                 false,
                 Opener::Succeeds,
                 {kUnreadable},
                 false},
        // The system refuses the path: nothing can be said of the document,
        // and a viewer could not be handed it.
        HelpCase{
            "PathTooLong", HelpFile::PathTooLong, true, Opener::Succeeds, {kPathTooLong}, false},
        HelpCase{
            "OpenerFails", HelpFile::Readable, true, Opener::FailsAtOnce, {kOpenFailed}, true}),
    [](const testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

// The opener ends after Help has returned (the desktop's viewer may take its
// time): its failure is told then, once.
TEST(HelpOpenerTest, AFailureReportedLaterIsToldThen) {
  MessageRecorder recorder;
  FakeDesk desk;
  desk.opener = Opener::FailsLater;
  Help::HelpClicked(desk, recorder.messages);
  EXPECT_TRUE(recorder.shown.empty());
  EXPECT_EQ(desk.opened, std::vector<std::string>{HelpInCurrentFolder()});
  ASSERT_TRUE(desk.failed_later);
  desk.failed_later();
  EXPECT_EQ(recorder.shown, std::vector<ShownMessage>{kOpenFailed});
}

// The current folder was removed while the program runs: Help says so and
// looks up nothing, not "/Tovyhelp.chm" above all.
TEST(HelpFolderTest, ARemovedFolderIsNamedAndNothingIsLookedUp) {
  TempFolder folder;
  const std::filesystem::path gone = folder.path() / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);

  MessageRecorder recorder;
  FakeDesk desk;
  Help::HelpClicked(desk, recorder.messages);
  std::filesystem::current_path(folder.path());

  EXPECT_EQ(recorder.shown, std::vector<ShownMessage>{kFolderGone});
  EXPECT_TRUE(desk.asked.empty());
  EXPECT_TRUE(desk.opened.empty());
}

}  // namespace
