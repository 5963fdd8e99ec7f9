// Numbers to text and back, as shown in and typed into the program's fields.
//
// FloatToStrF and StrToFloat follow the user's regional separators (passed in,
// by default the program-wide FormatSettings()); ParseNumber is the fixed-format reader
// for text the program writes itself and always uses ".".
#pragma once

#include <string>
#include <string_view>

#include "core/text/format_settings.h"
#include "core/text/real48.h"

namespace Runtime {

// Whether `c` is one of the digits a number text holds: "0" to "9" only,
// whatever the locale.
//   IsDigit('7') == true; IsDigit(',') == false
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

enum class FloatFormat {
  ffNumber,  // integer part grouped in threes by ThousandSeparator
  ffFixed,   // no grouping
};

// `value` with `digits` decimals, if its integer part fits in `precision`
// significant digits; otherwise in scientific form with `precision` significant
// digits. precision is clamped to 1..18, digits to 0..18.
//
// The value's exact decimal expansion (every binary fraction has a finite one)
// is rounded once, half away from zero, to min(precision, integer digits +
// digits) significant digits; no digit is rounded before that.
// A negative value keeps its "-" if it rounds to zero at the last decimal but
// is at least 10^-(digits+1) in magnitude; smaller ones, and zero, show none.
// Fixed form: "-"?, integer part ("0" below 1), then DecimalSeparator and
// exactly `digits` decimals when digits > 0. Scientific form: first digit,
// DecimalSeparator and the rest with trailing zeros removed (if any remain),
// "E" and the power of ten without "+" or leading zeros. Infinities and NaN
// give "INF", "-INF", "NAN".
//
//   FloatToStrF(12345.678, ffNumber, 6, 2)  == "12,345.70"
//   FloatToStrF(0.125, ffFixed, 8, 2)       == "0.13"
//   FloatToStrF(-0.004, ffNumber, 6, 2)     == "-0.00"
//   FloatToStrF(-0.0004, ffNumber, 6, 2)    == "0.00"
//   FloatToStrF(123456789, ffNumber, 8, 2)  == "1.2345679E8"
//   FloatToStrF(1.5e12, ffFixed, 11, 2)     == "1.5E12"
//   FloatToStrF(100765499999999999606784, ffNumber, 6, 2) == "1.00765E23"
//                                   (just below the half: not "1.00766E23")
std::string FloatToStrF(Extended value, FloatFormat format, int precision, int digits,
                        const LocaleFormat& fs = FormatSettings());

// The number in `text`, correctly rounded to Extended. Accepted: blanks
// (spaces) around; optional "+" or "-"; decimal digits with at most one
// fs.DecimalSeparator and at least one digit; optional exponent "E" or "e",
// optional sign, at least one digit. No grouping, hex, "inf" or "nan".
// A value beyond the Extended range gives +-infinity (or underflows to zero).
// Throws EConvertError("'<text>' is not a valid floating point value").
//
//   StrToFloat(" -1.25e2 ")  == -125.0
//   StrToFloat("1,5")        throws (with "." as DecimalSeparator)
//   StrToFloat(".")          throws
Extended StrToFloat(std::string_view text, const LocaleFormat& fs = FormatSettings());

// Reads `text` whole as a number with "." as decimal point, regardless of
// locale or settings. Grammar: leading spaces; optional sign, which must not
// end the text; digits; optional "." and digits; optional "E"/"e", optional
// sign and at least one digit. Digits before and after the point may both be
// absent ("", "." and "-." read as 0). Nothing may follow, not even a blank.
// code is 0 on success, else the 1-based position of the first character that
// does not fit, or length + 1 if the text ends too early; value is then 0.
//
//   ParseNumber("12.5", v, c)    v == 12.5, c == 0
//   ParseNumber("12.5.0", v, c)  v == 0,    c == 5
//   ParseNumber("1e+", v, c)     v == 0,    c == 4
//   ParseNumber("7 ", v, c)      v == 0,    c == 2
void ParseNumber(std::string_view text, Extended& value, int& code);

}  // namespace Runtime
