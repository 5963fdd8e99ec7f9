// Reports how long one Apply takes: through the real main window (offscreen)
// and through the logic alone with the window's controls as plain values.
// A measuring tool, not a test: run build/apply_benchmark.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/messages/messages.h"
#include "core/settings/settings_file.h"
#include "core/trip/trip_model.h"
#include "gui/app/application.h"
#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"
#include "support/fake_main_window.h"
#include "support/temp_folder.h"
#include "support/window_parts.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double MedianMicroseconds(int rounds, int per_round, F&& apply) {
  std::vector<double> samples;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    for (int i = 0; i < per_round; ++i) apply();
    const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
    samples.push_back(spent.count() / per_round);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

template <class Window>
void EnterFirstExample(Window& window) {
  using Trip::Control;
  const char* values[] = {"320", "40", "60", "0", "0"};
  const Control boxes[] = {Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox,
                           Control::Fuel2LitresBox, Control::Fuel2CostBox};
  for (int i = 0; i < 5; ++i) window.SetText(boxes[i], values[i]);
}

}  // namespace

int main() {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // The program's objects as main() makes them, in a folder of their own.
  DesktopApplication application;
  application.Initialize();
  TestingSupport::TempFolder folder;
  MessageDialogOnDemand message_dialog(application);
  UserMessages::Messages messages(&message_dialog);
  Settings::SettingsStore settings;
  MainWindow main_window(application, settings, messages);
  main_window.show();
  QApplication::processEvents();

  constexpr int kRounds = 15, kPerRound = 2000;
  EnterFirstExample(main_window);
  // Pressed as a user presses it: the button's click runs the handler.
  ColorButton* apply = TestingSupport::FindButton(main_window, "Apply");
  const double window_us = MedianMicroseconds(kRounds, kPerRound, [&] { apply->click(); });

  // The same settings and messages, with a model of its own over plain values.
  TestingSupport::FakeMainWindow fake;
  Trip::TripModel model(settings, messages);
  model.ShowSettings(fake);
  EnterFirstExample(fake);
  const double logic_us = MedianMicroseconds(kRounds, kPerRound, [&] { model.ApplyClicked(fake); });

  std::printf("One Apply (320 miles, 40 litres, 60; no messages), median of %d rounds of %d:\n",
              kRounds, kPerRound);
  std::printf("  through the real window: %8.2f us\n", window_us);
  std::printf("  logic alone:             %8.2f us\n", logic_us);
  std::printf("  result shown: %s mpg\n",
              main_window.ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)
                  ->text()
                  .toUtf8()
                  .constData());
  std::printf("  logic alone shows: %s mpg\n",
              fake.Text(Trip::Control::MilesPerGallonPanel).c_str());
  return 0;
}
