// TMessForm: the small modal dialog behind every message (see show_mess.h).
//
// Information mode shows OK alone; question mode shows Yes and No, Enter
// presses the focused button and Escape answers "No". The dialog has no close
// box and always centres itself over the main window.
#pragma once

#include <QDialog>

#include "controls/button_with_color.h"
#include "dialogs/form_center_component.h"
#include "dialogs/show_mess.h"
#include "platform/widgets.h"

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

  PanelLabel* MessPan1;
  PanelLabel* MessPan2;
  TBitBtnWithColor* YesBtn;
  TBitBtnWithColor* InfoBtn;
  TBitBtnWithColor* NoBtn;
  TFormCenter* FormCenter1;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The one message dialog; made on first use, so that a message can be shown
// while the main window is still being created.
extern TMessForm* MessForm;
TMessForm* EnsureMessForm();

// Routes the message operations to MessForm.
void InstallMessForm();
