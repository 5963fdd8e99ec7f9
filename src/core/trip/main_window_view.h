// The main window as the trip logic sees it: its controls by name, reached
// through the window view every window shares.
#pragma once

#include "core/view/window_view.h"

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

using MainWindowView = View::WindowView<Control>;

}  // namespace Trip
