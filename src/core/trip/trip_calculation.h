// Apply's calculation and the main window's key filter, free of any widget
// toolkit. The main window's model (trip_model.h) runs them.
#pragma once

#include <string>
#include <string_view>

#include "core/messages/messages.h"
#include "core/settings/settings_record.h"
#include "core/text/real48.h"
#include "core/trip/main_window_view.h"
#include "core/trip/trip_figures.h"

namespace Trip {

// True exactly when -0.05 < value < 0.05: whether a value counts as entered
// and a fuel as used. A typed "0.05" is not near zero (its 6-byte real lies
// just above the extended 0.05); "0.049" is.
bool IsNearZero(runtime::Real48 value);

// Apply: reads the five boxes and three lists, checks them, works out every
// result into `trip` and the panels, and warns about figures outside the
// expected ranges of `settings` (the gallon kind is read from there too).
// Every value is rounded to a 6-byte real when stored; each formula is
// evaluated in extended precision, left to right as written. A check that
// fails shows its message, puts the focus into its box and ends the run,
// keeping what was stored so far. Text that is not a number throws
// runtime::EConvertError and a value too large for a 6-byte real
// runtime::EOverflow, which end the run the same way. True when the run
// worked out and showed every result.
//
//   Boxes "320", "40", "60", "0", "0", miles, totals, default settings:
//   MilesPerGallonPanel "36.37", MilesPerLitrePanel "8.00", KmPerLitrePanel "12.87",
//   CostPer100MilesPanel "18.75", CostPer100KmPanel "11.65", MilesPerTankPanel "440",
//   KmPerTankPanel "708", TankLitresPanel "55.00".
bool ApplyTrip(TripFigures& trip, const Settings::SettingsRecord& settings,
               UserMessages::Messages& messages, MainWindowView& window);

// The main window's key filter: NumericEntry::FilterLocalisedKey with the
// locale's decimal separator and the limit 99999.99.
void FilterTripKey(std::string_view box_text, char32_t& key);

}  // namespace Trip
