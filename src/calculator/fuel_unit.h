// The main window's handlers, free of any widget toolkit.
//
//   FormCreate(window);   // settings read, every box and panel "0", StartData
//   StartData(window);    // settings copied into the trip and shown
#pragma once

#include <string>
#include <string_view>

#include "calculator/fuel_window.h"
#include "calculator/trip_figures.h"
#include "runtime/real48.h"

namespace FuelUnit {

// Reads the settings file, writes "0" into the five boxes and ten result
// panels, then runs StartData.
void FormCreate(FuelWindow& window);

// Copies tank sizes, expected MPG range and pump price from the settings into
// TripFigures, selects the three lists from the settings, shows the tank 1
// size in Fdata_8 ("55.00") and the two names. Nothing else changes.
void StartData(FuelWindow& window);

// True exactly when -0.05 < value < 0.05: whether a value counts as entered
// and a fuel as used. A typed "0.05" is not near zero (its 6-byte real lies
// just above the extended 0.05); "0.049" is.
bool IsNearZero(rtl::Real48 value);

// Apply: reads the five boxes and three lists, checks them, works out every
// result into TripFigures and the panels, and warns about figures outside the
// expected ranges. Every value is rounded to a 6-byte real when stored; each
// formula is evaluated in extended precision, left to right as written.
// A check that fails shows its message, puts the focus into its box and ends
// the run, keeping what was stored so far. Text that is not a number throws
// rtl::EConvertError and a value too large for a 6-byte real rtl::EOverflow,
// which end the run the same way.
//
//   Boxes "320", "40", "60", "0", "0", miles, totals, default settings:
//   Fdata_1 "36.37", Fdata_2 "8.00", Fdata_3 "12.87", Fdata_4 "18.75",
//   Fdata_5 "11.65", Fdata_6 "440", Fdata_7 "708", Fdata_8 "55.00".
void CalcBtnClick(FuelWindow& window);

// The key filter of every numeric box. Backspace (8) passes; any character
// but a digit or "." is discarded (set to 0) with a beep; a digit or "." is
// discarded with a beep when the box text with the key appended (only its
// first 12 characters, and "0" appended after a ".") is not a number for Val
// or, rounded to a 6-byte real, is above `limit`. The caret and selection
// play no part.
//
//   FilterNumericKey("12.5", key = '.', 99999.99)    key == 0 (beep)
//   FilterNumericKey("99999.9", key = '9', 99999.99) key == '9' (equals limit)
void FilterNumericKey(std::string_view box_text, char32_t& key, rtl::Real48 limit);

// FilterNumericKey for a locale whose decimal separator is `decimal`. With "."
// it is FilterNumericKey itself. With another separator (",", say) both that
// key and "." are judged as the decimal point and put into the box as the
// locale's separator, so that what the user types is what Apply reads.
void FilterLocalisedKey(std::string_view box_text, char32_t& key, rtl::Real48 limit,
                        std::string_view decimal);

// The main window's key-press handler: the filter with the limit 99999.99.
void Edit_1KeyPress(std::string_view box_text, char32_t& key);

}  // namespace FuelUnit
