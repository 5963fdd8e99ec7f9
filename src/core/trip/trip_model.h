// The main window's model: the trip figures and report of the last Apply,
// over the settings and messages it was given, free of any widget toolkit.
//
//   Trip::TripModel model(store, messages);
//   model.Initialise(window);      // settings read, every box and panel "0", ShowSettings
//   model.ApplyClicked(window);    // figures worked out and shown
//   model.ClipClicked(window, Runtime::Now());   // report on the clipboard
#pragma once

#include <cstdint>
#include <optional>

#include "core/messages/messages.h"
#include "core/settings/settings_file.h"
#include "core/text/date_time.h"
#include "core/trip/main_window_view.h"
#include "core/trip/trip_calculation.h"
#include "core/trip/trip_figures.h"
#include "core/trip/trip_report.h"

namespace Trip {

class TripModel {
 public:
  TripModel(Settings::SettingsStore& settings, UserMessages::Messages& messages)
      : settings_(settings), messages_(messages) {}

  // The figures as the last Apply left them, one that stopped early too:
  // what the report prints and the next Apply starts from.
  const TripFigures& Figures() const { return figures_; }
  TripFigures& Figures() { return figures_; }
  // The results of the last Apply that showed them since Initialise; none
  // before, so Clip has nothing to copy.
  const std::optional<TripResults>& Results() const { return results_; }
  const TripReport& Report() const { return report_; }
  // What the last Apply read from the window, when that Apply showed its
  // results; none before the first such Apply, after Initialise, and once
  // an Apply stops early (a failed check, the zero-cost question answered
  // No, a platform error), since the figures then are no longer the ones
  // those inputs gave.
  const std::optional<TripInputs>& CompletedInputs() const { return completed_inputs_; }
  // How many Applies have shown their results since the model was made:
  // tells one such Apply from the next, even when both read the same boxes.
  std::uint64_t CompletedApplies() const { return completed_applies_; }

  // Reads the settings file, forgets any results, writes "0" into the five
  // boxes and ten result panels, then runs ShowSettings.
  void Initialise(MainWindowView& window);

  // Selects the three lists from the settings, shows the tank 1 size in
  // TankLitresPanel ("55.00") and the two names. Nothing else changes: the
  // next Apply and Clip read the other settings from the record themselves.
  void ShowSettings(MainWindowView& window);

  // Apply: gives each empty box the text "0", reads the boxes and lists
  // once, works the trip out (WorkOutTrip, trip_calculation.h) from these
  // figures and shows the outcome in its order: the panels, then a failed
  // check's message and focus, or the zero-cost question, or the results
  // and their warnings, the focus ending in DistanceBox. A platform error
  // of the calculation is thrown after what came before it was shown. True
  // when every result was worked out and shown.
  bool ApplyClicked(MainWindowView& window);

  // Clip: "Nothing to COPY - Apply first." until an Apply has shown its
  // results; otherwise builds the report of the figures for one fuel or two
  // (fuel 2 counts when its litres are not near zero), with the names and
  // the tank 1 size the settings hold and the unit DistanceUnitList shows now, places it on the
  // clipboard and says "Results copied to clipboard.". The focus ends in
  // DistanceBox. A
  // clipboard that refuses throws Runtime::EPlatformError after the report
  // was built, without the confirmation.
  void ClipClicked(MainWindowView& window, const Runtime::Date& today);

 private:
  Settings::SettingsStore& settings_;
  UserMessages::Messages& messages_;
  // Shows the results, then their warnings; `inputs` are what they were
  // worked out from.
  void ShowResults(const TripResults& results, const TripInputs& inputs, MainWindowView& window);

  TripFigures figures_{};
  std::optional<TripResults> results_;
  std::optional<TripInputs> completed_inputs_;
  std::uint64_t completed_applies_ = 0;
  TripReport report_;
};

}  // namespace Trip
