// Reports how long the history window's work on the fuel log takes, for a
// log of 1,000 trips and one of 100,000: filling it (one transaction),
// loading it, sorting by two columns, filtering, the summary, the two plots'
// series, the CSV export and its import (read back, then added to a new log
// in one transaction). A measuring tool, not a test: run
// build/log_benchmark [folder] (a fresh folder under /tmp by default).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log/log_store.h"
#include "core/log/trip_csv.h"
#include "core/log/trip_views.h"

namespace {

using Clock = std::chrono::steady_clock;

// Trips as a few vehicles log them over the years, with the figures' usual
// sizes: no two alike.
std::vector<TripLog::LoggedTrip> MakeTrips(int count) {
  // The second name holds a comma, double quotes and an accented letter, so the CSV steps also
  // meet a field that plain splitting at commas would break.
  static const char* const kVehicles[] = {"Mazda Bongo", "Van, \"Big\" Ré", "Transit", "Golf",
                                          "Berlingo"};
  std::vector<TripLog::LoggedTrip> trips;
  trips.reserve(count);
  // A fixed seed gives the same trips on each run, so timings from different runs measure the same
  // data.
  unsigned state = 12345;
  auto next = [&](double scale) {
    // A linear congruential step that relies on unsigned wrap-around. The low 8 bits are dropped
    // because they repeat soonest, and the result runs from 0 up to, but not including, scale.
    state = state * 1103515245u + 12345u;
    return scale * ((state >> 8) % 100000) / 100000.0;
  };
  for (int i = 0; i < count; ++i) {
    TripLog::LoggedTrip t;
    // The day moves on with each trip, the month every 28 trips and the year every 336 (12 * 28),
    // so i = 336 is 1 January 2001. Days stop at 28 to be valid in any month, and the years start
    // again at 2000 after 10,080 trips.
    t.date = {2000 + (i / 336) % 30, 1 + (i / 28) % 12, 1 + i % 28};
    t.vehicle = kVehicles[i % 5];
    t.currency = "UK Sterling";
    t.distance_unit = i % 2;
    t.distance = 50 + next(500);
    t.miles = t.distance_unit ? t.distance * 0.62137119 : t.distance;
    t.fuel1_litres = 5 + next(50);
    // Every third trip has no second fuel. The first is at least 5 litres and the distance at
    // least 50, so no division below is by zero.
    t.fuel2_litres = i % 3 == 0 ? 0 : next(40);
    t.fuel1_cost_mode = i % 2;
    t.fuel1_cost_typed = 1 + next(1);
    t.fuel1_cost = t.fuel1_cost_typed * t.fuel1_litres;
    t.fuel2_cost_typed = 0.5 + next(0.5);
    t.fuel2_cost = t.fuel2_cost_typed * t.fuel2_litres;
    t.total_cost = t.fuel1_cost + t.fuel2_cost;
    t.gallon_kind = i % 4 == 0;
    t.miles_per_litre = t.miles / (t.fuel1_litres + t.fuel2_litres);
    t.miles_per_gallon = t.miles_per_litre * 4.546092;
    t.km_per_litre = t.miles_per_litre * 1.609344;
    t.cost_per_100_miles = t.total_cost * 100 / t.miles;
    t.cost_per_100_km = t.cost_per_100_miles / 1.609344;
    // Scales the trip to a 55-litre tank of the first fuel: 320 miles on 40 litres would give 440.
    t.max_miles_per_tank = t.miles * 55 / t.fuel1_litres;
    t.max_km_per_tank = t.max_miles_per_tank * 1.609344;
    // Runs from -5 to just under 25, so some trips show a loss.
    t.saving = next(30) - 5;
    trips.push_back(t);
  }
  return trips;
}

// Milliseconds `work` takes: the best of `rounds` runs (the others show the
// machine's other work, not this one's).
template <class Work>
double BestMilliseconds(int rounds, Work&& work) {
  // Larger than any real timing, so the first round always replaces it.
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    work();
    const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
    best = std::min(best, spent.count());
  }
  return best;
}

// One line of the closing table; ms[0] is for the 1,000-trip log and ms[1] for the 100,000-trip
// one.
struct Row {
  const char* what;
  double ms[2];
};

