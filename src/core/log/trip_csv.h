// The fuel log as comma-separated text: UTF-8, CRLF at the end of every
// line, a header row, one trip a line, every field of LoggedTrip but the id.
//
// A field is quoted only when it holds a comma, a quote, a CR or an LF; a
// quote inside is doubled. Dates are "YYYY-MM-DD"; numbers use "." and are
// the shortest decimal text that reads back to the same double, so an
// export read back gives the same trips field by field. The lists are
// words: distance unit "miles" or "km", cost mode "total" or "per litre",
// gallon "UK" or "US".
//
//   date,vehicle,distance,distance_unit,miles,fuel1_litres,fuel2_litres,...\r\n
//   2024-03-05,"Van, ""Big"" Ré",320,miles,320,40,0,60,total,60,...\r\n
//
// Reading accepts LF as well as CRLF, a UTF-8 byte-order mark before the
// header, empty lines and a missing line end after the last line; anything
// else that is not as written is an error of its line, and one bad line
// imports nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/log/log_store.h"
#include "core/log/logged_trip.h"

namespace TripLog {

// The header row's fields, in order.
// clang-format off
inline constexpr const char* kCsvColumns[] = {
    "date", "vehicle", "distance", "distance_unit", "miles", "fuel1_litres", "fuel2_litres",
    "fuel1_cost_typed", "fuel1_cost_mode", "fuel1_cost",
    "fuel2_cost_typed", "fuel2_cost_mode", "fuel2_cost", "total_cost", "gallon", "currency",
    "miles_per_gallon", "miles_per_litre", "km_per_litre", "cost_per_100_miles",
    "cost_per_100_km", "max_miles_per_tank", "max_km_per_tank", "saving"};
// clang-format on

// The shortest decimal text that reads back as `value` (finite), "." as the
// decimal point, an exponent only where it is shorter.
//   NumberText(0.1) == "0.1"; NumberText(320) == "320"; NumberText(1e-7) == "1e-07"
std::string NumberText(double value);

// The header row and one line for each trip, in the order given.
std::string TripsToCsv(const std::vector<LoggedTrip>& trips);

// Writes TripsToCsv(trips) to `path` whole or not at all: into a new file
// beside it (its name with ".new" and six more characters), flushed to the
// disk, then renamed over `path`. A file it replaces keeps its mode; a new
// one gets 0666 less the umask. On failure the new file is removed and any
// file at `path` is as it was; the message names `path` and why:
//   "/media/stick/trips.csv could not be written:\nthe disk is full."
LogOutcome WriteCsvFile(const std::string& path, const std::vector<LoggedTrip>& trips);

// One line that could not be read, numbered from 1 (the header is line 1;
// a quoted field may span lines: a trip's number is that of its first).
struct CsvError {
  int line = 0;
  std::string why;  // "3 fields, not 24", "miles: \"abc\" is not a number", ...
  bool operator==(const CsvError&) const = default;
};

struct CsvImport {
  std::vector<LoggedTrip> trips;  // empty when errors is not
  std::vector<CsvError> errors;   // every bad line, in order
};

// Reads trips back from CSV bytes (ids 0).
//   TripsFromCsv(TripsToCsv(trips)).trips == trips with ids 0
//   A second line "2024-13-01,Van,..." gives errors {{2, "date: \"2024-13-01\" is not a date"}}.
CsvImport TripsFromCsv(std::string_view bytes);

}  // namespace TripLog
