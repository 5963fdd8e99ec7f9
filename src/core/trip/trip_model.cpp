/*
 * Connects the window to the trip calculation and keeps what the last Apply produced. ApplyClicked
 * reads the window once, runs WorkOutTrip, and then shows panels, asks or reports as the outcome
 * directs; only ShowResults marks an Apply as completed. ClipClicked depends on that, refusing
 * until results exist, and builds its report from the figures kept here. Initialise has to come
 * first, since it reads the settings that the other steps use.
 */
#include "core/trip/trip_model.h"

#include <exception>
#include <variant>

#include "core/desktop/clipboard.h"
#include "core/settings/settings_messages.h"
#include "core/text/number_text.h"
#include "core/trip/trip_calculation.h"

namespace Trip {

namespace {

// Gives each empty box "0", then reads the boxes and lists as Apply sees them.
TripInputs ReadTripInputs(MainWindowView& window) {
  // The zeros are written to the window before anything is read, so the user sees the same values
  // the calculation gets.
  for (Control box : kTripBoxes) {
    if (window.Text(box).empty()) window.SetText(box, "0");
  }
  TripInputs inputs;
  // Position i must stay the box kTripBoxes[i], because WorkOutTrip assigns the texts to figures
  // by position alone.
  for (std::size_t i = 0; i < kTripBoxes.size(); ++i) inputs.boxes[i] = window.Text(kTripBoxes[i]);
  inputs.distance_unit = window.ItemIndex(Control::DistanceUnitList);
  inputs.fuel1_cost_mode = window.ItemIndex(Control::Fuel1CostModeList);
  inputs.fuel2_cost_mode = window.ItemIndex(Control::Fuel2CostModeList);
  return inputs;
}

void ShowPanels(const std::vector<PanelText>& panels, MainWindowView& window) {
  for (const PanelText& shown : panels) window.SetText(shown.panel, shown.text);
}

}  // namespace

void TripModel::Initialise(MainWindowView& window) {
  // Read first, because ShowSettings at the end takes its values from this record.
  Settings::ShowFileOutcome(settings_.Read(), messages_);
  results_.reset();
  completed_inputs_.reset();
  for (Control c :
       {Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox,
        Control::Fuel2LitresBox, Control::Fuel2CostBox, Control::SavingPanel,
        Control::TotalCostPanel, Control::MilesPerGallonPanel, Control::MilesPerLitrePanel,
        Control::KmPerLitrePanel, Control::CostPer100MilesPanel, Control::CostPer100KmPanel,
        Control::MilesPerTankPanel, Control::KmPerTankPanel, Control::TankLitresPanel}) {
    // The zero in TankLitresPanel is short-lived: ShowSettings replaces it with the tank 1 size,
    // so it must run after this loop.
    window.SetText(c, "0");
  }
  ShowSettings(window);
}

void TripModel::ShowSettings(MainWindowView& window) {
  const Settings::SettingsRecord& settings = settings_.Record();
  window.SetItemIndex(Control::DistanceUnitList, settings.DistanceUnit);
  window.SetItemIndex(Control::Fuel1CostModeList, settings.Cost1Mode);
  window.SetItemIndex(Control::Fuel2CostModeList, settings.Cost2Mode);
  // Stands until an Apply shows the tank litres its range was worked out from, which may be tank 2
  // or both tanks.
  window.SetText(Control::TankLitresPanel,
                 Runtime::FloatToStrF(settings.TankSize1, Runtime::FloatFormat::ffFixed, 6, 2));
  window.SetText(Control::VehicleNamePanel, settings.VehicleName.Text());
  window.SetText(Control::CurrencyPanel, settings.CurrencyName.Text());
}

bool TripModel::ApplyClicked(MainWindowView& window) {
  // Cleared before anything can fail, so that every early return or exception below leaves no
  // completed inputs.
  completed_inputs_.reset();
  const TripInputs inputs = ReadTripInputs(window);
  const TripOutcome outcome = WorkOutTrip(inputs, figures_, settings_.Record());
  // Taken over before any panel, message or exception, so an Apply that stops early still leaves
  // its stored figures for the next one.
  figures_ = outcome.figures;
  ShowPanels(outcome.panels, window);
  if (const auto* error = std::get_if<std::exception_ptr>(&outcome.then)) {
    std::rethrow_exception(*error);
  }
  if (const auto* failed = std::get_if<FailedCheck>(&outcome.then)) {
    messages_.ShowInfo(failed->message, UserMessages::InfoLine::ValidDataRequired);
    window.SetFocus(failed->focus);
    return false;
  }
  if (const auto* question = std::get_if<ZeroCostQuestion>(&outcome.then)) {
    if (messages_.Ask("Calculate with ZERO fuel cost ?.",
                      UserMessages::QuestionLine::ConfirmYesOrNo) == UserMessages::Answer::No) {
      // The economy figures inside the question are dropped here; figures_ keeps the trip, cost
      // and range values already taken over.
      window.SetFocus(question->focus_after_no);
      return false;
    }
    ShowResults(question->after_yes, inputs, window);
    return true;
  }
  // The other three alternatives have returned or thrown by now, so the variant can only hold
  // TripResults.
  ShowResults(std::get<TripResults>(outcome.then), inputs, window);
  return true;
}

void TripModel::ShowResults(const TripResults& results, const TripInputs& inputs,
                            MainWindowView& window) {
  // Stored ahead of the rethrow, so the figures worked out before an overflow are kept. The
  // results, the completed inputs and the counter are not touched in that case.
  figures_ = results.figures;
  if (results.error) std::rethrow_exception(results.error);
  ShowPanels(results.panels, window);
  results_ = results;
  // Complete before the warnings: what they say is about these results.
  completed_inputs_ = inputs;
  ++completed_applies_;
  for (const std::string& warning : results.mpg_warnings) {
    messages_.ShowInfo(warning, UserMessages::InfoLine::Ok);
  }
  window.SetFocus(Control::DistanceBox);
  for (const std::string& warning : results.cost_warnings) {
    messages_.ShowInfo(warning, UserMessages::InfoLine::Ok);
  }
  window.SetFocus(Control::DistanceBox);
}

void TripModel::ClipClicked(MainWindowView& window, const Runtime::Date& today) {
  if (!results_) {
    messages_.ShowInfo("Nothing to COPY - Apply first.", UserMessages::InfoLine::ValidDataRequired);
    window.SetFocus(Control::DistanceBox);
    return;
  }
  const Settings::SettingsRecord& settings = settings_.Record();
  const ReportHeading heading{settings.VehicleName.Text(), settings.CurrencyName.Text(),
                              window.ItemIndex(Control::DistanceUnitList) > 0, settings.TankSize1};
  // The same test that decides whether a saving is worked out: with 0.04 litres of fuel 2 the
  // one-fuel report is built.
  if (IsNearZero(figures_.Fuel2Litres)) {
    BuildOneFuelReport(figures_, heading, today, report_);
  } else {
    BuildTwoFuelReport(figures_, heading, today, report_);
  }
  // Must come before the confirmation: if the clipboard throws, the message is skipped, while
  // report_ already holds the new report.
  Runtime::ClipboardSetText(ClipboardText(report_));
  messages_.ShowInfo("Results copied to clipboard.", UserMessages::InfoLine::Ok);
  window.SetFocus(Control::DistanceBox);
}

}  // namespace Trip
