// The settings dialog as its logic sees it: a few operations on named
// controls. The Qt form implements it; tests drive the logic through a fake.
#pragma once

#include <string>
#include <string_view>

namespace Settings {

// clang-format off
enum class Control {
  Tank1SizeBox, Tank2SizeBox, MaxMpgBox, MinMpgBox, MaxCostBox, MinCostBox, PumpPriceBox,  // numeric boxes
  VehicleNameBox, CurrencyBox,                                                   // text boxes
  DistanceUnitList, Fuel1CostModeList, Fuel2CostModeList, GallonKindList,                               // drop-down lists
  SettingsPathPanel,                                                               // settings file path
};
// clang-format on

class SettingsView {
 public:
  virtual ~SettingsView() = default;
  // Text of a box, or caption of the panel.
  virtual std::string Text(Control control) const = 0;
  virtual void SetText(Control control, std::string_view text) = 0;
  // Selected item of a list, -1 for none.
  virtual int ItemIndex(Control list) const = 0;
  // Selects an item; an index outside the list leaves nothing selected.
  virtual void SetItemIndex(Control list, int index) = 0;
  virtual void SetFocus(Control control) = 0;
};

}  // namespace Settings
