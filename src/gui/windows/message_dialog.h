// MessageDialog: the small modal dialog behind every message (see core/messages/messages.h).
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

#include "core/messages/messages.h"
#include "gui/buttons/color_button.h"
#include "gui/widgets/panel_label.h"
#include "gui/windows/dialog_centring.h"

class MessageDialog : public QDialog, public UserMessages::MessageView {
 public:
  explicit MessageDialog(QWidget* parent = nullptr);
  ~MessageDialog() override;

  // UserMessages::MessageView
  void ShowModal() override;

  void PrepareToShow();
  void YesClicked();
  void NoClicked();
  void OkClicked();

  // Every way out but the Yes and OK buttons ends here: it closes a question,
  // answered "No", and leaves an information message up.
  void reject() override;

  PanelLabel* FirstLinePanel;
  PanelLabel* SecondLinePanel;
  ColorButton* YesButton;
  ColorButton* OkButton;
  ColorButton* NoButton;
  DialogCentring* Centring;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Whether the dialog shows a question (its No button is shown).
  bool IsQuestion() const;
};

// The one message dialog; made on first use, so that a message can be shown
// while the main window is still being created.
extern MessageDialog* TheMessageDialog;
MessageDialog* EnsureMessageDialog();

// Routes the message operations to TheMessageDialog.
void InstallMessageDialog();
