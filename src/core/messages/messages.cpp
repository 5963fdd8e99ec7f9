#include "core/messages/messages.h"

#include "core/desktop/beep.h"

namespace ShowMess {

ShortString MessAnswer;
ShortString MessTitle;
std::int32_t MessMode = 0;
ShortString MessLine1;
ShortString MessLine2;

namespace {

MessDialog* dialog = nullptr;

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

void SetMessDialog(MessDialog* d) {
  dialog = d;
}

void ShowInfoMessage(const ShortString& text, std::int32_t kind) {
  MessMode = kModeInfo;
  MessTitle = " Information.";
  MessLine1 = text;
  MessLine2 = InfoKindText(kind);
  ShowDialog();
}

void ShowNotice(const ShortString& line1, const ShortString& line2) {
  MessMode = kModeInfo;
  MessTitle = " Information.";
  MessLine1 = line1;
  MessLine2 = line2;
  ShowDialog();
}

ShortString AskConfirmation(const ShortString& text, std::int32_t kind) {
  MessMode = kModeQuestion;
  MessLine1 = text;
  MessLine2 = QuestionKindText(kind);
  ShowDialog();
  return MessAnswer;
}

void ShowFileError(std::int32_t operation, std::int32_t flag) {
  MessMode = kModeInfo;
  MessTitle = " File System.";
  MessLine1 = OperationText(operation);
  MessLine2 = flag == 0 ? kSettingsFileName : "Undefined Error.";
  rtl::MessageBeep(rtl::kBeepWarning);
  ShowDialog();
}

MessFormContent ContentForMode() {
  MessFormContent content;
  content.caption = MessTitle.str();
  content.line1 = MessLine1.str();
  content.line2 = MessLine2.str();
  if (MessMode == kModeInfo) {
    content.mode_known = true;
    content.info_visible = true;
    content.focus = MessFormContent::Button::Info;
  } else if (MessMode == kModeQuestion) {
    content.mode_known = true;
    content.yes_visible = content.no_visible = true;
    content.caption = "Confirmation.";
    content.focus = MessFormContent::Button::Yes;
  }
  return content;
}

}  // namespace ShowMess
