// The main window as the trip logic sees it: a few operations on named
// controls. The Qt form implements it; tests drive the logic through a fake.
#pragma once

#include <string>
#include <string_view>

namespace FuelUnit {

enum class Control {
  Edit_1,
  Edit_2,
  Edit_3,
  Edit_4,
  Edit_5,  // input boxes
  DistaPick,
  CostPick1,
  CostPick2,  // drop-down lists
  CostPan,
  SavePan,  // cost panels
  Fdata_1,
  Fdata_2,
  Fdata_3,
  Fdata_4,
  Fdata_5,  // result panels
  Fdata_6,
  Fdata_7,
  Fdata_8,
  NamePan,
  CrcyPan,  // vehicle and currency names
};

class FuelWindow {
 public:
  virtual ~FuelWindow() = default;
  // Text of a box, or caption of a panel.
  virtual std::string Text(Control control) const = 0;
  virtual void SetText(Control control, std::string_view text) = 0;
  // Selected item of a list, -1 for none.
  virtual int ItemIndex(Control list) const = 0;
  // Selects an item; an index outside the list leaves nothing selected.
  virtual void SetItemIndex(Control list, int index) = 0;
  virtual void SetFocus(Control control) = 0;
};

}  // namespace FuelUnit
