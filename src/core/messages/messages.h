// Every message to the user: information, a Yes/No question, a file error.
//
// Each operation fills the module texts below, shows the message dialog
// modally and returns when the user has closed it. The dialog itself (a Qt
// form in the program, a recorder in tests) is installed with SetMessageView.
//
//   ShowInfoMessage("Results copied to clipboard.", 3);  // lines: text, "OK"
//   if (AskConfirmation("Do you want to Save changes ?.", 0) == "No") return;
//   ShowFileError(0, 0);   // "File Create Error" / "TovyV300.cfg", with a beep
#pragma once

#include <cstdint>
#include <string>

#include "core/text/short_string.h"

namespace UserMessages {

using runtime::ShortString;

// Module texts; they keep their last values between messages.
extern ShortString LastAnswer;      // "Yes", "No" or empty: the last button pressed
extern ShortString MessageCaption;  // caption of information and file-error messages
extern std::int32_t MessageKind;    // 1 information (OK), 2 question (Yes and No)
extern ShortString FirstLine;
extern ShortString SecondLine;

constexpr std::int32_t kModeInfo = 1;
constexpr std::int32_t kModeQuestion = 2;

// The name shown under a file error of flag 0.
inline constexpr const char* kSettingsFileName = "TovyV300.cfg";

// Second line of an information message: 0 "Valid Data Required.",
// 1 "Numeric Error.", 2 "Tnput Data may be out of range.", 3 "OK",
// any other "System Error.".
void ShowInfoMessage(const ShortString& text, std::int32_t kind);

// An information message whose two lines are both the caller's: what is
// wrong, and what to do about it. Caption " Information.", OK only.
//
//   ShowNotice("No viewer for CHM help files installed.", "Install one: sudo apt install xchm");
void ShowNotice(const ShortString& line1, const ShortString& line2);

// Second line: 0 "Confirm Yes or No.", 1 "Valid Data Required.",
// 2 "Numeric Error.", any other "System Error.". Gives a copy of LastAnswer
// after the dialog closed. The dialog sets it, not this operation: the message
// form answers "No" to every way out but its Yes button.
ShortString AskConfirmation(const ShortString& text, std::int32_t kind);

// First line by operation: 0 create, 1 open, 2 read, 3 write, 4 close, any
// other " Undefined Error."; second line "TovyV300.cfg" for flag 0, else
// "Undefined Error.". Sounds the warning beep first.
void ShowFileError(std::int32_t operation, std::int32_t flag);

// What the dialog shows for the current texts: the show handler applies it.
struct MessageContent {
  enum class Button { None, Yes, Info, No };
  bool mode_known = false;  // false: buttons and focus left as they were
  std::string caption;
  std::string line1;
  std::string line2;
  bool yes_visible = false;
  bool info_visible = false;
  bool no_visible = false;
  Button focus = Button::None;
};
MessageContent ContentForKind();

// The modal dialog behind the operations.
class MessageView {
 public:
  virtual ~MessageView() = default;
  // Shows the module texts and returns when a button (or anything else) closed it.
  virtual void ShowModal() = 0;
};

// Installs the dialog; nullptr leaves the operations without one (they then
// return at once, as if closed).
void SetMessageView(MessageView* dialog);

}  // namespace UserMessages
