// What the history window shows of the log: a filtered list, sorted by any
// column, its summary and the series of its two plots.
//
// The summary's economy is the whole list's distance over its litres, not a
// mean of each trip's figure, so a long trip counts for more than a short
// one. It converts as the calculation does: km = miles x 1.609344, and a
// gallon is the 6-byte real of 4.546092 litres (UK) or 3.785411784 (US).
//
//   Trips: 320 miles on 40 litres; 100 miles on 20 litres.
//   Summarise(trips, kUkGallon): miles 420, litres 60, miles_per_litre 7,
//   km_per_litre 11.265408, litres_per_100_km 100 / 11.265408 = 8.8767...,
//   miles_per_gallon 7 x 4.546092 = 31.8226... (the mean of 8 and 5 would
//   give 6.5).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/log/logged_trip.h"
#include "core/text/date_time.h"

namespace TripLog {

// Litres in a gallon of each kind, exactly as the calculation holds them.
double LitresPerGallon(int gallon_kind);  // kUkGallon or kUsGallon

// Which trips a view shows: a vehicle's (its exact name) or all, logged
// from `from` to `to`, both days included; an end not set is open.
struct TripFilter {
  std::optional<std::string> vehicle;
  std::optional<Runtime::Date> from;
  std::optional<Runtime::Date> to;
};

// The trips `filter` lets through, in the order given.
std::vector<LoggedTrip> Filtered(const std::vector<LoggedTrip>& trips, const TripFilter& filter);

// The columns a view sorts by. Vehicle compares the names' UTF-8 bytes;
// LitresPer100Km is 100 / km_per_litre (a trip of 0 km per litre last in
// ascending order); MilesPerGallon is each trip's own figure, of its own
// gallon kind; Logged is the order of logging (the id).
enum class Column {
  Date,
  Vehicle,
  Distance,  // miles
  Litres1,
  Litres2,
  TotalCost,
  MilesPerGallon,
  LitresPer100Km,
  KmPerLitre,
  CostPer100Km,
  CostPer100Miles,
  Saving,
  Logged,
};

struct SortKey {
  Column column = Column::Date;
  bool descending = false;
};

// Newest first: by date, then by the order of logging, both descending.
inline const std::vector<SortKey> kNewestFirst = {{Column::Date, true}, {Column::Logged, true}};

// Sorts `trips` by the first key, trips equal in it by the next, and so on;
// trips equal in every key keep their order.
//   SortTrips(trips, {{Column::Vehicle, false}, {Column::Distance, true}})
void SortTrips(std::vector<LoggedTrip>& trips, const std::vector<SortKey>& keys = kNewestFirst);

struct TripSummary {
  std::size_t count = 0;
  double miles = 0;
  double fuel1_litres = 0;
  double fuel2_litres = 0;
  double litres = 0;  // both fuels
  double cost = 0;    // the trips' total costs
  double saving = 0;  // the sum of the savings
  // Economy of the whole list; all 0 when it has no litres (or km per litre
  // is 0, for litres_per_100_km).
  double miles_per_litre = 0;
  double km_per_litre = 0;
  double litres_per_100_km = 0;
  double miles_per_gallon = 0;  // of the gallon kind asked for
  // Cost over distance; 0 when the distance is 0.
  double cost_per_100_miles = 0;
  double cost_per_100_km = 0;
};

TripSummary Summarise(const std::vector<LoggedTrip>& trips, int gallon_kind);

// A plot's point.
struct SeriesPoint {
  Runtime::Date date;
  double value = 0;
};

enum class EconomyUnit { MilesPerGallonUk, MilesPerGallonUs, LitresPer100Km };

// Each trip's economy, in date order (then the order of logging): miles per
// gallon as miles_per_litre x LitresPerGallon of the unit's kind, whatever
// gallon the trip was logged with; or 100 / km_per_litre. A trip without
// the figure (0 miles per litre, or 0 km per litre) has no point.
std::vector<SeriesPoint> EconomySeries(const std::vector<LoggedTrip>& trips, EconomyUnit unit);

// The running total of the savings, in date order (then the order of
// logging): one point a trip.
//   savings 14 (1 Mar), -2 (3 Mar), 30 (2 Mar) -> (1 Mar 14), (2 Mar 44), (3 Mar 42)
std::vector<SeriesPoint> SavingSeries(const std::vector<LoggedTrip>& trips);

}  // namespace TripLog
