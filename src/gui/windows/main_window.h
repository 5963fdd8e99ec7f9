// TFuelForm: the main window. Its handlers' logic lives in fuel_unit.h; this
// class lays out the controls and gives the logic access to them.
#pragma once

#include <QLabel>
#include <QWidget>

#include "core/trip/main_window_view.h"
#include "gui/buttons/color_button.h"
#include "gui/widgets/named_controls.h"
#include "gui/widgets/widgets.h"

class TFuelForm : public QWidget, public NamedControls<FuelUnit::FuelWindow, FuelUnit::Control> {
 public:
  explicit TFuelForm(QWidget* parent = nullptr);

  void FormCreate();
  void StartData();
  void CalcBtnClick();
  void ClipBtnClick();
  void SetMonoBuffer();
  void SetDualBuffer();
  void Edit_1KeyPress(KeyPressEdit& box, char32_t& key);
  void OptoBtnClick();
  void ExitBtnClick();

  KeyPressEdit *Edit_1, *Edit_2, *Edit_3, *Edit_4, *Edit_5;
  ListBox *DistaPick, *CostPick1, *CostPick2;
  PanelLabel *Fdata_1, *Fdata_2, *Fdata_3, *Fdata_4, *Fdata_5, *Fdata_6, *Fdata_7, *Fdata_8;
  PanelLabel *CrcyPan, *CostPan, *SavePan, *NamePan;
  TBitBtnWithColor *ExitBtn, *CalcBtn, *ClipBtn, *OptoBtn;
  QLabel *Image2, *Image3;

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose
};

extern TFuelForm* FuelForm;
