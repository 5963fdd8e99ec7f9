// The settings dialog as its logic sees it: a few operations on named
// controls. The Qt form implements it; tests drive the logic through a fake.
#pragma once

#include <string>
#include <string_view>

namespace Options {

// clang-format off
enum class Control {
  TnkSize1, TnkSize2, MaxiEdit, MiniEdit, MaxiCost, MiniCost, GasPrice,  // numeric boxes
  NameEdit, CrcyEdit,                                                   // text boxes
  DistaPik, Cost1Pik, Cost2Pik, GalloPik,                               // drop-down lists
  Panel4,                                                               // settings file path
};
// clang-format on

class OptoWindow {
 public:
  virtual ~OptoWindow() = default;
  // Text of a box, or caption of the panel.
  virtual std::string Text(Control control) const = 0;
  virtual void SetText(Control control, std::string_view text) = 0;
  // Selected item of a list, -1 for none.
  virtual int ItemIndex(Control list) const = 0;
  // Selects an item; an index outside the list leaves nothing selected.
  virtual void SetItemIndex(Control list, int index) = 0;
  virtual void SetFocus(Control control) = 0;
};

}  // namespace Options
