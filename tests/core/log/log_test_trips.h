// Trips for the log's tests, and a field-by-field picture of a trip that
// shows every bit of every number, so that two trips are the same only when
// every field is.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/log/logged_trip.h"
#include "core/settings/settings_file.h"
#include "core/trip/trip_calculation.h"
#include "support/worked_trips.h"

namespace TripLog {

// One line a field: "miles=0x1.4p+8 (320)". %a is exact: a -0 or a last bit
// shows.
inline std::string Dump(const LoggedTrip& t) {
  std::string out;
  auto number = [&](const char* name, double value) {
    char text[96];
    std::snprintf(text, sizeof text, "%s=%a (%.17g)\n", name, value, value);
    out += text;
  };
  out += "id=" + std::to_string(t.id) + "\n";
  out += "date=" + DateText(t.date) + "\n";
  out += "vehicle=" + t.vehicle + "\n";
  number("distance", t.distance);
  out += "distance_unit=" + std::to_string(t.distance_unit) + "\n";
  number("miles", t.miles);
  number("fuel1_litres", t.fuel1_litres);
  number("fuel2_litres", t.fuel2_litres);
  number("fuel1_cost_typed", t.fuel1_cost_typed);
  out += "fuel1_cost_mode=" + std::to_string(t.fuel1_cost_mode) + "\n";
  number("fuel1_cost", t.fuel1_cost);
  number("fuel2_cost_typed", t.fuel2_cost_typed);
  out += "fuel2_cost_mode=" + std::to_string(t.fuel2_cost_mode) + "\n";
  number("fuel2_cost", t.fuel2_cost);
  number("total_cost", t.total_cost);
  out += "gallon_kind=" + std::to_string(t.gallon_kind) + "\n";
  out += "currency=" + t.currency + "\n";
  number("miles_per_gallon", t.miles_per_gallon);
  number("miles_per_litre", t.miles_per_litre);
  number("km_per_litre", t.km_per_litre);
  number("cost_per_100_miles", t.cost_per_100_miles);
  number("cost_per_100_km", t.cost_per_100_km);
  number("max_miles_per_tank", t.max_miles_per_tank);
  number("max_km_per_tank", t.max_km_per_tank);
  number("saving", t.saving);
  return out;
}

inline void PrintTo(const LoggedTrip& trip, std::ostream* os) {
  *os << "\n" << Dump(trip);
}

}  // namespace TripLog

namespace TestingSupport {

// The dumps of a list, ids set to 0 when `without_ids`.
inline std::vector<std::string> Dumps(std::vector<TripLog::LoggedTrip> trips,
                                      bool without_ids = false) {
  std::vector<std::string> dumps;
  for (TripLog::LoggedTrip& trip : trips) {
    if (without_ids) trip.id = 0;
    dumps.push_back(TripLog::Dump(trip));
  }
  return dumps;
}

// The first four worked trips (support/worked_trips.h: fuel 1 alone in UK
// and in US gallons, both fuels, fuel 2 alone) as Apply works them out and
// the log keeps them, each under the vehicle name given, one a day from 1
// March 2024: 6-byte reals such as 0.8 and 310.685... that no short decimal
// gives.
inline std::vector<TripLog::LoggedTrip> WorkedLoggedTrips(
    const std::vector<std::string>& vehicles = {"Mazda Bongo", "Van, \"Big\" é", "Ré", "Car"}) {
  std::vector<TripLog::LoggedTrip> trips;
  int day = 1;
  std::size_t at = 0;
  for (std::size_t w = 0; w < 4; ++w) {
    const WorkedTrip& worked = kWorkedTrips[w];
    Settings::SettingsRecord settings{};
    Settings::SetDefaults(settings);
    settings.GallonKind = worked.us_gallons ? 1 : 0;
    if (worked.second_tank) settings.TankSize2 = Runtime::Real48(60.0L);
    settings.VehicleName.SetText(vehicles[at++ % vehicles.size()]);
    Trip::TripInputs inputs;
    for (std::size_t i = 0; i < 5; ++i) inputs.boxes[i] = worked.typed[i];
    inputs.distance_unit = worked.lists[0];
    inputs.fuel1_cost_mode = worked.lists[1];
    inputs.fuel2_cost_mode = worked.lists[2];
    const Trip::TripOutcome outcome = Trip::WorkOutTrip(inputs, Trip::TripFigures{}, settings);
    const auto* results = std::get_if<Trip::TripResults>(&outcome.then);
    EXPECT_NE(results, nullptr) << worked.name;
    if (results == nullptr) continue;
    trips.push_back(TripLog::LoggedTripOf(results->figures, TripLog::TypedEntryOf(inputs), settings,
                                          {2024, 3, day++}));
  }
  return trips;
}

}  // namespace TestingSupport
