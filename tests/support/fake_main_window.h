// The main window's controls as plain values, for driving its logic without
// a screen.
#pragma once

#include "core/trip/main_window_view.h"
#include "support/fake_window.h"

namespace TestingSupport {

using FakeMainWindow = FakeWindow<Trip::Control>;

}  // namespace TestingSupport
