// The main window as the trip logic sees it: a few operations on named
// controls. The Qt form implements it; tests drive the logic through a fake.
#pragma once

#include <string>
#include <string_view>

namespace Trip {

enum class Control {
  DistanceBox,
  Fuel1LitresBox,
  Fuel1CostBox,
  Fuel2LitresBox,
  Fuel2CostBox,  // input boxes
  DistanceUnitList,
  Fuel1CostModeList,
  Fuel2CostModeList,  // drop-down lists
  TotalCostPanel,
  SavingPanel,  // cost panels
  MilesPerGallonPanel,
  MilesPerLitrePanel,
  KmPerLitrePanel,
  CostPer100MilesPanel,
  CostPer100KmPanel,  // result panels
  MilesPerTankPanel,
  KmPerTankPanel,
  TankLitresPanel,
  VehicleNamePanel,
  CurrencyPanel,  // vehicle and currency names
};

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  // Text of a box, or caption of a panel.
  virtual std::string Text(Control control) const = 0;
  virtual void SetText(Control control, std::string_view text) = 0;
  // Selected item of a list, -1 for none.
  virtual int ItemIndex(Control list) const = 0;
  // Selects an item; an index outside the list leaves nothing selected.
  virtual void SetItemIndex(Control list, int index) = 0;
  virtual void SetFocus(Control control) = 0;
};

}  // namespace Trip
