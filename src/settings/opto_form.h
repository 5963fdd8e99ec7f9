// TOptoForm: the settings dialog, shown modally by the main window's Setup.
#pragma once

#include <QDialog>

#include "dialogs/form_center_component.h"

class TOptoForm : public QDialog {
 public:
  explicit TOptoForm(QWidget* parent = nullptr);

  // Centres the dialog over the main window, shows it and returns when closed.
  int ShowModal();
  void FormShow();

  TFormCenter* FormCenter1;
};

extern TOptoForm* OptoForm;
