// The history window's views of the log: filters, sorts, the summary
// against figures worked by hand, and the two plots' series.
#include "core/log/trip_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/log/log_test_trips.h"
#include "core/text/real48.h"

namespace {

using TripLog::Column;
using TripLog::LoggedTrip;
using TripLog::SeriesPoint;

LoggedTrip Trip(std::int64_t id, Runtime::Date date, const char* vehicle, double miles,
                double litres1, double litres2, double cost, double saving) {
  LoggedTrip trip;
  trip.id = id;
  trip.date = date;
  trip.vehicle = vehicle;
  trip.miles = miles;
  trip.fuel1_litres = litres1;
  trip.fuel2_litres = litres2;
  trip.total_cost = cost;
  trip.saving = saving;
  return trip;
}

// Three trips:
//   1  1 Mar  Van  320 miles  40 + 0 litres   cost 60  saving 0     8 miles a litre
//   2  3 Mar  Car  100 miles  10 + 10 litres  cost 25  saving 4     5 miles a litre
//   3  2 Mar  Van  180 miles  20 + 10 litres  cost 36  saving 6.5   6 miles a litre
std::vector<LoggedTrip> ThreeTrips() {
  return {Trip(1, {2024, 3, 1}, "Van", 320, 40, 0, 60, 0),
          Trip(2, {2024, 3, 3}, "Car", 100, 10, 10, 25, 4),
          Trip(3, {2024, 3, 2}, "Van", 180, 20, 10, 36, 6.5)};
}

// By hand: 600 miles on 70 + 20 = 90 litres costing 121, saving 10.5.
// 600 / 90 = 6.6667 miles a litre (the mean of 8, 5 and 6 would be
// 6.3333); x 1.609344 = 10.72896 km a litre; 100 / 10.72896 = 9.320568
// litres per 100 km; x 4.546092 = 30.30728 miles a UK gallon, x
// 3.785411784 = 25.236079 a US one; 121 x 100 / 600 = 20.1667 per 100
// miles, 12100 / (600 x 1.609344) = 12.530986 per 100 km.
TEST(Summarise, WeighsEachTripByItsDistance) {
  const TripLog::TripSummary uk = TripLog::Summarise(ThreeTrips(), TripLog::kUkGallon);
  EXPECT_EQ(uk.count, 3u);
  EXPECT_EQ(uk.miles, 600);
  EXPECT_EQ(uk.fuel1_litres, 70);
  EXPECT_EQ(uk.fuel2_litres, 20);
  EXPECT_EQ(uk.litres, 90);
  EXPECT_EQ(uk.cost, 121);
  EXPECT_EQ(uk.saving, 10.5);
  EXPECT_NEAR(uk.miles_per_litre, 6.666666666667, 1e-11);
  EXPECT_NEAR(uk.km_per_litre, 10.72896, 1e-11);
  EXPECT_NEAR(uk.litres_per_100_km, 9.320567883560, 1e-11);
  // The gallon is a 6-byte real, 4.546092 to 11 digits.
  EXPECT_NEAR(uk.miles_per_gallon, 30.30728, 1e-9);
  EXPECT_NEAR(uk.cost_per_100_miles, 20.166666666667, 1e-11);
  EXPECT_NEAR(uk.cost_per_100_km, 12.530985710120, 1e-11);
  const TripLog::TripSummary us = TripLog::Summarise(ThreeTrips(), TripLog::kUsGallon);
  EXPECT_NEAR(us.miles_per_gallon, 25.23607856, 1e-9);
}

TEST(Summarise, AListWithoutFuelOrDistanceHasNoEconomy) {
  const TripLog::TripSummary none = TripLog::Summarise({}, TripLog::kUkGallon);
  EXPECT_EQ(none.count, 0u);
  EXPECT_EQ(none.miles_per_litre, 0);
  EXPECT_EQ(none.litres_per_100_km, 0);
  EXPECT_EQ(none.cost_per_100_km, 0);
  const TripLog::TripSummary no_fuel =
      TripLog::Summarise({Trip(1, {2024, 1, 1}, "Van", 10, 0, 0, 0, 0)}, TripLog::kUkGallon);
  EXPECT_EQ(no_fuel.miles, 10);
  EXPECT_EQ(no_fuel.miles_per_gallon, 0);
  EXPECT_EQ(no_fuel.litres_per_100_km, 0);
}

// The gallons are the calculation's own: a trip's miles a litre times the
// gallon gives, as a 6-byte real, the miles a gallon Apply showed.
TEST(LitresPerGallon, IsTheGallonTheCalculationConvertsWith) {
  for (const LoggedTrip& trip : TestingSupport::WorkedLoggedTrips()) {
    const Runtime::Extended mpg = static_cast<Runtime::Extended>(trip.miles_per_litre) *
                                  TripLog::LitresPerGallon(trip.gallon_kind);
    EXPECT_EQ(Runtime::Real48(mpg).Bytes(),
              Runtime::Real48(static_cast<Runtime::Extended>(trip.miles_per_gallon)).Bytes())
        << trip.vehicle;
  }
  EXPECT_NEAR(TripLog::LitresPerGallon(TripLog::kUkGallon), 4.546092, 1e-11);
  EXPECT_NEAR(TripLog::LitresPerGallon(TripLog::kUsGallon), 3.785411784, 1e-11);
}

// Five trips for the filters and sorts (figures set by hand, not worked):
//   id date    vehicle miles l1 l2 cost  mpg   km/l     c/100km c/100mi saving
//   1  1 Mar   Van     320   40 0  60    36.37 12.87    11.65   18.75   0
//   2  3 Mar   Car     100   10 10 25    22.73 8.04672  15.53   25      4
//   3  2 Mar   Van     180   20 10 36    27.28 9.656064 12.43   20      6.5
//   4  3 Mar   Bus     50    0  10 10    22.73 0        12.43   20      -1
//   5  28 Feb  Ré      400   30 0  45    60.6  21.72614 6.99    11.25   0
std::vector<LoggedTrip> FiveTrips() {
  std::vector<LoggedTrip> trips = ThreeTrips();
  trips.push_back(Trip(4, {2024, 3, 3}, "Bus", 50, 0, 10, 10, -1));
  trips.push_back(Trip(5, {2024, 2, 28}, "Ré", 400, 30, 0, 45, 0));
  const double mpg[] = {36.37, 22.73, 27.28, 22.73, 60.6};
  const double mpl[] = {8, 5, 6, 0, 13.5};
  const double kpl[] = {12.874752, 8.04672, 9.656064, 0, 21.726144};
  const double per_km[] = {11.65, 15.53, 12.43, 12.43, 6.99};
  const double per_mile[] = {18.75, 25, 20, 20, 11.25};
  for (std::size_t i = 0; i < trips.size(); ++i) {
    trips[i].miles_per_gallon = mpg[i];
    trips[i].miles_per_litre = mpl[i];
    trips[i].km_per_litre = kpl[i];
    trips[i].cost_per_100_km = per_km[i];
    trips[i].cost_per_100_miles = per_mile[i];
  }
  return trips;
}

std::vector<std::int64_t> Ids(const std::vector<LoggedTrip>& trips) {
  std::vector<std::int64_t> ids;
  for (const LoggedTrip& trip : trips) ids.push_back(trip.id);
  return ids;
}

struct SortCase {
  const char* name;
  std::vector<TripLog::SortKey> keys;
  std::vector<std::int64_t> ids;
};

TEST(SortTrips, SortsByAnyColumnEitherWayKeepingTiesInOrder) {
  const SortCase cases[] = {
      {"date", {{Column::Date, false}}, {5, 1, 3, 2, 4}},
      {"date descending, ties as given", {{Column::Date, true}}, {2, 4, 3, 1, 5}},
      {"newest first", TripLog::kNewestFirst, {4, 2, 3, 1, 5}},
      {"vehicle by bytes", {{Column::Vehicle, false}}, {4, 2, 5, 1, 3}},
      {"vehicle, then distance",
       {{Column::Vehicle, false}, {Column::Distance, false}},
       {4, 2, 5, 3, 1}},
      {"vehicle descending, then distance descending",
       {{Column::Vehicle, true}, {Column::Distance, true}},
       {1, 3, 5, 2, 4}},
      {"distance descending", {{Column::Distance, true}}, {5, 1, 3, 2, 4}},
      {"litres 1", {{Column::Litres1, false}}, {4, 2, 3, 5, 1}},
      {"litres 2 descending", {{Column::Litres2, true}}, {2, 3, 4, 1, 5}},
      {"total cost", {{Column::TotalCost, false}}, {4, 2, 3, 5, 1}},
      {"mpg descending", {{Column::MilesPerGallon, true}}, {5, 1, 3, 2, 4}},
      {"L/100 km, none last", {{Column::LitresPer100Km, false}}, {5, 1, 3, 2, 4}},
      {"L/100 km descending, none first", {{Column::LitresPer100Km, true}}, {4, 2, 3, 1, 5}},
      {"km per litre", {{Column::KmPerLitre, false}}, {4, 2, 3, 1, 5}},
      {"cost per 100 km", {{Column::CostPer100Km, false}}, {5, 1, 3, 4, 2}},
      {"cost per 100 miles descending", {{Column::CostPer100Miles, true}}, {2, 3, 4, 1, 5}},
      {"saving", {{Column::Saving, false}}, {4, 1, 5, 2, 3}},
      {"logged descending", {{Column::Logged, true}}, {5, 4, 3, 2, 1}},
      {"no key", {}, {1, 2, 3, 4, 5}},
  };
  for (const SortCase& c : cases) {
    std::vector<LoggedTrip> trips = FiveTrips();
    TripLog::SortTrips(trips, c.keys);
    EXPECT_EQ(Ids(trips), c.ids) << c.name;
  }
  std::vector<LoggedTrip> trips = FiveTrips();
  TripLog::SortTrips(trips);
  EXPECT_EQ(Ids(trips), (std::vector<std::int64_t>{4, 2, 3, 1, 5})) << "by default";
}

// Many trips on two days, sorted by day: each day's trips keep the order
// they came in (a sort that is not stable mixes them up once there are
// more than a handful).
TEST(SortTrips, KeepsTheOrderOfTiesInALongList) {
  std::vector<LoggedTrip> trips;
  for (int i = 0; i < 200; ++i) {
    trips.push_back(Trip(i, {2024, 3, 1 + (i * 7919) % 2}, "Van", 1, 1, 0, 1, 0));
  }
  for (const bool descending : {false, true}) {
    std::vector<LoggedTrip> sorted = trips;
    TripLog::SortTrips(sorted, {{Column::Date, descending}});
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      const int by_date = TripLog::CompareDates(sorted[i - 1].date, sorted[i].date);
      ASSERT_TRUE(descending ? by_date >= 0 : by_date <= 0) << i;
      if (by_date == 0) {
        ASSERT_LT(sorted[i - 1].id, sorted[i].id) << i;
      }
    }
  }
}

