// The Clip button's text report of the last Apply.
//
// Fifteen lines for one fuel, twenty for two, each ended by CR LF. Labels
// stand on the left and values are right-aligned, so that with values that
// fit their fields every line is 30 characters and every value ends in
// column 30:
//
//   Van 2        Fuel: 05 Mar 2024
//   ----------- Totals -----------
//   Display Currency:  UK Sterling
//   Trip Miles:             300.00
//   ...
#pragma once

#include <array>
#include <string>

#include "core/trip/main_window_view.h"
#include "core/text/date_time.h"
#include "core/text/real48.h"
#include "core/text/short_string.h"

namespace FuelUnit {

// The report's lines, slot 0 holding line 1. A one-fuel build writes the
// first 15 slots; the last 5 then keep what an earlier build left.
extern std::array<rtl::ShortString, 20> ReportLines;

// The joined report of the last build, every line followed by CR LF. It is
// sized to the text, so no report can run past it.
extern std::string ClipBuffer;

// `value` in ffNumber with `width` as the precision and `digits` decimals,
// blanks in front up to `width` characters; a longer text is not cut.
//   FormatNumField(1234.5, 11, 2) == "   1,234.50"
rtl::ShortString FormatNumField(rtl::Real48 value, int width, int digits);

// Blanks in front of (PadLeft) or behind (PadRight) `text` up to `width`
// characters; a longer text is not cut.
rtl::ShortString PadLeft(const rtl::ShortString& text, int width);
rtl::ShortString PadRight(const rtl::ShortString& text, int width);

// Build the one-fuel (15 lines) or two-fuel (20 lines) report from
// TripFigures and the window's name panels and distance list, into
// ReportLines and ClipBuffer. TripFigures are left unchanged.
void SetMonoBuffer(const FuelWindow& window, const rtl::TDate& today);
void SetDualBuffer(const FuelWindow& window, const rtl::TDate& today);

// Clip: "Nothing to COPY - Apply first." until an Apply has shown its
// results; otherwise builds the report for one fuel or two (fuel 2 counts
// when its litres are not near zero), places it on the clipboard and says
// "Results copied to clipboard.". The focus ends in Edit_1. A clipboard that
// refuses throws rtl::EPlatformError after the report was built, without the
// confirmation.
void ClipBtnClick(FuelWindow& window, const rtl::TDate& today);

}  // namespace FuelUnit
