// The settings dialog's controls as plain values, for driving its logic
// without a screen. The focus starts on the maximum MPG box.
#pragma once

#include "core/settings/settings_view.h"
#include "support/fake_window.h"

namespace TestingSupport {

using FakeSettingsView = FakeWindow<Settings::Control, Settings::Control::MaxMpgBox>;

}  // namespace TestingSupport
