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

  FirstLinePanel = build.PlainPanel(kFirstLinePanel, kBoxColors);
  FirstLinePanel->setFont(UiFont("MS Sans Serif", 11));
  SecondLinePanel = build.PlainPanel(kSecondLinePanel, kBoxColors);

  YesButton = build.Button(kYesButton);
  OkButton = build.Button(kOkButton);
  NoButton = build.Button(kNoButton);
  for (ColorButton* button : {YesButton, OkButton, NoButton}) button->SetNumGlyphs(2);
  YesButton->SetModalResult(kModalYes);
  OkButton->SetModalResult(kModalOk);
  NoButton->SetModalResult(kModalNo);
  YesButton->SetDefault(true);
  OkButton->SetDefault(true);
  NoButton->SetCancel(true);
  setTabOrder(YesButton, OkButton);
  setTabOrder(OkButton, NoButton);
  connect(YesButton, &ColorButton::OnClick, this, &MessageDialog::YesClicked);
  connect(OkButton, &ColorButton::OnClick, this, &MessageDialog::OkClicked);
  connect(NoButton, &ColorButton::OnClick, this, &MessageDialog::NoClicked);

  Centring = new DialogCentring(this);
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

bool MessageDialog::IsQuestion() const {
  return NoButton->isVisibleTo(this);
}

void MessageDialog::PrepareToShow(const UserMessages::Message& message) {
  Centring->ReferenceForm = application_.MainForm();
  Centring->CenterForm();
  const UserMessages::MessageContent content = UserMessages::ContentOf(message);
  setWindowTitle(QString::fromStdString(content.caption));
  FirstLinePanel->setText(QString::fromStdString(content.line1));
  SecondLinePanel->setText(QString::fromStdString(content.line2));
  YesButton->setVisible(content.yes_visible);
  NoButton->setVisible(content.no_visible);
  OkButton->setVisible(content.info_visible);
  using Button = UserMessages::MessageContent::Button;
  (content.focus == Button::Yes ? YesButton : OkButton)->setFocus(Qt::OtherFocusReason);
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
    if (NoButton->isVisible()) NoButton->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

MessageDialog& MessageDialogOnDemand::Dialog() {
  if (!dialog_) dialog_ = std::make_unique<MessageDialog>(application_);
  return *dialog_;
}
