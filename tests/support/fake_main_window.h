// The main window's controls as plain values, for driving its logic without
// a screen.
#pragma once

#include <map>
#include <string>

#include "core/trip/main_window_view.h"

namespace testing_support {

class FakeMainWindow final : public Trip::MainWindowView {
 public:
  std::map<Trip::Control, std::string> texts;
  std::map<Trip::Control, int> items;
  Trip::Control focus = Trip::Control::DistanceBox;
  int focus_moves = 0;

  std::string Text(Trip::Control c) const override {
    auto it = texts.find(c);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetText(Trip::Control c, std::string_view text) override { texts[c] = text; }
  int ItemIndex(Trip::Control c) const override {
    auto it = items.find(c);
    return it == items.end() ? -1 : it->second;
  }
  // Two items in every list, as in the real window.
  void SetItemIndex(Trip::Control c, int index) override {
    items[c] = (index >= 0 && index < 2) ? index : -1;
  }
  void SetFocus(Trip::Control c) override {
    focus = c;
    ++focus_moves;
  }
};

}  // namespace testing_support
