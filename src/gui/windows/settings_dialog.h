// TOptoForm: the settings dialog, shown modally by the main window's Setup.
// Its handlers' logic lives in opto_logic.h; this class lays out the controls
// and gives the logic access to them.
#pragma once

#include <QDialog>
#include <QLabel>

#include "gui/buttons/color_button.h"
#include "gui/windows/dialog_centring.h"
#include "gui/widgets/named_controls.h"
#include "gui/widgets/widgets.h"
#include "core/settings/settings_view.h"

class TOptoForm : public QDialog, public NamedControls<Options::OptoWindow, Options::Control> {
 public:
  explicit TOptoForm(QWidget* parent = nullptr);

  // Centres the dialog over the main window, fills it from the settings,
  // shows it and returns when it has closed.
  int ShowModal();

  void FormShow();
  void SaveBtnClick();
  // Saves first when anything was changed, then closes whatever the save did.
  void ExitBtnClick();
  // Opens "Tovyhelp.chm" of the current folder with the desktop's viewer, or
  // says what is missing (help_desk.h). F1 does the same.
  void HelpBtnClick();
  void DropBoxChange();
  void CheckKeyPress(KeyPressEdit& box, char32_t& key);

  TFormCenter* FormCenter1;
  PanelLabel* Panel4;
  KeyPressEdit *TnkSize1, *TnkSize2, *MaxiEdit, *MiniEdit, *MaxiCost, *MiniCost, *GasPrice;
  QLineEdit *NameEdit, *CrcyEdit;
  ListBox *DistaPik, *GalloPik, *Cost1Pik, *Cost2Pik;
  TBitBtnWithColor *ExitBtn, *SaveBtn, *HelpBtn;

 protected:
  // FormClose: runs the save step of ExitBtnClick unless this closing was
  // started by ExitBtnClick, which has run it already.
  void closeEvent(QCloseEvent* event) override;
  // Neither Enter nor Escape closes the dialog or presses a button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool closing_by_exit_ = false;
};

extern TOptoForm* OptoForm;

// OptoForm, made on first use: the first window needs nothing of it, so the
// program starts without building it.
TOptoForm* EnsureOptoForm();
