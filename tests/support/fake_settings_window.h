// The settings dialog's controls as plain values, for driving its logic
// without a screen.
#pragma once

#include <map>
#include <string>

#include "core/settings/settings_view.h"

namespace testing_support {

class FakeOptoWindow final : public Options::OptoWindow {
 public:
  std::map<Options::Control, std::string> texts;
  std::map<Options::Control, int> items;
  Options::Control focus = Options::Control::MaxiEdit;
  int focus_moves = 0;

  std::string Text(Options::Control c) const override {
    auto it = texts.find(c);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetText(Options::Control c, std::string_view text) override { texts[c] = text; }
  int ItemIndex(Options::Control c) const override {
    auto it = items.find(c);
    return it == items.end() ? -1 : it->second;
  }
  // Two items in every list, as in the real dialog.
  void SetItemIndex(Options::Control c, int index) override {
    items[c] = (index >= 0 && index < 2) ? index : -1;
  }
  void SetFocus(Options::Control c) override {
    focus = c;
    ++focus_moves;
  }
};

}  // namespace testing_support
