// The settings dialog's controls as plain values, for driving its logic
// without a screen.
#pragma once

#include <map>
#include <string>

#include "core/settings/settings_view.h"

namespace testing_support {

class FakeSettingsView final : public Settings::SettingsView {
 public:
  std::map<Settings::Control, std::string> texts;
  std::map<Settings::Control, int> items;
  Settings::Control focus = Settings::Control::MaxMpgBox;
  int focus_moves = 0;

  std::string Text(Settings::Control c) const override {
    auto it = texts.find(c);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetText(Settings::Control c, std::string_view text) override { texts[c] = text; }
  int ItemIndex(Settings::Control c) const override {
    auto it = items.find(c);
    return it == items.end() ? -1 : it->second;
  }
  // Two items in every list, as in the real dialog.
  void SetItemIndex(Settings::Control c, int index) override {
    items[c] = (index >= 0 && index < 2) ? index : -1;
  }
  void SetFocus(Settings::Control c) override {
    focus = c;
    ++focus_moves;
  }
};

}  // namespace testing_support
