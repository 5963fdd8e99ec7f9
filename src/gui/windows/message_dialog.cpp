#include "gui/windows/message_dialog.h"

#include <QKeyEvent>

#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/buttons/program_button.h"
#include "gui/widgets/accessibility.h"
#include "gui/widgets/colors.h"
#include "gui/widgets/palettes.h"
#include "gui/widgets/placement.h"

MessageDialog* TheMessageDialog = nullptr;

namespace {

// Layout, in client pixels.
constexpr QSize kClientSize{276, 96};
constexpr QPoint kDesignedPlace{474, 367};
constexpr QRect kFirstLinePanel{8, 6, 260, 24};
constexpr QRect kSecondLinePanel{8, 30, 260, 24};
constexpr int kButtonTop = 64;
constexpr QSize kButtonSize{68, 25};
constexpr int kYesLeft = 8, kInfoLeft = 108, kNoLeft = 200;
constexpr int kButtonSpacing = 8;
// Both colours of each fixed background, so that a dark desktop palette
// changes neither.
constexpr ColorPair kWindowColors{8413248, kWhiteColor};
constexpr ColorPair kPanelColors{kWhiteColor, kBlackColor};

// A button with a two-image glyph strip (normal and disabled).
ColorButton* MakeButton(QWidget* parent, const char* caption, int left, const char* glyph,
                        int modal_result) {
  auto* button = MakeProgramButton(parent, QRect(QPoint(left, kButtonTop), kButtonSize),
                                   QString::fromLatin1(caption), UiFont("MS Sans Serif", 11),
                                   kButtonSpacing, glyph);
  button->SetNumGlyphs(2);
  button->SetModalResult(modal_result);
  return button;
}

}  // namespace

MessageDialog::MessageDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  // Screen readers announce an alert and read its lines when it appears.
  SetAccessibleRole(this, QAccessible::AlertMessage);
  setFixedSize(kClientSize);
  move(kDesignedPlace);
  setModal(true);
  SetBackground(this, kWindowColors);
  setFont(UiFont("MS Sans Serif", 11));

  FirstLinePanel = new PanelLabel(this, kPanelColors);
  Place(FirstLinePanel, kFirstLinePanel);
  FirstLinePanel->setFrameStyle(QFrame::NoFrame);
  FirstLinePanel->setFont(UiFont("MS Sans Serif", 11));
  SecondLinePanel = new PanelLabel(this, kPanelColors);
  Place(SecondLinePanel, kSecondLinePanel);
  SecondLinePanel->setFrameStyle(QFrame::NoFrame);

  YesButton = MakeButton(this, "&Yes", kYesLeft, "message_yes", kModalYes);
  OkButton = MakeButton(this, "&OK", kInfoLeft, "message_ok", kModalOk);
  NoButton = MakeButton(this, "&No", kNoLeft, "message_no", kModalNo);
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

MessageDialog::~MessageDialog() {
  if (TheMessageDialog == this) TheMessageDialog = nullptr;
}

void MessageDialog::ShowModal() {
  PrepareToShow();
  // A question is answered "No" until its Yes button is pressed, so that no
  // other way out can give back the "Yes" of an earlier question.
  if (IsQuestion()) UserMessages::LastAnswer = "No";
  exec();
}

bool MessageDialog::IsQuestion() const {
  return NoButton->isVisibleTo(this);
}

void MessageDialog::PrepareToShow() {
  Centring->ReferenceForm = Application.MainForm();
  Centring->CenterForm();
  const UserMessages::MessageContent content = UserMessages::ContentForKind();
  setWindowTitle(QString::fromStdString(content.caption));
  FirstLinePanel->setText(QString::fromStdString(content.line1));
  SecondLinePanel->setText(QString::fromStdString(content.line2));
  if (!content.mode_known) return;
  YesButton->setVisible(content.yes_visible);
  NoButton->setVisible(content.no_visible);
  OkButton->setVisible(content.info_visible);
  using Button = UserMessages::MessageContent::Button;
  (content.focus == Button::Yes ? YesButton : OkButton)->setFocus(Qt::OtherFocusReason);
}

void MessageDialog::YesClicked() {
  UserMessages::LastAnswer = "Yes";
  accept();
}

void MessageDialog::NoClicked() {
  UserMessages::LastAnswer = "No";
  reject();
}

void MessageDialog::OkClicked() {
  UserMessages::LastAnswer = "";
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

MessageDialog* EnsureMessageDialog() {
  if (TheMessageDialog == nullptr) TheMessageDialog = new MessageDialog();
  return TheMessageDialog;
}

namespace {
// Shows TheMessageDialog, making it first when a message comes before it was created.
class MessageDialogOnDemand final : public UserMessages::MessageView {
 public:
  void ShowModal() override { EnsureMessageDialog()->ShowModal(); }
};
}  // namespace

void InstallMessageDialog() {
  static MessageDialogOnDemand on_demand;
  UserMessages::SetMessageView(&on_demand);
}
