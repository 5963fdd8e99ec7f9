#include "gui/windows/message_dialog.h"

#include <QKeyEvent>

#include "gui/widgets/colors.h"
#include "gui/buttons/program_button.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"

TMessForm* MessForm = nullptr;

namespace {

// Layout, in client pixels.
constexpr QSize kClientSize{276, 96};
constexpr QPoint kDesignedPlace{474, 367};
constexpr QRect kMessPan1{8, 6, 260, 24};
constexpr QRect kMessPan2{8, 30, 260, 24};
constexpr int kButtonTop = 64;
constexpr QSize kButtonSize{68, 25};
constexpr int kYesLeft = 8, kInfoLeft = 108, kNoLeft = 200;
constexpr int kButtonSpacing = 8;
// Both colours of each fixed background, so that a dark desktop palette
// changes neither.
constexpr ColorPair kWindowColors{8413248, clWhite};
constexpr ColorPair kPanelColors{clWhite, clBlack};

// A button with a two-image glyph strip (normal and disabled).
TBitBtnWithColor* MakeButton(QWidget* parent, const char* caption, int left, const char* glyph,
                             int modal_result) {
  auto* button = MakeProgramButton(parent, QRect(QPoint(left, kButtonTop), kButtonSize),
                                   QString::fromLatin1(caption), UiFont("MS Sans Serif", 11),
                                   kButtonSpacing, glyph);
  button->SetNumGlyphs(2);
  button->SetModalResult(modal_result);
  return button;
}

}  // namespace

TMessForm::TMessForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  // Screen readers announce an alert and read its lines when it appears.
  SetAccessibleRole(this, QAccessible::AlertMessage);
  setFixedSize(kClientSize);
  move(kDesignedPlace);
  setModal(true);
  SetBackground(this, kWindowColors);
  setFont(UiFont("MS Sans Serif", 11));

  MessPan1 = new PanelLabel(this, kPanelColors);
  Place(MessPan1, kMessPan1);
  MessPan1->setFrameStyle(QFrame::NoFrame);
  MessPan1->setFont(UiFont("MS Sans Serif", 11));
  MessPan2 = new PanelLabel(this, kPanelColors);
  Place(MessPan2, kMessPan2);
  MessPan2->setFrameStyle(QFrame::NoFrame);

  YesBtn = MakeButton(this, "&Yes", kYesLeft, "message_yes", mrYes);
  InfoBtn = MakeButton(this, "&OK", kInfoLeft, "message_ok", mrOk);
  NoBtn = MakeButton(this, "&No", kNoLeft, "message_no", mrNo);
  YesBtn->SetDefault(true);
  InfoBtn->SetDefault(true);
  NoBtn->SetCancel(true);
  setTabOrder(YesBtn, InfoBtn);
  setTabOrder(InfoBtn, NoBtn);
  connect(YesBtn, &TBitBtnWithColor::OnClick, this, &TMessForm::YesBtnClick);
  connect(InfoBtn, &TBitBtnWithColor::OnClick, this, &TMessForm::InfoBtnClick);
  connect(NoBtn, &TBitBtnWithColor::OnClick, this, &TMessForm::NoBtnClick);

  FormCenter1 = new TFormCenter(this);
}

TMessForm::~TMessForm() {
  if (MessForm == this) MessForm = nullptr;
}

void TMessForm::ShowModal() {
  FormShow();
  // A question is answered "No" until its Yes button is pressed, so that no
  // other way out can give back the "Yes" of an earlier question.
  if (IsQuestion()) ShowMess::MessAnswer = "No";
  exec();
}

bool TMessForm::IsQuestion() const {
  return NoBtn->isVisibleTo(this);
}

void TMessForm::FormShow() {
  FormCenter1->ReferenceForm = Application.MainForm();
  FormCenter1->CenterForm();
  const ShowMess::MessFormContent content = ShowMess::ContentForMode();
  setWindowTitle(QString::fromStdString(content.caption));
  MessPan1->setText(QString::fromStdString(content.line1));
  MessPan2->setText(QString::fromStdString(content.line2));
  if (!content.mode_known) return;
  YesBtn->setVisible(content.yes_visible);
  NoBtn->setVisible(content.no_visible);
  InfoBtn->setVisible(content.info_visible);
  using Button = ShowMess::MessFormContent::Button;
  (content.focus == Button::Yes ? YesBtn : InfoBtn)->setFocus(Qt::OtherFocusReason);
}

void TMessForm::YesBtnClick() {
  ShowMess::MessAnswer = "Yes";
  accept();
}

void TMessForm::NoBtnClick() {
  ShowMess::MessAnswer = "No";
  reject();
}

void TMessForm::InfoBtnClick() {
  ShowMess::MessAnswer = "";
  accept();
}

void TMessForm::reject() {
  // QDialog's close event comes here, and is ignored when the dialog stays up.
  if (!IsQuestion()) return;
  QDialog::reject();  // the answer is the "No" given at showing
}

void TMessForm::keyPressEvent(QKeyEvent* event) {
  // Escape is the No button's: it closes a question as "No" and does nothing
  // to an information message.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (NoBtn->isVisible()) NoBtn->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

TMessForm* EnsureMessForm() {
  if (MessForm == nullptr) MessForm = new TMessForm();
  return MessForm;
}

namespace {
// Shows MessForm, making it first when a message comes before it was created.
class MessFormOnDemand final : public ShowMess::MessDialog {
 public:
  void ShowModal() override { EnsureMessForm()->ShowModal(); }
};
}  // namespace

void InstallMessForm() {
  static MessFormOnDemand on_demand;
  ShowMess::SetMessDialog(&on_demand);
}
