/*
 * Turns a list of logged trips into what a history view needs: filtered copies, an order by
 * several keys, totals with overall economy, and plot points. Each function works on the vector it
 * is given and remembers nothing between calls but constants. Sorting goes through CompareBy,
 * which reduces a column to a sign, while both plots take their order from InDateOrder, however
 * the list itself is sorted. Totals are added up in Extended and narrowed to double when they are
 * stored.
 */
#include "core/log/trip_views.h"

#include <algorithm>
#include <limits>

#include "core/text/real48.h"
#include "core/trip/trip_figures.h"

namespace TripLog {

namespace {

using Runtime::Extended;

constexpr Extended kHundred = 100.0L;

// Negative, zero or positive, as `a` comes before, with or after `b`.
template <typename T>
int Compare(const T& a, const T& b) {
  // Needs only <, so the doubles and the integer ids share it. Subtracting instead could lose a
  // fraction or overflow on the way to int.
  return a < b ? -1 : (b < a ? 1 : 0);
}

double LitresPer100Km(const LoggedTrip& trip) {
  // Infinity puts a trip without a usable figure after the finite ones when ascending, and before
  // them when descending. At 12.5 km per litre the result is 100 / 12.5 = 8.
  return trip.km_per_litre > 0 ? static_cast<double>(kHundred / trip.km_per_litre)
                               : std::numeric_limits<double>::infinity();
}

// Gives the ascending order of one column. SortTrips turns the sign round for a descending key, so
// no case here should allow for direction.
int CompareBy(Column column, const LoggedTrip& a, const LoggedTrip& b) {
  switch (column) {
    case Column::Date:
      return CompareDates(a.date, b.date);
    case Column::Vehicle:
      // std::string compares as unsigned bytes: the code points' order.
      return a.vehicle.compare(b.vehicle) < 0 ? -1 : (a.vehicle == b.vehicle ? 0 : 1);
    case Column::Distance:
      // Miles, not the distance as typed, so that trips entered in km and in miles rank on one
      // scale.
      return Compare(a.miles, b.miles);
    case Column::Litres1:
      return Compare(a.fuel1_litres, b.fuel1_litres);
    case Column::Litres2:
      return Compare(a.fuel2_litres, b.fuel2_litres);
    case Column::TotalCost:
      return Compare(a.total_cost, b.total_cost);
    case Column::MilesPerGallon:
      return Compare(a.miles_per_gallon, b.miles_per_gallon);
    case Column::LitresPer100Km:
      return Compare(LitresPer100Km(a), LitresPer100Km(b));
    case Column::KmPerLitre:
      return Compare(a.km_per_litre, b.km_per_litre);
    case Column::CostPer100Km:
      return Compare(a.cost_per_100_km, b.cost_per_100_km);
    case Column::CostPer100Miles:
      return Compare(a.cost_per_100_miles, b.cost_per_100_miles);
    case Column::Saving:
      return Compare(a.saving, b.saving);
    case Column::Logged:
      // Trips read from a CSV have id 0, so they tie here and keep their order.
      return Compare(a.id, b.id);
  }
  // Reached only by a value outside the enum: a tie, which leaves the order to the next key.
  return 0;
}

// The trips by date, then by the order of logging.
std::vector<const LoggedTrip*> InDateOrder(const std::vector<LoggedTrip>& trips) {
  // These point into the caller's vector, which keeps its own order. They hold only while that
  // vector lives and is not resized, so they must not be kept.
  std::vector<const LoggedTrip*> ordered;
  ordered.reserve(trips.size());
  for (const LoggedTrip& trip : trips) ordered.push_back(&trip);
  std::stable_sort(ordered.begin(), ordered.end(), [](const LoggedTrip* a, const LoggedTrip* b) {
    const int by_date = CompareDates(a->date, b->date);
    return by_date != 0 ? by_date < 0 : a->id < b->id;
  });
  return ordered;
}

}  // namespace

double LitresPerGallon(int gallon_kind) {
  // The calculation's constants, each a 6-byte real: the UK gallon as
  // 4.546092 litres.
  static const double kUk = static_cast<double>(static_cast<Extended>(Runtime::Real48(4.546092L)));
  static const double kUs =
      static_cast<double>(static_cast<Extended>(Runtime::Real48(3.785411784L)));
  // Any kind but kUsGallon counts as UK.
  return gallon_kind == kUsGallon ? kUs : kUk;
}

std::vector<LoggedTrip> Filtered(const std::vector<LoggedTrip>& trips, const TripFilter& filter) {
  std::vector<LoggedTrip> kept;
  for (const LoggedTrip& trip : trips) {
    // A condition that is not set is passed over, so an empty filter keeps the whole list; a
    // `from` later than `to` keeps nothing.
    if (filter.vehicle && trip.vehicle != *filter.vehicle) continue;
    if (filter.from && CompareDates(trip.date, *filter.from) < 0) continue;
    if (filter.to && CompareDates(trip.date, *filter.to) > 0) continue;
    kept.push_back(trip);
  }
  return kept;
}

void SortTrips(std::vector<LoggedTrip>& trips, const std::vector<SortKey>& keys) {
  std::stable_sort(trips.begin(), trips.end(), [&](const LoggedTrip& a, const LoggedTrip& b) {
    // The first key that tells the trips apart decides. With Vehicle ascending, then Distance
    // descending, trips of 320 and 100 miles by one vehicle tie on the name; Compare(320, 100) is
    // 1, so the 320 goes first.
    for (const SortKey& key : keys) {
      const int order = CompareBy(key.column, a, b);
      if (order != 0) return key.descending ? order > 0 : order < 0;
    }
    return false;
  });
}

TripSummary Summarise(const std::vector<LoggedTrip>& trips, int gallon_kind) {
  Extended miles = 0, litres1 = 0, litres2 = 0, cost = 0, saving = 0;
  for (const LoggedTrip& trip : trips) {
    miles += trip.miles;
    litres1 += trip.fuel1_litres;
    litres2 += trip.fuel2_litres;
    cost += trip.total_cost;
    saving += trip.saving;
  }
  TripSummary summary;
  summary.count = trips.size();
  const Extended litres = litres1 + litres2;
  summary.miles = static_cast<double>(miles);
  summary.fuel1_litres = static_cast<double>(litres1);
  summary.fuel2_litres = static_cast<double>(litres2);
  summary.litres = static_cast<double>(litres);
  summary.cost = static_cast<double>(cost);
  summary.saving = static_cast<double>(saving);
  // Without litres the economy fields keep their 0 defaults, as there is nothing to divide by.
  if (litres != 0) {
    // The whole distance over the whole fuel: each trip weighs by its length.
    const Extended miles_per_litre = miles / litres;
    const Extended km_per_litre = miles_per_litre * Trip::kMilesToKilometres;
    summary.miles_per_litre = static_cast<double>(miles_per_litre);
    summary.km_per_litre = static_cast<double>(km_per_litre);
    // Fuel used over 0 miles gets this far with km_per_litre 0, hence a second check.
    if (km_per_litre != 0) summary.litres_per_100_km = static_cast<double>(kHundred / km_per_litre);
    summary.miles_per_gallon =
        static_cast<double>(miles_per_litre * static_cast<Extended>(LitresPerGallon(gallon_kind)));
  }
  if (miles != 0) {
    // A cost of 84 over 420 miles gives 84 x 100 / 420 = 20 per 100 miles, and 20 / 1.609344 =
    // 12.427... per 100 km.
    summary.cost_per_100_miles = static_cast<double>(cost * kHundred / miles);
    summary.cost_per_100_km =
        static_cast<double>(cost * kHundred / (miles * Trip::kMilesToKilometres));
  }
  return summary;
}

std::vector<SeriesPoint> EconomySeries(const std::vector<LoggedTrip>& trips, EconomyUnit unit) {
  std::vector<SeriesPoint> points;
  for (const LoggedTrip* trip : InDateOrder(trips)) {
    if (unit == EconomyUnit::LitresPer100Km) {
      // Skipped before LitresPer100Km is called, which would return infinity for it.
      if (trip->km_per_litre == 0) continue;
      points.push_back({trip->date, LitresPer100Km(*trip)});
    } else {
      if (trip->miles_per_litre == 0) continue;
      const int kind = unit == EconomyUnit::MilesPerGallonUs ? kUsGallon : kUkGallon;
      // 8 miles per litre plots as 8 x 4.546092 = 36.368... for UK gallons, or 30.283... for US
      // ones.
      points.push_back(
          {trip->date, static_cast<double>(static_cast<Extended>(trip->miles_per_litre) *
                                           static_cast<Extended>(LitresPerGallon(kind)))});
    }
  }
  return points;
}

std::vector<SeriesPoint> SavingSeries(const std::vector<LoggedTrip>& trips) {
  std::vector<SeriesPoint> points;
  points.reserve(trips.size());
  Extended total = 0;
  for (const LoggedTrip* trip : InDateOrder(trips)) {
    total += trip->saving;
    // Only the point is narrowed; the total runs on in Extended, so rounding to double does not
    // build up from trip to trip.
    points.push_back({trip->date, static_cast<double>(total)});
  }
  return points;
}

}  // namespace TripLog
