// Help through a fake desk: the document is opened only when it and a viewer
// are there; otherwise the message dialog names what is missing and how to
// get it.
#include "settings/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/opto_logic.h"
#include "support/message_recorder.h"

namespace {

using testing_support::MessageRecorder;
using testing_support::ShownMessage;

class FakeDesk : public Options::HelpDesk {
 public:
  bool file_there = true;
  bool viewer_there = true;
  mutable std::vector<std::string> asked;  // paths looked at, in order
  std::vector<std::string> opened;

  bool FileExists(const std::string& path) const override {
    asked.push_back("file " + path);
    return file_there;
  }
  bool HasViewer(const std::string& path) const override {
    asked.push_back("viewer " + path);
    return viewer_there;
  }
  void Open(const std::string& path) override { opened.push_back(path); }
};

// Written out here, not taken from the code under test.
const std::string kMissingFile1 = "No help file Tovyhelp.chm in this folder.";
const std::string kMissingFile2 = "Start Odrey from the menu or copy it here.";
const std::string kMissingViewer1 = "No viewer for CHM help files installed.";
const std::string kMissingViewer2 = "Install one: sudo apt install xchm";

std::string HelpInCurrentFolder() {
  return (std::filesystem::current_path() / "Tovyhelp.chm").string();
}

struct HelpCase {
  const char* name;
  bool file_there;
  bool viewer_there;
  std::vector<ShownMessage> messages;
  bool opened;
};

class HelpTest : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, OpensOrSaysWhatIsMissing) {
  const HelpCase& c = GetParam();
  MessageRecorder recorder;
  FakeDesk desk;
  desk.file_there = c.file_there;
  desk.viewer_there = c.viewer_there;

  Options::HelpBtnClick(desk);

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
        HelpCase{"DocumentAndViewer", true, true, {}, true},
        HelpCase{
            "NoDocument", false, true, {{" Information.", kMissingFile1, kMissingFile2}}, false},
        HelpCase{
            "NoViewer", true, false, {{" Information.", kMissingViewer1, kMissingViewer2}}, false},
        // The document is named first: without it a viewer would not help.
        HelpCase{
            "Neither", false, false, {{" Information.", kMissingFile1, kMissingFile2}}, false}),
    [](const testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

}  // namespace
