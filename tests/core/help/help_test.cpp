// Help through a fake desk: the document is opened only when it and a viewer
// are there; otherwise the message dialog names what is wrong and what to do,
// as it does for an opener that fails and for a current folder that is gone.
// The HTML pages beside the document's real file are opened in its place
// when they and a browser are there.
#include "core/help/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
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

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class FakeDesk : public Help::HelpDesk {
 public:
  HelpFile file = HelpFile::Readable;      // what Look finds at the document's path
  std::map<std::string, HelpFile> others;  // at other paths; Missing unless named
  bool viewer_there = true;                // for a CHM file
  bool browser_there = false;              // for an HTML page
  const char* real_path = nullptr;         // what RealPath gives; the path itself when null
  Opener opener = Opener::Succeeds;
  mutable std::vector<std::string> asked;  // paths looked at, in order
  std::vector<std::string> opened;
  std::function<void()> failed_later;  // what a later failure calls

  HelpFile Look(const std::string& path) const override {
    asked.push_back("file " + path);
    if (EndsWith(path, "/Tovyhelp.chm")) return file;
    const auto found = others.find(path);
    return found == others.end() ? HelpFile::Missing : found->second;
  }
  bool HasViewer(const std::string& path) const override {
    asked.push_back("viewer " + path);
    if (EndsWith(path, ".chm")) return viewer_there;
    return EndsWith(path, ".html") && browser_there;
  }
  std::string RealPath(const std::string& path) const override {
    asked.push_back("real " + path);
    return real_path == nullptr ? path : real_path;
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

const ShownMessage kNoBrowser{" Information.", "No web browser or CHM viewer installed.",
                              "Install one: sudo apt install chromium"};
const ShownMessage kPagesFailed{" Information.", "The web browser could not open the help.",
                                "Open Tovyhelp.chm with a CHM viewer instead."};

std::string HelpInCurrentFolder() {
  return (std::filesystem::current_path() / "Tovyhelp.chm").string();
}

std::string PagesInCurrentFolder() {
  return (std::filesystem::current_path() / "Tovyhelp" / "index.html").string();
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

// The HTML pages: the folder Tovyhelp beside the document's real file, when
// its index.html is readable and a browser is installed; the document
// otherwise, as before.
struct PagesCase {
  const char* name;
  const char* real_path;                  // of the document; null: the document itself
  std::map<std::string, HelpFile> found;  // what is at other paths than the document's
  bool browser_there;
  bool viewer_there;
  Opener opener;
  std::vector<ShownMessage> messages;
  const char* opened;  // "pages" (beside the real file), "document" or null
};

const std::string kInstalledPages = "/usr/share/tovycalc/Tovyhelp/index.html";

class HelpPagesTest : public testing::TestWithParam<PagesCase> {};

TEST_P(HelpPagesTest, OpensThePagesBesideTheDocumentWithABrowser) {
  const PagesCase& c = GetParam();
  MessageRecorder recorder;
  FakeDesk desk;
  desk.real_path = c.real_path;
  desk.browser_there = c.browser_there;
  desk.viewer_there = c.viewer_there;
  desk.opener = c.opener;
  // "here" stands for the current folder, which the test knows only now.
  for (const auto& [path, found] : c.found) {
    desk.others[path == "here" ? PagesInCurrentFolder() : path] = found;
  }

  Help::HelpClicked(desk, recorder.messages);

  EXPECT_EQ(recorder.shown, c.messages);
  std::vector<std::string> expected;
  if (c.opened != nullptr && std::string(c.opened) == "document") {
    expected.push_back(HelpInCurrentFolder());
  } else if (c.opened != nullptr) {
    expected.push_back(c.real_path == nullptr ? PagesInCurrentFolder() : kInstalledPages);
  }
  EXPECT_EQ(desk.opened, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpPagesTest,
    testing::Values(PagesCase{"PagesAndBrowser",
                              nullptr,
                              {{"here", HelpFile::Readable}},
                              true,
                              true,
                              Opener::Succeeds,
                              {},
                              "pages"},
                    PagesCase{"PagesAndBrowserWithoutCHMViewer",
                              nullptr,
                              {{"here", HelpFile::Readable}},
                              true,
                              false,
                              Opener::Succeeds,
                              {},
                              "pages"},
                    // Without a browser the document is still help, to a sighted user.
                    PagesCase{"PagesWithoutBrowser",
                              nullptr,
                              {{"here", HelpFile::Readable}},
                              false,
                              true,
                              Opener::Succeeds,
                              {},
                              "document"},
                    PagesCase{"PagesWithNeitherBrowserNorViewer",
                              nullptr,
                              {{"here", HelpFile::Readable}},
                              false,
                              false,
                              Opener::Succeeds,
                              {kNoBrowser},
                              nullptr},
                    PagesCase{"NoPagesNoViewer",
                              nullptr,
                              {},
                              true,
                              false,
                              Opener::Succeeds,
                              {{" Information.", kMissingViewer1, kMissingViewer2}},
                              nullptr},
                    PagesCase{"NoPages", nullptr, {}, true, true, Opener::Succeeds, {}, "document"},
                    PagesCase{"UnreadablePages",
                              nullptr,
                              {{"here", HelpFile::Unreadable}},
                              true,
                              true,
                              Opener::Succeeds,
                              {},
                              "document"},
                    PagesCase{"PagesPathTooLong",
                              nullptr,
                              {{"here", HelpFile::PathTooLong}},
                              true,
                              true,
                              Opener::Succeeds,
                              {},
                              "document"},
                    PagesCase{"BrowserFails",
                              nullptr,
                              {{"here", HelpFile::Readable}},
                              true,
                              true,
                              Opener::FailsAtOnce,
                              {kPagesFailed},
                              "pages"},
                    // The launcher's link to the installed help: the installed pages
                    // are opened, not pages of the current folder.
                    PagesCase{"DocumentIsALink",
                              "/usr/share/tovycalc/Tovyhelp.chm",
                              {{kInstalledPages, HelpFile::Readable}, {"here", HelpFile::Readable}},
                              true,
                              true,
                              Opener::Succeeds,
                              {},
                              "pages"},
                    PagesCase{"LinkWithoutPagesThere",
                              "/usr/share/tovycalc/Tovyhelp.chm",
                              {{"here", HelpFile::Readable}},
                              true,
                              true,
                              Opener::Succeeds,
                              {},
                              "document"},
                    // No real path (the link vanished meanwhile): no pages to look for.
                    PagesCase{"NoRealPath",
                              "",
                              {{"here", HelpFile::Readable}},
                              true,
                              true,
                              Opener::Succeeds,
                              {},
                              "document"}),
    [](const testing::TestParamInfo<PagesCase>& info) { return std::string(info.param.name); });

// The document is what Help is asked for: pages without it are not opened.
TEST(HelpPagesOrderTest, PagesWithoutTheDocumentAreNotOpened) {
  MessageRecorder recorder;
  FakeDesk desk;
  desk.file = HelpFile::Missing;
  desk.browser_there = true;
  desk.others[PagesInCurrentFolder()] = HelpFile::Readable;
  Help::HelpClicked(desk, recorder.messages);
  EXPECT_EQ(recorder.shown,
            (std::vector<ShownMessage>{{" Information.", kMissingFile1, kMissingFile2}}));
  EXPECT_TRUE(desk.opened.empty());
}

// A browser that fails after Help has returned is told then, once.
TEST(HelpPagesOrderTest, ABrowserFailingLaterIsToldThen) {
  MessageRecorder recorder;
  FakeDesk desk;
  desk.browser_there = true;
  desk.others[PagesInCurrentFolder()] = HelpFile::Readable;
  desk.opener = Opener::FailsLater;
  Help::HelpClicked(desk, recorder.messages);
  EXPECT_TRUE(recorder.shown.empty());
  ASSERT_TRUE(desk.failed_later);
  desk.failed_later();
  EXPECT_EQ(recorder.shown, std::vector<ShownMessage>{kPagesFailed});
}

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
