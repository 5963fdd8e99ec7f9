/*
 * Builds the fixed-size settings dialog and runs it modally. The place set in the constructor is
 * only a starting point, since ShowModal centres the dialog before each run.
 */
#include "settings/opto_form.h"

#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/widgets.h"

TOptoForm* OptoForm = nullptr;

namespace {
constexpr QSize kClientSize{444, 304};
constexpr QPoint kDesignedPlace{370, 242};
constexpr std::uint32_t kWindowColor = 8413248;
}  // namespace

TOptoForm::TOptoForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setFixedSize(kClientSize);
  move(kDesignedPlace);
  setWindowTitle(QStringLiteral("  Change Default Settings"));
  SetBackground(this, kWindowColor);
  setFont(UiFont("MS Sans Serif", 11));
  setWindowIcon(QIcon(QStringLiteral(":/icons/tovycalc-32.png")));
  FormCenter1 = new TFormCenter(this);
}

int TOptoForm::ShowModal() {
  FormShow();
  return exec();
}

void TOptoForm::FormShow() {
  // Looked up at each showing, and set before CenterForm so that the centring has the current main
  // window to refer to.
  FormCenter1->ReferenceForm = Application.MainForm();
  FormCenter1->CenterForm();
}
