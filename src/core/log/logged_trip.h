// One trip of the fuel log: what an Apply worked out, with the date it was
// logged, the vehicle and the currency of that moment.
//
// Every number is the 6-byte real the calculation stored, widened to a
// double. A 6-byte real has a 40-bit significand and an exponent of -128 to
// 126, well inside a double's 53 bits and range, so the double holds it
// exactly and narrowing it back gives the same six bytes:
//
//   Real48(3.785411784L) is 3.7854117839992977678...; as a double the same.
//
//   Settings: default ("Mazda Bongo", "UK Sterling", UK gallons).
//   Typed 320 miles, fuel 1 40 litres costing 60 in all; Apply on 5 Mar 2024.
//   LoggedTripOf(model.Figures(), {Real48(320.0L), 0, Real48(60.0L), 0, {}, 0},
//                settings, {2024, 3, 5})
//   == {id 0, 2024-03-05, "Mazda Bongo", distance 320 miles, miles 320,
//       fuel1_litres 40, fuel1_cost 60 (typed 60, total), total_cost 60,
//       UK, "UK Sterling", miles_per_gallon 36.3687..., miles_per_litre 8,
//       km_per_litre 12.8747..., cost_per_100_miles 18.75, ...}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/settings_record.h"
#include "core/text/date_time.h"
#include "core/text/real48.h"
#include "core/trip/trip_calculation.h"
#include "core/trip/trip_figures.h"

namespace TripLog {

// The log's file, in the program's folder beside "TovyV300.cfg".
inline constexpr const char* kLogFileName = "TovyTrips.db";

// Distance units, cost modes and gallon kinds as the lists number them.
inline constexpr int kMiles = 0;
inline constexpr int kKilometres = 1;
inline constexpr int kTotalCost = 0;
inline constexpr int kCostPerLitre = 1;
inline constexpr int kUkGallon = 0;
inline constexpr int kUsGallon = 1;

struct LoggedTrip {
  std::int64_t id = 0;  // given by the log; 0 for a trip not in it yet
  Runtime::Date date{2000, 1, 1};
  std::string vehicle;  // UTF-8
  double distance = 0;  // as typed, in distance_unit
  int distance_unit = kMiles;
  double miles = 0;  // the distance in miles
  double fuel1_litres = 0;
  double fuel2_litres = 0;
  double fuel1_cost_typed = 0;  // as typed, in fuel1_cost_mode
  int fuel1_cost_mode = kTotalCost;
  double fuel1_cost = 0;  // fuel 1's total cost
  double fuel2_cost_typed = 0;
  int fuel2_cost_mode = kTotalCost;
  double fuel2_cost = 0;
  double total_cost = 0;  // both fuels, as the program stored it
  int gallon_kind = kUkGallon;
  std::string currency;         // UTF-8
  double miles_per_gallon = 0;  // of gallon_kind
  double miles_per_litre = 0;
  double km_per_litre = 0;
  double cost_per_100_miles = 0;
  double cost_per_100_km = 0;
  double max_miles_per_tank = 0;
  double max_km_per_tank = 0;
  double saving = 0;  // what fuel 2 saved

  bool operator==(const LoggedTrip&) const = default;
};

// What was typed into the three boxes whose values Apply converts (the
// distance, the two costs), as Apply read them, and the three lists.
struct TypedEntry {
  Runtime::Real48 distance;
  int distance_unit = kMiles;  // above 0: kilometres
  Runtime::Real48 fuel1_cost;
  int fuel1_cost_mode = kTotalCost;  // above 0: per litre
  Runtime::Real48 fuel2_cost;
  int fuel2_cost_mode = kTotalCost;
};

// The typed values of `inputs` read as Apply reads them (StrToFloat with the
// locale's separators, then a 6-byte real). Call it only with inputs an
// Apply completed with: a text that is not a number throws EConvertError.
//   boxes {"500", "30", "1.5", "20", "0.8"}, lists {1, 1, 1}
//   -> {Real48(500), 1, Real48(1.5), 1, Real48(0.8), 1}
TypedEntry TypedEntryOf(const Trip::TripInputs& inputs);

// The trip an Apply that showed its results leaves: `figures` after it
// (TripMiles in miles, the costs as totals), what was typed, the vehicle,
// currency and gallon kind `settings` hold now, and the day. Lists above 0
// count as 1. id is 0.
LoggedTrip LoggedTripOf(const Trip::TripFigures& figures, const TypedEntry& typed,
                        const Settings::SettingsRecord& settings, const Runtime::Date& date);

// Whether `text` is well-formed UTF-8 (no overlong form, no surrogate, at
// most U+10FFFF).
bool IsValidUtf8(std::string_view text);

// What makes `trip` unfit for the log, or "" when nothing does: a date not of
// the calendar, a list item other than 0 and 1, a number not finite (a NaN,
// an infinity), a name that is not UTF-8.
//   TripProblem(trip with distance_unit 2) == "distance_unit is not 0 or 1"
std::string TripProblem(const LoggedTrip& trip);

// Dates as the log and its CSV write them: "YYYY-MM-DD", year 1 to 9999.
//   DateText({2024, 3, 5}) == "2024-03-05"
//   ParseDate("2024-02-29") == Date{2024, 2, 29}; ParseDate("2023-02-29") == nullopt
std::string DateText(const Runtime::Date& date);
std::optional<Runtime::Date> ParseDate(std::string_view text);
// Whether a date is a day of the calendar (year 1 to 9999).
bool IsValidDate(const Runtime::Date& date);
// Orders dates by the calendar: negative, zero or positive.
//   CompareDates({2024, 1, 31}, {2024, 2, 1}) < 0
int CompareDates(const Runtime::Date& a, const Runtime::Date& b);

}  // namespace TripLog
