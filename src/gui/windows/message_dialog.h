// TMessForm: the small modal dialog behind every message (see show_mess.h).
//
// Information mode shows OK alone; question mode shows Yes and No, Enter
// presses the focused button and Escape answers "No". The dialog has no close
// box and always centres itself over the main window.
//
// Only the Yes button answers "Yes": any other way out of a question (No,
// Escape, the window manager's close, a reject from anywhere) answers "No",
// whatever an earlier question was answered. An information message is
// closed by its OK button alone; a close request leaves it open.
#pragma once

#include <QDialog>

#include "gui/buttons/color_button.h"
#include "gui/windows/dialog_centring.h"
#include "core/messages/messages.h"
#include "gui/widgets/widgets.h"

class TMessForm : public QDialog, public ShowMess::MessDialog {
 public:
  explicit TMessForm(QWidget* parent = nullptr);
  ~TMessForm() override;

  // ShowMess::MessDialog
  void ShowModal() override;

  void FormShow();
  void YesBtnClick();
  void NoBtnClick();
  void InfoBtnClick();

  // Every way out but the Yes and OK buttons ends here: it closes a question,
  // answered "No", and leaves an information message up.
  void reject() override;

  PanelLabel* MessPan1;
  PanelLabel* MessPan2;
  TBitBtnWithColor* YesBtn;
  TBitBtnWithColor* InfoBtn;
  TBitBtnWithColor* NoBtn;
  TFormCenter* FormCenter1;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Whether the dialog shows a question (its No button is shown).
  bool IsQuestion() const;
};

// The one message dialog; made on first use, so that a message can be shown
// while the main window is still being created.
extern TMessForm* MessForm;
TMessForm* EnsureMessForm();

// Routes the message operations to MessForm.
void InstallMessForm();
