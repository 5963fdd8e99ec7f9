// MainWindow: the main window. Its handlers' logic lives in
// core/trip/trip_calculation.h; this class lays out the controls and gives
// the logic access to them.
#pragma once

#include <QLabel>
#include <QWidget>

#include "core/trip/main_window_view.h"
#include "gui/buttons/color_button.h"
#include "gui/widgets/drop_down_list.h"
#include "gui/widgets/filtered_box.h"
#include "gui/widgets/named_controls.h"
#include "gui/widgets/panel_label.h"

class MainWindow : public QWidget, public NamedControls<Trip::MainWindowView, Trip::Control> {
 public:
  explicit MainWindow(QWidget* parent = nullptr);

  void Initialise();
  void ShowSettings();
  void ApplyClicked();
  void ClipClicked();
  void NumericKeyPressed(FilteredBox& box, char32_t& key);
  void SetupClicked();
  void ExitClicked();

  FilteredBox *DistanceBox, *Fuel1LitresBox, *Fuel1CostBox, *Fuel2LitresBox, *Fuel2CostBox;
  DropDownList *DistanceUnitList, *Fuel1CostModeList, *Fuel2CostModeList;
  PanelLabel *MilesPerGallonPanel, *MilesPerLitrePanel, *KmPerLitrePanel, *CostPer100MilesPanel,
      *CostPer100KmPanel, *MilesPerTankPanel, *KmPerTankPanel, *TankLitresPanel;
  PanelLabel *CurrencyPanel, *TotalCostPanel, *SavingPanel, *VehicleNamePanel;
  ColorButton *ExitButton, *ApplyButton, *ClipButton, *SetupButton;
  QLabel *TitleBanner, *FuelGauge;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

extern MainWindow* TheMainWindow;
