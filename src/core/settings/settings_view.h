// The settings dialog as its logic sees it: its controls by name, reached
// through the window view every window shares.
#pragma once

#include "core/view/window_view.h"

namespace Settings {

// clang-format off
enum class Control {
  Tank1SizeBox, Tank2SizeBox, MaxMpgBox, MinMpgBox, MaxCostBox, MinCostBox, PumpPriceBox,  // numeric boxes
  VehicleNameBox, CurrencyBox,                                                   // text boxes
  DistanceUnitList, Fuel1CostModeList, Fuel2CostModeList, GallonKindList,                               // drop-down lists
  SettingsPathPanel,                                                               // settings file path
};
// clang-format on

using SettingsView = View::WindowView<Control>;

}  // namespace Settings
