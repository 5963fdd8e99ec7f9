#include "gui/windows/message_dialog.h"

#include <QKeyEvent>

#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/app/help_desk.h"
#include "gui/widgets/accessibility.h"
#include "gui/widgets/colors.h"
#include "gui/widgets/modal_block.h"
#include "gui/windows/form_builder.h"

namespace {

// Layout, in client pixels; the two lines are black on white, as a box is.
constexpr WindowLayout kWindow{{276, 96}, {474, 367}, nullptr, kWindowColors};
constexpr QRect kFirstLinePanel{8, 6, 260, 24};
constexpr QRect kSecondLinePanel{8, 30, 260, 24};
// Buttons with a two-image glyph strip (normal and disabled).
constexpr int kButtonTop = 64;
constexpr QSize kButtonSize{68, 25};
constexpr ButtonLayout kYesButton{{{8, kButtonTop}, kButtonSize},
                                  "&Yes",
                                  nullptr,
                                  "MS Sans Serif",
                                  false,
                                  8,
                                  Qt::StrongFocus,
                                  "message_yes"};
constexpr ButtonLayout kOkButton{{{108, kButtonTop}, kButtonSize},
                                 "&OK",
                                 nullptr,
                                 "MS Sans Serif",
                                 false,
                                 8,
                                 Qt::StrongFocus,
                                 "message_ok"};
constexpr ButtonLayout kNoButton{{{200, kButtonTop}, kButtonSize},
                                 "&No",
                                 nullptr,
                                 "MS Sans Serif",
                                 false,
                                 8,
                                 Qt::StrongFocus,
                                 "message_no"};

}  // namespace

MessageDialog::MessageDialog(const DesktopApplication& application, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      application_(application) {
  InstallModalInputGuard();
  setProperty(kMessageDialogProperty, true);
  // Screen readers announce an alert and read its lines when it appears.
  SetAccessibleRole(this, QAccessible::AlertMessage);
  setModal(true);
  FormBuilder build(*this, kWindow);

  first_line_panel_ = build.PlainPanel(kFirstLinePanel, kBoxColors);
  first_line_panel_->setFont(UiFont("MS Sans Serif", 11));
  second_line_panel_ = build.PlainPanel(kSecondLinePanel, kBoxColors);

  yes_button_ = build.Button(kYesButton);
  ok_button_ = build.Button(kOkButton);
  no_button_ = build.Button(kNoButton);
  for (ColorButton* button : {yes_button_, ok_button_, no_button_}) button->SetNumGlyphs(2);
  yes_button_->SetModalResult(kModalYes);
  ok_button_->SetModalResult(kModalOk);
  no_button_->SetModalResult(kModalNo);
  yes_button_->SetDefault(true);
  ok_button_->SetDefault(true);
  no_button_->SetCancel(true);
  setTabOrder(yes_button_, ok_button_);
  setTabOrder(ok_button_, no_button_);
  connect(yes_button_, &ColorButton::OnClick, this, &MessageDialog::YesClicked);
  connect(ok_button_, &ColorButton::OnClick, this, &MessageDialog::OkClicked);
  connect(no_button_, &ColorButton::OnClick, this, &MessageDialog::NoClicked);

  centring_ = new DialogCentring(this);
}

UserMessages::Answer MessageDialog::ShowModal(const UserMessages::Message& message) {
  // The message on screen stays as it is, and so does its answer: a second
  // message while one is up is refused, a question as "No".
  if (isVisible()) {
    return UserMessages::ContentOf(message).no_visible ? UserMessages::Answer::No
                                                       : UserMessages::Answer::None;
  }
  PrepareToShow(message);
  // A question is answered "No" until its Yes button is pressed, so that no
  // other way out can give back the "Yes" of an earlier question.
  answer_ = IsQuestion() ? UserMessages::Answer::No : UserMessages::Answer::None;
  exec();
  return answer_;
}

QString MessageDialog::FirstLine() const {
  return first_line_panel_->text();
}

QString MessageDialog::SecondLine() const {
  return second_line_panel_->text();
}

bool MessageDialog::IsQuestion() const {
  return no_button_->isVisibleTo(this);
}

void MessageDialog::PrepareToShow(const UserMessages::Message& message) {
  centring_->reference_form = application_.MainForm();
  centring_->CenterForm();
  const UserMessages::MessageContent content = UserMessages::ContentOf(message);
  setWindowTitle(QString::fromStdString(content.caption));
  first_line_panel_->setText(QString::fromStdString(content.line1));
  second_line_panel_->setText(QString::fromStdString(content.line2));
  yes_button_->setVisible(content.yes_visible);
  no_button_->setVisible(content.no_visible);
  ok_button_->setVisible(content.info_visible);
  using Button = UserMessages::MessageContent::Button;
  (content.focus == Button::Yes ? yes_button_ : ok_button_)->setFocus(Qt::OtherFocusReason);
}

void MessageDialog::YesClicked() {
  answer_ = UserMessages::Answer::Yes;
  accept();
}

void MessageDialog::NoClicked() {
  answer_ = UserMessages::Answer::No;
  reject();
}

void MessageDialog::OkClicked() {
  answer_ = UserMessages::Answer::None;
  accept();
}

void MessageDialog::reject() {
  // QDialog's close event comes here, and is ignored when the dialog stays up.
  if (!IsQuestion()) return;
  QDialog::reject();  // the answer is the "No" given at showing
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
  // Escape is the No button's: it closes a question as "No" and does nothing
  // to an information message.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (no_button_->isVisible()) no_button_->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

MessageDialog& MessageDialogOnDemand::Dialog() {
  if (!dialog_) dialog_ = std::make_unique<MessageDialog>(application_);
  return *dialog_;
}