struct FilterCase {
  const char* name;
  const char* vehicle;  // none when null
  std::optional<Runtime::Date> from;
  std::optional<Runtime::Date> to;
  std::vector<std::int64_t> ids;
};

TEST(Filtered, KeepsAVehiclesTripsBetweenTwoDaysBothIncluded) {
  using Day = Runtime::Date;
  const FilterCase cases[] = {
      {"all", nullptr, {}, {}, {1, 2, 3, 4, 5}},
      {"Van", "Van", {}, {}, {1, 3}},
      {"names are exact", "van", {}, {}, {}},
      {"Ré", "Ré", {}, {}, {5}},
      {"from 2 Mar", nullptr, Day{2024, 3, 2}, {}, {2, 3, 4}},
      {"to 1 Mar", nullptr, {}, Day{2024, 3, 1}, {1, 5}},
      {"1 to 2 Mar", nullptr, Day{2024, 3, 1}, Day{2024, 3, 2}, {1, 3}},
      {"one day", nullptr, Day{2024, 3, 3}, Day{2024, 3, 3}, {2, 4}},
      {"Van from 2 Mar", "Van", Day{2024, 3, 2}, {}, {3}},
      {"from after to", nullptr, Day{2024, 3, 3}, Day{2024, 3, 1}, {}},
      {"across a year", nullptr, Day{2023, 12, 31}, Day{2024, 2, 28}, {5}},
  };
  for (const FilterCase& c : cases) {
    TripLog::TripFilter filter;
    if (c.vehicle != nullptr) filter.vehicle = c.vehicle;
    filter.from = c.from;
    filter.to = c.to;
    EXPECT_EQ(Ids(TripLog::Filtered(FiveTrips(), filter)), c.ids) << c.name;
  }
}

