#include "core/messages/messages.h"

#include <gtest/gtest.h>

#include <utility>

#include "gui/windows/centred_position.h"
#include "support/message_recorder.h"

namespace {

using testing_support::MessageRecorder;
using testing_support::ShownMessage;

TEST(ShowInfoMessageTest, KindPicksTheSecondLine) {
  struct Case {
    int kind;
    const char* line2;
  };
  MessageRecorder messages;
  for (const Case c : {Case{0, "Valid Data Required."}, Case{1, "Numeric Error."},
                       Case{2, "Tnput Data may be out of range."}, Case{3, "OK"},
                       Case{7, "System Error."}, Case{-1, "System Error."}}) {
    UserMessages::ShowInfoMessage("Results copied to clipboard.", c.kind);
    EXPECT_EQ(messages.shown.back(),
              (ShownMessage{" Information.", "Results copied to clipboard.", c.line2, false}))
        << "kind " << c.kind;
  }
  EXPECT_TRUE(messages.beeps.empty());
}

TEST(ShowInfoMessageTest, ClearsTheAnswerWhenOkIsPressed) {
  MessageRecorder messages;
  UserMessages::LastAnswer = "Yes";
  UserMessages::ShowInfoMessage("x", 3);
  EXPECT_EQ(UserMessages::LastAnswer, "");
}

TEST(AskConfirmationTest, KindPicksTheSecondLineAndTheCaptionIsConfirmation) {
  struct Case {
    int kind;
    const char* line2;
  };
  MessageRecorder messages;
  for (const Case c : {Case{0, "Confirm Yes or No."}, Case{1, "Valid Data Required."},
                       Case{2, "Numeric Error."}, Case{3, "System Error."}}) {
    messages.answers = {"Yes"};
    EXPECT_EQ(UserMessages::AskConfirmation("Do you want to Save changes ?.", c.kind), "Yes");
    EXPECT_EQ(messages.shown.back(),
              (ShownMessage{"Confirmation.", "Do you want to Save changes ?.", c.line2, true}));
  }
}

TEST(AskConfirmationTest, AnswersDependOnlyOnTheButtonPressed) {
  MessageRecorder messages;
  messages.answers = {"No", "Yes", "No"};
  EXPECT_EQ(UserMessages::AskConfirmation("a", 0), "No");
  EXPECT_EQ(UserMessages::AskConfirmation("b", 0), "Yes");
  EXPECT_EQ(UserMessages::AskConfirmation("c", 0), "No");
}

TEST(AskConfirmationTest, ADialogClosedWithoutAButtonGivesThePreviousAnswer) {
  MessageRecorder messages;
  messages.answers = {"No", ""};
  EXPECT_EQ(UserMessages::AskConfirmation("a", 0), "No");
  EXPECT_EQ(UserMessages::AskConfirmation("b", 0), "No");
}

TEST(ShowFileErrorTest, OperationAndFlagPickTheLinesAndItBeeps) {
  struct Case {
    int operation;
    int flag;
    const char* line1;
    const char* line2;
  };
  for (const Case c : {Case{0, 0, "File Create Error", "TovyV300.cfg"},
                       Case{1, 0, "File Open Error", "TovyV300.cfg"},
                       Case{2, 0, "File Read Error", "TovyV300.cfg"},
                       Case{3, 0, "File Write Error", "TovyV300.cfg"},
                       Case{4, 0, "File Close Error", "TovyV300.cfg"},
                       Case{9, 1, " Undefined Error.", "Undefined Error."},
                       Case{-1, 0, " Undefined Error.", "TovyV300.cfg"}}) {
    MessageRecorder messages;
    UserMessages::ShowFileError(c.operation, c.flag);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (ShownMessage{" File System.", c.line1, c.line2, false}));
    EXPECT_EQ(messages.beeps, std::vector<unsigned>{0x30});
  }
}

TEST(UserMessagesTest, LongTextIsCutAt255Characters) {
  MessageRecorder messages;
  UserMessages::ShowInfoMessage(std::string(300, 'x'), 0);
  EXPECT_EQ(messages.shown[0].line1, std::string(255, 'x'));
}

TEST(FormCenterTest, CentresClientAreasFromTheReferencesOuterCorner) {
  using Centring::CenteredPosition;
  using Centring::Position;
  EXPECT_EQ(CenteredPosition({0, 0, 516, 362}, 276, 96), (Position{120, 133}));
  EXPECT_EQ(CenteredPosition({0, 0, 516, 362}, 444, 304), (Position{36, 29}));
  EXPECT_EQ(CenteredPosition({254, 203, 516, 362}, 276, 96), (Position{374, 336}));
  // Odd sizes drop the remainder of each half: 101 / 2 = 50, 21 / 2 = 10,
  // 51 / 2 = 25, 11 / 2 = 5; left 10 + 50 - 10 = 50, top 10 + 25 - 5 = 30.
  EXPECT_EQ(CenteredPosition({10, 10, 101, 51}, 21, 11), (Position{50, 30}));
  // A dialog larger than its reference lands above and left of it.
  EXPECT_EQ(CenteredPosition({100, 100, 200, 100}, 400, 300), (Position{0, 0}));
}

TEST(FormCenterTest, CentresTheMainWindowOnTheScreenByTheRoomLeftOver) {
  using Centring::Position;
  struct Case {
    Centring::ScreenArea screen;
    Position expected;
  };
  // Worked by hand for the 516 x 362 main window.
  const Case cases[] = {
      {{0, 0, 1024, 768}, {254, 203}},       // 508 / 2, 406 / 2
      {{0, 0, 1025, 769}, {254, 203}},       // 509 / 2 = 254, 407 / 2 = 203
      {{0, 0, 1023, 767}, {253, 202}},       // 507 / 2 = 253, 405 / 2 = 202
      {{0, 0, 800, 600}, {142, 119}},        // 284 / 2, 238 / 2
      {{1920, 0, 1280, 1024}, {2302, 331}},  // 1920 + 764 / 2, 662 / 2
      {{0, 0, 500, 300}, {-8, -31}},         // larger than the screen
      {{0, 0, 515, 361}, {0, 0}},            // -1 / 2 drops the remainder towards 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height);
    const Position place = Centring::ScreenCenteredPosition(c.screen, 516, 362);
    EXPECT_EQ(std::pair(place.left, place.top), std::pair(c.expected.left, c.expected.top));
  }
}

}  // namespace
