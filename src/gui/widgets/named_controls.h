// A window's controls by name, and the operations its logic uses on them
// (text, selected item, focus), for any window interface of that shape.
//
//   class MainWindow : public QWidget,
//                     public NamedControls<Trip::MainWindowView, Trip::Control> {...};
//   controls_[Control::DistanceBox] = edit;    // in the constructor
//
// The controls are the window's own; callers and tests reach one by its id,
// the one door into the window:
//
//   window.ControlAs<FilteredBox>(Control::DistanceBox)->text()   // "0"
#pragma once

#include <QWidget>
#include <map>
#include <string>
#include <string_view>

#include "gui/widgets/control_text.h"

template <class Window, class Id>
class NamedControls : public Window {
 public:
  std::string Text(Id control) const override { return ControlText(controls_.at(control)); }
  void SetText(Id control, std::string_view text) override {
    SetControlText(controls_.at(control), text);
  }
  int ItemIndex(Id list) const override { return ControlItemIndex(controls_.at(list)); }
  void SetItemIndex(Id list, int index) override { SetControlItemIndex(controls_.at(list), index); }
  void SetFocus(Id control) override { FocusControl(controls_.at(control)); }

  // The widget of `control`; every id of the window has one.
  QWidget* ControlWidget(Id control) const { return controls_.at(control); }
  // The widget of `control` as the class it is made of, or null when it is
  // not a `Widget`: ControlAs<DropDownList>(Control::DistanceUnitList).
  template <class Widget>
  Widget* ControlAs(Id control) const {
    return dynamic_cast<Widget*>(controls_.at(control));
  }

 protected:
  std::map<Id, QWidget*> controls_;
};
