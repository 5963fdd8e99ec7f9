/*
 * Builds each user message as a Message value and passes it to the installed view, keeping the
 * answer it returns. The public calls differ only in how they choose the caption and lines; all go
 * through Show, the one place that touches the view. ContentOf stands apart: it works out
 * captions, buttons and focus from a message alone, with no view needed.
 */
#include "core/messages/messages.h"

#include "core/desktop/beep.h"
#include "core/files/program_files.h"

namespace UserMessages {

namespace {

const char* InfoLineText(InfoLine line) {
  switch (line) {
    case InfoLine::ValidDataRequired:
      return "Valid Data Required.";
    case InfoLine::NumericError:
      return "Numeric Error.";
    case InfoLine::OutOfRange:
      return "Tnput Data may be out of range.";
    case InfoLine::Ok:
      return "OK";
    default:
      // SystemError has no case of its own and lands here with any unlisted value.
      return "System Error.";
  }
}

const char* QuestionLineText(QuestionLine line) {
  switch (line) {
    case QuestionLine::ConfirmYesOrNo:
      return "Confirm Yes or No.";
    case QuestionLine::ValidDataRequired:
      return "Valid Data Required.";
    case QuestionLine::NumericError:
      return "Numeric Error.";
    default:
      return "System Error.";
  }
}

const char* FileStepText(FileStep step) {
  switch (step) {
    case FileStep::Create:
      return "File Create Error";
    case FileStep::Open:
      return "File Open Error";
    case FileStep::Read:
      return "File Read Error";
    case FileStep::Write:
      return "File Write Error";
    case FileStep::Close:
      return "File Close Error";
    default:
      return " Undefined Error.";
  }
}

}  // namespace

const char* AnswerText(Answer answer) {
  switch (answer) {
    case Answer::Yes:
      return "Yes";
    case Answer::No:
      return "No";
    default:
      return "";
  }
}

void Messages::Show(const Message& message) {
  // ShowModal blocks until the dialog closes. Without a view last_answer_ is left alone, so it
  // still holds the previous answer, or None if there was none.
  if (view_ != nullptr) last_answer_ = view_->ShowModal(message);
}

void Messages::ShowInfo(const ShortString& text, InfoLine line) {
  Show({MessageKind::Information, " Information.", text, InfoLineText(line)});
}

void Messages::ShowNotice(const ShortString& line1, const ShortString& line2) {
  Show({MessageKind::Information, " Information.", line1, line2});
}

Answer Messages::Ask(const ShortString& text, QuestionLine line) {
  Show({MessageKind::Question, "Confirmation.", text, QuestionLineText(line)});
  // Valid at once, because Show has returned only after the dialog closed.
  return last_answer_;
}

void Messages::ShowFileError(FileStep step, FileNamed file) {
  // Comes before Show, which blocks: placed after it, the beep would sound only once the user had
  // closed the message.
  Runtime::MessageBeep(Runtime::kBeepWarning);
  // Any value but SettingsFile gives "Undefined Error." as the second line.
  Show({MessageKind::Information, " File System.", FileStepText(step),
        file == FileNamed::SettingsFile ? ProgramFiles::kSettingsFileName : "Undefined Error."});
}

void Messages::ShowFileError(FileStep step, const ShortString& second_line) {
  Runtime::MessageBeep(Runtime::kBeepWarning);
  Show({MessageKind::Information, " File System.", FileStepText(step), second_line});
}

MessageContent ContentOf(const Message& message) {
  MessageContent content;
  content.caption = message.caption;
  content.line1 = message.first_line.str();
  content.line2 = message.second_line.str();
  if (message.kind == MessageKind::Question) {
    // The button flags start false, so each branch turns on only its own.
    content.yes_visible = content.no_visible = true;
    // Replaces the caption copied above, so a question reads the same whatever its message holds.
    content.caption = "Confirmation.";
    content.focus = MessageContent::Button::Yes;
  } else {
    content.info_visible = true;
    content.focus = MessageContent::Button::Info;
  }
  return content;
}

}  // namespace UserMessages