// Prints the message of a failed outcome and returns true, so timed steps can gather failures with
// |= and main can stop after them.
bool Fails(const TripLog::LogOutcome& outcome) {
  if (outcome.ok()) return false;
  std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  if (argc > 1) {
    folder = argv[1];
  } else {
    // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/tovy-log-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    folder = pattern;
  }
  const int sizes[2] = {1000, 100000};
  // The steps below fill these rows by index, 0 to 9, so a row added or moved here means
  // renumbering them.
  std::vector<Row> rows = {
      {"fill (one transaction)", {}},  {"load all", {}},         {"sort: vehicle, newest", {}},
      {"filter: vehicle, 1 year", {}}, {"summary", {}},          {"plot series (both)", {}},
      {"export to CSV bytes", {}},     {"CSV file written", {}}, {"import: CSV read", {}},
      {"import: added to a log", {}}};
  std::size_t file_bytes[2] = {};
  for (int s = 0; s < 2; ++s) {
    const int count = sizes[s];
    const std::string path = folder + "/TovyTrips-" + std::to_string(count) + ".db";
    const std::string imported = folder + "/Imported-" + std::to_string(count) + ".db";
    const std::vector<TripLog::LoggedTrip> made = MakeTrips(count);
    TripLog::LogStore log(path);
    bool failed = false;
    // One round only: a second would start from a log that already holds these trips.
    rows[0].ms[s] = BestMilliseconds(1, [&] { failed |= Fails(log.Import(made).outcome); });
    std::vector<TripLog::LoggedTrip> trips;
    rows[1].ms[s] = BestMilliseconds(3, [&] {
      auto loaded = log.LoadAll();
      failed |= Fails(loaded.outcome);
      trips = std::move(loaded.value);
    });
    if (failed || trips.size() != made.size()) return 1;
    rows[2].ms[s] = BestMilliseconds(3, [&] {
      // Sorts a copy, so each round starts from the loaded order and later steps keep it. The
      // copying counts towards the time.
      std::vector<TripLog::LoggedTrip> sorted = trips;
      TripLog::SortTrips(sorted,
                         {{TripLog::Column::Vehicle, false}, {TripLog::Column::Date, true}});
    });
    std::size_t kept = 0;
    rows[3].ms[s] = BestMilliseconds(3, [&] {
      // Golf is every i with i % 5 == 3, so in the small log the trips made for 2001 are i = 338,
      // 343 and so on to 668, 67 in all.
      TripLog::TripFilter filter;
      filter.vehicle = "Golf";
      filter.from = Runtime::Date{2001, 1, 1};
      filter.to = Runtime::Date{2001, 12, 31};
      kept = TripLog::Filtered(trips, filter).size();
    });
    double economy = 0;
    rows[4].ms[s] = BestMilliseconds(
        3, [&] { economy = TripLog::Summarise(trips, TripLog::kUkGallon).miles_per_gallon; });
    std::size_t points = 0;
    rows[5].ms[s] = BestMilliseconds(3, [&] {
      points = TripLog::EconomySeries(trips, TripLog::EconomyUnit::LitresPer100Km).size() +
               TripLog::SavingSeries(trips).size();
    });
    std::string csv;
    // The text of the last round is kept as the input of the import below.
    rows[6].ms[s] = BestMilliseconds(3, [&] { csv = TripLog::TripsToCsv(trips); });
    rows[7].ms[s] = BestMilliseconds(
        3, [&] { failed |= Fails(TripLog::WriteCsvFile(folder + "/trips.csv", trips)); });
    TripLog::CsvImport read;
    rows[8].ms[s] = BestMilliseconds(3, [&] { read = TripLog::TripsFromCsv(csv); });
    if (!read.errors.empty() || read.trips.size() != trips.size()) return 1;
    // The store is a temporary on its own path, so creating and closing it is timed too, unlike in
    // the first row, where the log is made beforehand.
    rows[9].ms[s] = BestMilliseconds(
        1, [&] { failed |= Fails(TripLog::LogStore(imported).Import(read.trips).outcome); });
    if (failed) return 1;
    file_bytes[s] = std::filesystem::file_size(path);
    std::printf("%d trips: %zu of Golf in 2001, %.2f mpg in all, %zu plot points, CSV %zu bytes\n",
                count, kept, economy, points, csv.size());
    // The files go before the next size is run, and the folder can only be removed at the end once
    // it is empty.
    std::filesystem::remove(path);
    std::filesystem::remove(imported);
    std::filesystem::remove(folder + "/trips.csv");
  }
  // Only a folder made here is removed; one named on the command line stays.
  if (argc <= 1) std::filesystem::remove(folder);

  std::printf("\n%-26s %12s %12s\n", "milliseconds", "1,000", "100,000");
  for (const Row& row : rows) std::printf("%-26s %12.2f %12.2f\n", row.what, row.ms[0], row.ms[1]);
  std::printf("%-26s %12zu %12zu\n", "log file, bytes", file_bytes[0], file_bytes[1]);
  return 0;
}
