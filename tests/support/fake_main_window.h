// The main window's controls as plain values, for driving its logic without
// a screen.
#pragma once

#include "core/trip/main_window_view.h"
#include "support/fake_window.h"

namespace testing_support {

using FakeMainWindow = FakeWindow<Trip::Control>;

}  // namespace testing_support
