// A window's controls by name, and the operations its logic uses on them
// (text, selected item, focus), for any window interface of that shape.
//
//   class MainWindow : public QWidget,
//                     public NamedControls<Trip::MainWindowView, Trip::Control> {...};
//   controls_[Control::DistanceBox] = edit;    // in the constructor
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

 protected:
  std::map<Id, QWidget*> controls_;
};
