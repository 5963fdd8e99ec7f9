// Every message to the user: information, a Yes/No question, a file error.
//
// A message is a value (its kind, caption and two lines) that the Messages
// object builds and hands to the modal dialog behind it; the dialog gives
// back the button that closed it. The dialog (a Qt form in the program, a
// recorder in tests) is whatever MessageView the owner installs.
//
//   UserMessages::Messages messages(&dialog);
//   messages.ShowInfo("Results copied to clipboard.", InfoLine::Ok);   // lines: text, "OK"
//   if (messages.Ask("Do you want to Save changes ?.", QuestionLine::ConfirmYesOrNo) ==
//       Answer::No) return;
//   messages.ShowFileError(FileStep::Create);   // "File Create Error" / "TovyV300.cfg", with a
//   beep
#pragma once

#include <string>

#include "core/files/file_step.h"
#include "core/text/short_string.h"

namespace UserMessages {

using Runtime::ShortString;

enum class MessageKind { Information, Question };

// The button that closed a message: Yes or No for a question; None for an
// information message (closed by OK) or before any message.
enum class Answer { None, Yes, No };

// "Yes", "No" or "" for None.
const char* AnswerText(Answer answer);

// What the dialog shows. Lines longer than 255 characters are cut.
struct Message {
  MessageKind kind = MessageKind::Information;
  std::string caption;  // a question's dialog shows "Confirmation." whatever this holds
  ShortString first_line;
  ShortString second_line;
};

// The second line of an information message.
enum class InfoLine {
  ValidDataRequired,  // "Valid Data Required."
  NumericError,       // "Numeric Error."
  OutOfRange,         // "Tnput Data may be out of range."
  Ok,                 // "OK"
  SystemError,        // "System Error." (and any value outside this list)
};

// The second line of a question.
enum class QuestionLine {
  ConfirmYesOrNo,     // "Confirm Yes or No."
  ValidDataRequired,  // "Valid Data Required."
  NumericError,       // "Numeric Error."
  SystemError,        // "System Error." (and any value outside this list)
};

// The file step that failed: the first line of a file error.
using Runtime::FileStep;

// The file a file error names on its second line.
enum class FileNamed {
  SettingsFile,  // "TovyV300.cfg"
  Unknown,       // "Undefined Error."
};

// What the dialog's buttons and caption are for a message: the dialog applies it.
struct MessageContent {
  enum class Button { Yes, Info };
  std::string caption;
  std::string line1;
  std::string line2;
  bool yes_visible = false;
  bool info_visible = false;
  bool no_visible = false;
  Button focus = Button::Info;
};
MessageContent ContentOf(const Message& message);

// The modal dialog behind the messages.
class MessageView {
 public:
  virtual ~MessageView() = default;
  // Shows `message` and returns, once a button (or anything else) closed
  // it, the answer it gives.
  virtual Answer ShowModal(const Message& message) = 0;
};

class Messages {
 public:
  // With no view every message returns at once, as if closed without a button.
  explicit Messages(MessageView* view = nullptr) : view_(view) {}
  void SetView(MessageView* view) { view_ = view; }

  // " Information.", `text`, and the line `line` names; OK only.
  void ShowInfo(const ShortString& text, InfoLine line);

  // An information message whose two lines are both the caller's: what is
  // wrong, and what to do about it. Caption " Information.", OK only.
  //
  //   ShowNotice("No viewer for CHM help files installed.", "Install one: sudo apt install xchm");
  void ShowNotice(const ShortString& line1, const ShortString& line2);

  // A Yes/No question; gives the dialog's answer. The dialog answers No to
  // every way out but its Yes button; with no dialog, the previous answer.
  Answer Ask(const ShortString& text, QuestionLine line);

  // " File System.", the step's line and the file's; sounds the warning
  // beep first.
  void ShowFileError(FileStep step, FileNamed file = FileNamed::SettingsFile);
  // The same, with the caller's second line in place of the file's name.
  //
  //   ShowFileError(FileStep::Write, "TovyV300.cfg half-written");
  void ShowFileError(FileStep step, const ShortString& second_line);

  // The answer the last message closed with.
  Answer LastAnswer() const { return last_answer_; }

 private:
  void Show(const Message& message);

  MessageView* view_;
  Answer last_answer_ = Answer::None;
};

}  // namespace UserMessages
