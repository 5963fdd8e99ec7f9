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
#include <string_view>

#include "core/text/date_time.h"
#include "core/text/real48.h"
#include "core/text/short_string.h"
#include "core/trip/trip_figures.h"

namespace Trip {

struct TripReport {
  using Lines = std::array<Runtime::ShortString, 20>;
  // The report's lines, slot 0 holding line 1. A one-fuel build writes the
  // first 15 slots; the last 5 then keep what an earlier build left.
  Lines lines;
  // The joined report of the last build, every line followed by CR LF. It
  // is sized to the text, so no report can run past it.
  std::string text;
};

// `value` in ffNumber with `width` as the precision and `digits` decimals,
// blanks in front up to `width` characters; a longer text is not cut.
//   FormatNumField(1234.5, 11, 2) == "   1,234.50"
Runtime::ShortString FormatNumField(Runtime::Real48 value, int width, int digits);

// Blanks in front of (PadLeft) or behind (PadRight) `text` up to `width`
// characters; a longer text is not cut.
Runtime::ShortString PadLeft(const Runtime::ShortString& text, int width);
Runtime::ShortString PadRight(const Runtime::ShortString& text, int width);

// What the report shows besides the figures and the date: the vehicle and
// currency names and the tank 1 size as the settings hold them at the click,
// and the unit the distance list shows then.
//   {"Van 2", "UK Sterling", false, 55}  ->  "Van 2        Fuel: 05 Mar 2024",
//   "Display Currency:  UK Sterling", "Trip Miles:             300.00",
//   and in the one-fuel layout "Tank Size Litres:        55.00"
struct ReportHeading {
  std::string vehicle_name;
  std::string currency_name;
  bool kilometres = false;         // the distance in kilometres, else in miles
  Runtime::Real48 tank1_litres{};  // the one-fuel layout's tank size
};

// Build the one-fuel (15 lines) or two-fuel (20 lines) report of `trip`
// into `report`.
void BuildOneFuelReport(const TripFigures& trip, const ReportHeading& heading,
                        const Runtime::Date& today, TripReport& report);
void BuildTwoFuelReport(const TripFigures& trip, const ReportHeading& heading,
                        const Runtime::Date& today, TripReport& report);

// What the clipboard takes of the report: its text up to the first NUL, as a
// C string would end.
std::string_view ClipboardText(const TripReport& report);

}  // namespace Trip
