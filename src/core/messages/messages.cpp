#include "core/messages/messages.h"

#include "core/desktop/beep.h"

namespace UserMessages {

ShortString LastAnswer;
ShortString MessageCaption;
std::int32_t MessageKind = 0;
ShortString FirstLine;
ShortString SecondLine;

namespace {

MessageView* dialog = nullptr;

void ShowDialog() {
  if (dialog != nullptr) dialog->ShowModal();
}

const char* InfoKindText(std::int32_t kind) {
  switch (kind) {
    case 0:
      return "Valid Data Required.";
    case 1:
      return "Numeric Error.";
    case 2:
      return "Tnput Data may be out of range.";
    case 3:
      return "OK";
    default:
      return "System Error.";
  }
}

const char* QuestionKindText(std::int32_t kind) {
  switch (kind) {
    case 0:
      return "Confirm Yes or No.";
    case 1:
      return "Valid Data Required.";
    case 2:
      return "Numeric Error.";
    default:
      return "System Error.";
  }
}

const char* OperationText(std::int32_t operation) {
  switch (operation) {
    case 0:
      return "File Create Error";
    case 1:
      return "File Open Error";
    case 2:
      return "File Read Error";
    case 3:
      return "File Write Error";
    case 4:
      return "File Close Error";
    default:
      return " Undefined Error.";
  }
}

}  // namespace

void SetMessageView(MessageView* d) {
  dialog = d;
}

void ShowInfoMessage(const ShortString& text, std::int32_t kind) {
  MessageKind = kModeInfo;
  MessageCaption = " Information.";
  FirstLine = text;
  SecondLine = InfoKindText(kind);
  ShowDialog();
}

void ShowNotice(const ShortString& line1, const ShortString& line2) {
  MessageKind = kModeInfo;
  MessageCaption = " Information.";
  FirstLine = line1;
  SecondLine = line2;
  ShowDialog();
}

ShortString AskConfirmation(const ShortString& text, std::int32_t kind) {
  MessageKind = kModeQuestion;
  FirstLine = text;
  SecondLine = QuestionKindText(kind);
  ShowDialog();
  return LastAnswer;
}

void ShowFileError(std::int32_t operation, std::int32_t flag) {
  MessageKind = kModeInfo;
  MessageCaption = " File System.";
  FirstLine = OperationText(operation);
  SecondLine = flag == 0 ? kSettingsFileName : "Undefined Error.";
  runtime::MessageBeep(runtime::kBeepWarning);
  ShowDialog();
}

MessageContent ContentForKind() {
  MessageContent content;
  content.caption = MessageCaption.str();
  content.line1 = FirstLine.str();
  content.line2 = SecondLine.str();
  if (MessageKind == kModeInfo) {
    content.mode_known = true;
    content.info_visible = true;
    content.focus = MessageContent::Button::Info;
  } else if (MessageKind == kModeQuestion) {
    content.mode_known = true;
    content.yes_visible = content.no_visible = true;
    content.caption = "Confirmation.";
    content.focus = MessageContent::Button::Yes;
  }
  return content;
}

}  // namespace UserMessages
