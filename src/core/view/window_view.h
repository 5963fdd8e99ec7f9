// A window as its logic sees it: a few operations on the window's named
// controls, whatever toolkit draws them. Each window names its controls with
// its own enum; the Qt forms implement this interface, and tests drive the
// logic through a fake.
#pragma once

#include <string>
#include <string_view>

namespace View {

template <class Control>
class WindowView {
 public:
  virtual ~WindowView() = default;
  // Text of a box, or caption of a panel.
  virtual std::string Text(Control control) const = 0;
  virtual void SetText(Control control, std::string_view text) = 0;
  // Selected item of a list, -1 for none.
  virtual int ItemIndex(Control list) const = 0;
  // Selects an item; an index outside the list leaves nothing selected.
  virtual void SetItemIndex(Control list, int index) = 0;
  virtual void SetFocus(Control control) = 0;
};

}  // namespace View