// In date order: 5 (28 Feb), 1, 3, 2 and 4 (3 Mar, in the order logged);
// trip 4 has no economy. Miles a litre 13.5, 8, 6, 5: x 4.546092 = 61.372242,
// 36.368736, 27.276552, 22.73046; x 3.785411784 = 51.103059084,
// 30.283294272, 22.712470704, 18.92705892; km a litre 21.726144, 12.874752,
// 9.656064, 8.04672 give 100 / each = 4.6027496, 7.7671399, 10.3561865,
// 12.4274238 litres per 100 km.
TEST(EconomySeries, GivesEachTripsEconomyInDateOrder) {
  struct Case {
    TripLog::EconomyUnit unit;
    std::vector<double> values;
  };
  const Case cases[] = {
      {TripLog::EconomyUnit::MilesPerGallonUk, {61.372242, 36.368736, 27.276552, 22.73046}},
      {TripLog::EconomyUnit::MilesPerGallonUs,
       {51.103059084, 30.283294272, 22.712470704, 18.92705892}},
      {TripLog::EconomyUnit::LitresPer100Km,
       {4.602749572128, 7.767139902967, 10.356186537289, 12.427423844747}},
  };
  const Runtime::Date dates[] = {{2024, 2, 28}, {2024, 3, 1}, {2024, 3, 2}, {2024, 3, 3}};
  for (const Case& c : cases) {
    const std::vector<SeriesPoint> points = TripLog::EconomySeries(FiveTrips(), c.unit);
    ASSERT_EQ(points.size(), 4u);
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(TripLog::CompareDates(points[i].date, dates[i]), 0) << i;
      EXPECT_NEAR(points[i].value, c.values[i], 1e-8 * c.values[i]) << i;
    }
  }
}

// Savings in date order 0 (5), 0 (1), 6.5 (3), 4 (2), -1 (4): running
// totals 0, 0, 6.5, 10.5, 9.5.
TEST(SavingSeries, GivesTheRunningTotalInDateOrder) {
  std::vector<LoggedTrip> trips = FiveTrips();
  std::reverse(trips.begin(), trips.end());  // the order given does not count
  const std::vector<SeriesPoint> points = TripLog::SavingSeries(trips);
  const std::vector<SeriesPoint> expected = {{{2024, 2, 28}, 0},
                                             {{2024, 3, 1}, 0},
                                             {{2024, 3, 2}, 6.5},
                                             {{2024, 3, 3}, 10.5},
                                             {{2024, 3, 3}, 9.5}};
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(TripLog::CompareDates(points[i].date, expected[i].date), 0) << i;
    EXPECT_EQ(points[i].value, expected[i].value) << i;
  }
}

}  // namespace
