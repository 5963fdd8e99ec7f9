// The key filter of every numeric box, the main window's and the settings
// dialog's alike; each passes its own upper limit (99999.99 and 9999.99).
//
//   char32_t key = '.';
//   FilterNumericKey("12.5", key, Real48(99999.99L));    // key == 0, a beep
//   key = '9';
//   FilterNumericKey("99999.9", key, Real48(99999.99L)); // key == '9' (equals limit)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/real48.h"

namespace NumericEntry {

// Backspace (8) passes; any character but a digit or "." is discarded (set to
// 0) with a beep; a digit or "." is discarded with a beep when the box text
// with the key appended (only its first 12 characters, and "0" appended after
// a ".") is not a number for ParseNumber or, rounded to a 6-byte real, is above
// `limit`. The caret and selection play no part.
void FilterNumericKey(std::string_view box_text, char32_t& key, Runtime::Real48 limit);

// FilterNumericKey for a locale whose decimal separator is `decimal`. With "."
// it is FilterNumericKey itself. With another separator (",", say) both that
// key and "." are judged as the decimal point and put into the box as the
// locale's separator, so that what the user types is what Apply reads.
void FilterLocalisedKey(std::string_view box_text, char32_t& key, Runtime::Real48 limit,
                        std::string_view decimal);

// Whether a box may hold `text` whole, as a paste leaves it: every character
// a digit or ".", and the text judged as FilterNumericKey judges a box's
// text with its last character just typed (the first 12 characters, "0"
// after a final "."). So a paste lets in what typing lets in, and no more.
// The empty text is refused. No beep: the box that asked sounds it.
//
//   NumberTextAccepted("12.5", Real48(99999.99L))     == true
//   NumberTextAccepted("12.", Real48(99999.99L))      == true   (judged "12.0")
//   NumberTextAccepted("1e3", Real48(99999.99L))      == false  ("e" is no digit)
//   NumberTextAccepted("100000", Real48(99999.99L))   == false  (above the limit)
bool NumberTextAccepted(std::string_view text, Runtime::Real48 limit);

// NumberTextAccepted for a locale whose decimal separator is `decimal`:
// that separator and "." both stand for the point, as FilterLocalisedKey
// takes either key. Gives the text as the box is to hold it, each point
// written as the locale's separator, or nothing when the box refuses it.
//
//   LocalisedTextAccepted("1.5", Real48(99999.99L), ",")  == "1,5"
//   LocalisedTextAccepted("1,5", Real48(99999.99L), ".")  == nullopt
std::optional<std::string> LocalisedTextAccepted(std::string_view text, Runtime::Real48 limit,
                                                 std::string_view decimal);

}  // namespace NumericEntry
