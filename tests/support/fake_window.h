// A window's controls as plain values, for driving its logic without a
// screen. It also records where the focus went and how often it moved.
//
//   FakeWindow<Trip::Control> window;              // the focus starts on the first control
//   FakeWindow<Settings::Control, Settings::Control::MaxMpgBox> dialog;
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/view/window_view.h"

namespace TestingSupport {

template <class Control, Control kStartFocus = Control{}>
class FakeWindow final : public View::WindowView<Control> {
 public:
  std::map<Control, std::string> texts;
  std::map<Control, int> items;
  Control focus = kStartFocus;
  int focus_moves = 0;

  std::string Text(Control c) const override {
    auto it = texts.find(c);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetText(Control c, std::string_view text) override { texts[c] = text; }
  int ItemIndex(Control c) const override {
    auto it = items.find(c);
    return it == items.end() ? -1 : it->second;
  }
  // Two items in every list, as in both real windows.
  void SetItemIndex(Control c, int index) override {
    items[c] = (index >= 0 && index < 2) ? index : -1;
  }
  void SetFocus(Control c) override {
    focus = c;
    ++focus_moves;
  }
};

}  // namespace TestingSupport
