/*
 * Checks the texts, answers and beeps of UserMessages::Messages without opening a dialog. A
 * MessageRecorder takes the dialog's place: it hands back the scripted answers in order and keeps
 * what was displayed in shown and what was sounded in beeps. The last answer is state inside
 * Messages that outlives a call, so within a test the order of the Ask and ShowInfo calls matters.
 * Each test builds its own recorder, so no answer or count carries over from one test to the next.
 */
#include "core/messages/messages.h"

#include <gtest/gtest.h>

#include "support/message_recorder.h"

namespace {

using TestingSupport::MessageRecorder;
using TestingSupport::ShownMessage;
using UserMessages::Answer;
using UserMessages::FileNamed;
using UserMessages::FileStep;
using UserMessages::InfoLine;
using UserMessages::QuestionLine;

TEST(ShowInfoTest, LinePicksTheSecondLine) {
  struct Case {
    InfoLine line;
    const char* line2;
  };
  MessageRecorder recorder;
  // The casts to 7 and -1 check the fallback on both sides of the named values: a line that
  // matches no other text must give the same words as SystemError.
  for (const Case c : {Case{InfoLine::ValidDataRequired, "Valid Data Required."},
                       Case{InfoLine::NumericError, "Numeric Error."},
                       Case{InfoLine::OutOfRange, "Tnput Data may be out of range."},
                       Case{InfoLine::Ok, "OK"}, Case{InfoLine::SystemError, "System Error."},
                       Case{static_cast<InfoLine>(7), "System Error."},
                       Case{static_cast<InfoLine>(-1), "System Error."}}) {
    recorder.messages.ShowInfo("Results copied to clipboard.", c.line);
    EXPECT_EQ(recorder.shown.back(),
              (ShownMessage{" Information.", "Results copied to clipboard.", c.line2, false}))
        << "line " << static_cast<int>(c.line);
  }
  // One recorder serves the whole loop, so seven cases must leave exactly seven messages. The
  // empty beeps list separates these messages from file errors, which do sound one.
  EXPECT_EQ(recorder.shown.size(), 7u);
  EXPECT_TRUE(recorder.beeps.empty());
}

// The Yes has to come first: a Messages object starts with Answer::None, so without a stored
// answer the last check would pass even if ShowInfo cleared nothing.
TEST(ShowInfoTest, ClearsTheAnswerWhenOkIsPressed) {
  MessageRecorder recorder;
  recorder.answers = {"Yes"};
  ASSERT_EQ(recorder.messages.Ask("x", QuestionLine::ConfirmYesOrNo), Answer::Yes);
  recorder.messages.ShowInfo("x", InfoLine::Ok);
  EXPECT_EQ(recorder.messages.LastAnswer(), Answer::None);
}

TEST(AskTest, LinePicksTheSecondLineAndTheCaptionIsConfirmation) {
  struct Case {
    QuestionLine line;
    const char* line2;
  };
  MessageRecorder recorder;
  for (const Case c : {Case{QuestionLine::ConfirmYesOrNo, "Confirm Yes or No."},
                       Case{QuestionLine::ValidDataRequired, "Valid Data Required."},
                       Case{QuestionLine::NumericError, "Numeric Error."},
                       Case{QuestionLine::SystemError, "System Error."},
                       Case{static_cast<QuestionLine>(7), "System Error."},
                       Case{static_cast<QuestionLine>(-1), "System Error."}}) {
    // The script is set again on every pass, so each question finds a Yes waiting whichever line
    // is being tried.
    recorder.answers = {"Yes"};
    EXPECT_EQ(recorder.messages.Ask("Do you want to Save changes ?.", c.line), Answer::Yes);
    // The last field is true for a question, where ShowInfo and ShowFileError record false.
    EXPECT_EQ(recorder.shown.back(),
              (ShownMessage{"Confirmation.", "Do you want to Save changes ?.", c.line2, true}))
        << "line " << static_cast<int>(c.line);
  }
  EXPECT_EQ(recorder.shown.size(), 6u);
}

TEST(AskTest, AnswersDependOnlyOnTheButtonPressed) {
  MessageRecorder recorder;
  recorder.answers = {"No", "Yes", "No"};
  EXPECT_EQ(recorder.messages.Ask("a", QuestionLine::ConfirmYesOrNo), Answer::No);
  EXPECT_EQ(recorder.messages.Ask("b", QuestionLine::ConfirmYesOrNo), Answer::Yes);
  EXPECT_EQ(recorder.messages.Ask("c", QuestionLine::ConfirmYesOrNo), Answer::No);
  // LastAnswer follows the latest question: the No given to "c" has replaced the Yes given to "b".
  EXPECT_EQ(recorder.messages.LastAnswer(), Answer::No);
}

TEST(AskTest, ADialogClosedWithoutAButtonGivesThePreviousAnswer) {
  MessageRecorder recorder;
  // The second entry presses neither button, so the No stored by the first question is what the
  // second Ask returns.
  recorder.answers = {"No", ""};
  EXPECT_EQ(recorder.messages.Ask("a", QuestionLine::ConfirmYesOrNo), Answer::No);
  EXPECT_EQ(recorder.messages.Ask("b", QuestionLine::ConfirmYesOrNo), Answer::No);
}

TEST(AskTest, WithoutADialogEveryMessageReturnsAtOnceAndTheAnswerStays) {
  // This object has no view yet, unlike the one inside a recorder, so the first Ask returns the
  // initial None.
  UserMessages::Messages messages;
  EXPECT_EQ(messages.Ask("a", QuestionLine::ConfirmYesOrNo), Answer::None);
  MessageRecorder recorder;
  recorder.answers = {"Yes"};
  messages.SetView(&recorder);
  EXPECT_EQ(messages.Ask("b", QuestionLine::ConfirmYesOrNo), Answer::Yes);
  // Taking the view away does not reset the answer: "c" gets the Yes given to "b".
  messages.SetView(nullptr);
  EXPECT_EQ(messages.Ask("c", QuestionLine::ConfirmYesOrNo), Answer::Yes);
  // With a view, ShowInfo would set the answer to None. Without one it returns before that, so the
  // Yes survives.
  messages.ShowInfo("d", InfoLine::Ok);
  EXPECT_EQ(messages.LastAnswer(), Answer::Yes);
  // Only "b" was asked while the recorder was attached; "a", "c" and "d" were displayed nowhere.
  EXPECT_EQ(recorder.shown.size(), 1u);
}

TEST(AnswerTextTest, YesNoOrEmpty) {
  // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare pointers.
  EXPECT_STREQ(UserMessages::AnswerText(Answer::Yes), "Yes");
  EXPECT_STREQ(UserMessages::AnswerText(Answer::No), "No");
  EXPECT_STREQ(UserMessages::AnswerText(Answer::None), "");
}

// The step picks the first line and the file the second, each with its own fallback: step -1 still
// names the settings file, while step 9 with an unknown file is undefined on both lines.
TEST(ShowFileErrorTest, StepAndFilePickTheLinesAndItBeeps) {
  struct Case {
    FileStep step;
    FileNamed file;
    const char* line1;
    const char* line2;
  };
  for (const Case c :
       {Case{FileStep::Create, FileNamed::SettingsFile, "File Create Error", "TovyV300.cfg"},
        Case{FileStep::Open, FileNamed::SettingsFile, "File Open Error", "TovyV300.cfg"},
        Case{FileStep::Read, FileNamed::SettingsFile, "File Read Error", "TovyV300.cfg"},
        Case{FileStep::Write, FileNamed::SettingsFile, "File Write Error", "TovyV300.cfg"},
        Case{FileStep::Close, FileNamed::SettingsFile, "File Close Error", "TovyV300.cfg"},
        Case{static_cast<FileStep>(9), FileNamed::Unknown, " Undefined Error.", "Undefined Error."},
        Case{static_cast<FileStep>(-1), FileNamed::SettingsFile, " Undefined Error.",
             "TovyV300.cfg"}}) {
    // A new recorder for each case lets the checks demand exactly one message and one beep per
    // call.
    MessageRecorder recorder;
    recorder.messages.ShowFileError(c.step, c.file);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0], (ShownMessage{" File System.", c.line1, c.line2, false}))
        << "step " << static_cast<int>(c.step);
    EXPECT_EQ(recorder.beeps, std::vector<unsigned>{0x30});
  }
}

TEST(ShowFileErrorTest, TheSettingsFileIsNamedUnlessToldOtherwise) {
  MessageRecorder recorder;
  recorder.messages.ShowFileError(FileStep::Write);
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0],
            (ShownMessage{" File System.", "File Write Error", "TovyV300.cfg", false}));
}

TEST(UserMessagesTest, LongTextIsCutAt255Characters) {
  MessageRecorder recorder;
  // Of 300 characters the first 255 must remain, with nothing added to mark the cut.
  recorder.messages.ShowInfo(std::string(300, 'x'), InfoLine::ValidDataRequired);
  EXPECT_EQ(recorder.shown[0].line1, std::string(255, 'x'));
}

}  // namespace
