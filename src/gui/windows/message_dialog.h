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
#include <memory>

#include "core/messages/messages.h"
#include "gui/buttons/color_button.h"
#include "gui/widgets/panel_label.h"
#include "gui/windows/dialog_centring.h"

class DesktopApplication;

class MessageDialog : public QDialog, public UserMessages::MessageView {
  Q_OBJECT

 public:
  // Centred over `application`'s main window when it has one.
  explicit MessageDialog(const DesktopApplication& application, QWidget* parent = nullptr);

  // UserMessages::MessageView. While a message is showing, another is
  // refused: the dialog stays as it is and the call returns at once, a
  // question answered "No".
  UserMessages::Answer ShowModal(const UserMessages::Message& message) override;

  // Centres the dialog and shows `message`'s title, lines and buttons in
  // it, as ShowModal does before it shows the dialog.
  void PrepareToShow(const UserMessages::Message& message);

  // The two lines of the message as they are shown.
  // The buttons are pressed as a user presses them, found by their captions.
  QString FirstLine() const;
  QString SecondLine() const;

  // Every way out but the Yes and OK buttons ends here: it closes a question,
  // answered "No", and leaves an information message up.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  void YesClicked();
  void NoClicked();
  void OkClicked();

 private:
  // Whether the dialog shows a question (its No button is shown).
  bool IsQuestion() const;

  const DesktopApplication& application_;
  UserMessages::Answer answer_ = UserMessages::Answer::None;
  PanelLabel* first_line_panel_;
  PanelLabel* second_line_panel_;
  ColorButton* yes_button_;
  ColorButton* ok_button_;
  ColorButton* no_button_;
  DialogCentring* centring_;
};

// The program's one message dialog, made when the first message comes, so
// that a message can be shown while the main window is still being created
// and nothing at start waits for the dialog.
class MessageDialogOnDemand final : public UserMessages::MessageView {
 public:
  explicit MessageDialogOnDemand(const DesktopApplication& application)
      : application_(application) {}

  UserMessages::Answer ShowModal(const UserMessages::Message& message) override {
    return Dialog().ShowModal(message);
  }
  // The dialog, made now when it was not yet.
  MessageDialog& Dialog();
  // The dialog, or null while no message was shown.
  MessageDialog* DialogIfMade() const { return dialog_.get(); }

 private:
  const DesktopApplication& application_;
  std::unique_ptr<MessageDialog> dialog_;
};
