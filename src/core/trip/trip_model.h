// The main window's model: the trip figures and report of the last Apply,
// over the settings and messages it was given, free of any widget toolkit.
//
//   Trip::TripModel model(store, messages);
//   model.Initialise(window);      // settings read, every box and panel "0", ShowSettings
//   model.ApplyClicked(window);    // figures worked out and shown
//   model.ClipClicked(window, runtime::Now());   // report on the clipboard
#pragma once

#include "core/messages/messages.h"
#include "core/settings/settings_file.h"
#include "core/text/date_time.h"
#include "core/trip/main_window_view.h"
#include "core/trip/trip_figures.h"
#include "core/trip/trip_report.h"

namespace Trip {

class TripModel {
 public:
  TripModel(Settings::SettingsStore& settings, UserMessages::Messages& messages)
      : settings_(settings), messages_(messages) {}

  const TripFigures& Figures() const { return figures_; }
  TripFigures& Figures() { return figures_; }
  const TripReport& Report() const { return report_; }

  // Reads the settings file, writes "0" into the five boxes and ten result
  // panels, then runs ShowSettings.
  void Initialise(MainWindowView& window);

  // Copies tank sizes, expected MPG range and pump price from the settings
  // into the figures, selects the three lists from the settings, shows the
  // tank 1 size in TankLitresPanel ("55.00") and the two names. Nothing
  // else changes.
  void ShowSettings(MainWindowView& window);

  // Apply: ApplyTrip (trip_calculation.h) on these figures; true when every
  // result was worked out and shown.
  bool ApplyClicked(MainWindowView& window);

  // Clip: "Nothing to COPY - Apply first." until an Apply has shown its
  // results; otherwise builds the report for one fuel or two (fuel 2 counts
  // when its litres are not near zero), places it on the clipboard and says
  // "Results copied to clipboard.". The focus ends in DistanceBox. A
  // clipboard that refuses throws runtime::EPlatformError after the report
  // was built, without the confirmation.
  void ClipClicked(MainWindowView& window, const runtime::Date& today);

 private:
  Settings::SettingsStore& settings_;
  UserMessages::Messages& messages_;
  TripFigures figures_{};
  TripReport report_;
};

}  // namespace Trip
