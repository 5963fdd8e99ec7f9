// The main window's controls as plain values, for driving its logic without
// a screen.
#pragma once

#include <map>
#include <string>

#include "core/trip/main_window_view.h"

namespace testing_support {

class FakeFuelWindow final : public FuelUnit::FuelWindow {
 public:
  std::map<FuelUnit::Control, std::string> texts;
  std::map<FuelUnit::Control, int> items;
  FuelUnit::Control focus = FuelUnit::Control::Edit_1;
  int focus_moves = 0;

  std::string Text(FuelUnit::Control c) const override {
    auto it = texts.find(c);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetText(FuelUnit::Control c, std::string_view text) override { texts[c] = text; }
  int ItemIndex(FuelUnit::Control c) const override {
    auto it = items.find(c);
    return it == items.end() ? -1 : it->second;
  }
  // Two items in every list, as in the real window.
  void SetItemIndex(FuelUnit::Control c, int index) override {
    items[c] = (index >= 0 && index < 2) ? index : -1;
  }
  void SetFocus(FuelUnit::Control c) override {
    focus = c;
    ++focus_moves;
  }
};

}  // namespace testing_support
