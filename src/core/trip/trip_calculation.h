// Apply's calculation and the main window's key filter, free of any widget
// toolkit. The calculation is a function: it takes what Apply read from the
// window and returns what Apply is to show, without touching a window or a
// message. The main window's model (trip_model.h) reads the inputs, runs it
// and shows the outcome.
#pragma once

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/settings/settings_record.h"
#include "core/text/real48.h"
#include "core/trip/main_window_view.h"
#include "core/trip/trip_figures.h"

namespace Trip {

// True exactly when -0.05 < value < 0.05: whether a value counts as entered
// and a fuel as used. A typed "0.05" is not near zero (its 6-byte real lies
// just above the extended 0.05); "0.049" is.
bool IsNearZero(Runtime::Real48 value);

// What Apply reads from the main window, once: the five boxes' texts, an
// empty box already given "0", and the three lists' selected items (-1 for
// none).
struct TripInputs {
  // DistanceBox, Fuel1LitresBox, Fuel1CostBox, Fuel2LitresBox, Fuel2CostBox.
  std::array<std::string, 5> boxes;
  int distance_unit = 0;    // above 0: the distance is in kilometres
  int fuel1_cost_mode = 0;  // above 0: fuel 1's cost is per litre
  int fuel2_cost_mode = 0;  // above 0: fuel 2's cost is per litre
};

// The boxes in the order TripInputs::boxes holds them.
inline constexpr std::array<Control, 5> kTripBoxes = {
    Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox, Control::Fuel2LitresBox,
    Control::Fuel2CostBox};

// A panel's new text.
struct PanelText {
  Control panel;
  std::string text;
  bool operator==(const PanelText&) const = default;
};

// An input check that failed: its message (shown with "Valid Data
// Required.") and the box the focus then goes to.
struct FailedCheck {
  std::string message;
  Control focus;
  bool operator==(const FailedCheck&) const = default;
};

// The economy figures and the range warnings, the last part of Apply.
struct TripResults {
  // Every figure as stored; with `error` set, as stored before it.
  TripFigures figures;
  // MilesPerGallonPanel to CostPer100KmPanel, in this order; none with `error`.
  std::vector<PanelText> panels;
  // Shown (with "OK") one after the other, then the focus goes to
  // DistanceBox; then the same for the cost warnings.
  std::vector<std::string> mpg_warnings;
  std::vector<std::string> cost_warnings;
  // A value too large for a 6-byte real (Runtime::EOverflow): shown nothing
  // of this part and ends Apply.
  std::exception_ptr error;
};

// A total cost near zero: Apply asks "Calculate with ZERO fuel cost ?." with
// "Confirm Yes or No.". "No" puts the focus into `focus_after_no` and ends
// Apply; any other answer goes on to `after_yes`.
struct ZeroCostQuestion {
  Control focus_after_no;
  TripResults after_yes;
};

// What one Apply is to show. First the panels, in order, with the figures as
// stored so far; then one of:
//   - a platform error (Runtime::EConvertError for a text that is not a
//     number, Runtime::EOverflow for a value too large for a 6-byte real),
//     which ends Apply; the figures hold what was stored before it;
//   - the first input check that failed (no panel shown);
//   - the zero-cost question;
//   - the results.
struct TripOutcome {
  TripFigures figures;
  std::vector<PanelText> panels;
  std::variant<std::exception_ptr, FailedCheck, ZeroCostQuestion, TripResults> then;
};

// Apply's calculation on `inputs`, starting from the figures the last Apply
// left (`before`: the saving carries over while fuel 2 is not used), with
// the tank sizes, the gallon kind, the expected miles per gallon and cost
// per litre and the pump price of `settings`. Every value is rounded to a
// 6-byte real when stored; each formula is evaluated in extended precision,
// left to right as written.
//
//   Boxes "320", "40", "60", "0", "0", miles, totals, default settings:
//   panels TotalCostPanel "60.00", TankLitresPanel "55.00",
//   MilesPerTankPanel "440", KmPerTankPanel "708"; then TripResults with
//   MilesPerGallonPanel "36.37", MilesPerLitrePanel "8.00", KmPerLitrePanel
//   "12.87", CostPer100MilesPanel "18.75", CostPer100KmPanel "11.65" and no
//   warning.
//   Boxes "0", "40", "60", "0", "0": no panel, then FailedCheck
//   {"No - Trip Distance - Entered.", DistanceBox}.
TripOutcome WorkOutTrip(const TripInputs& inputs, const TripFigures& before,
                        const Settings::SettingsRecord& settings);

// The main window's key filter: NumericEntry::FilterLocalisedKey with the
// locale's decimal separator and the limit 99999.99.
void FilterTripKey(std::string_view box_text, char32_t& key);

// The main window's rule for a box's whole text, as a paste or a drop would
// leave it: NumericEntry::LocalisedTextAccepted with the locale's decimal
// separator and the limit 99999.99. The text as the box is to hold it, or
// nothing when the box refuses it.
std::optional<std::string> AcceptedTripText(std::string_view text);

}  // namespace Trip
