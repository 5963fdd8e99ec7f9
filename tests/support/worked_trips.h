// The trips worked out by hand, for every test that applies one: what is
// typed, how the lists and settings stand, and what each panel then shows.
//
// Fuel 1 only: 320 miles on 40 litres is 8 miles a litre, 8 x 4.546092 =
// 36.37 a UK gallon (8 x 3.785411784 = 30.28 a US one), 8 x 1.609344 = 12.87
// km a litre; 60 x 100 / 320 = 18.75 per 100 miles, x 0.62137 = 11.65 per
// 100 km; 320 x 55 / 40 = 440 miles a tank, x 1.609344 = 708 km.
//
// Both fuels: 500 km = 310.69 miles on 50 litres; costs per litre 30 x 1.5 =
// 45 and 20 x 0.8 = 16, 61 in all; saving 45 x 20 / 30 - 16 = 14; tanks 55 +
// 60 = 115 litres, 310.69 x 115 / 50 = 715 miles, 1,150 km.
//
// Fuel 2 only: 310 miles on 40 litres costing 30; saving 1.5 x 40 - 30 = 30
// at the default pump price; 7.75 a litre, 35.23 a UK gallon.
//
// Fuel 2 near zero: 0.04 litres (free) beside fuel 1's 40 count as no fuel 2
// (a value strictly between -0.05 and 0.05 is not entered), so the saving
// stays as it was and the range comes from fuel 1 alone: 320 x 55 / 40 =
// 440 miles a tank, 708.11 km; from all 40.04 litres it would be 439.56
// miles, 707.40 km. The economy still takes all 40.04 litres: 320 / 40.04 =
// 7.99 miles a litre, 36.33 a UK gallon, 12.86 km a litre. With a second
// tank of 60 litres the range is still tank 1's, since fuel 2 is not used:
// 320 x 55 / 40 = 440 miles, 708 km, not 320 x 115 / 40.04 = 919 miles.
#pragma once

#include <array>

namespace TestingSupport {

struct WorkedTrip {
  const char* name;
  // Distance, fuel 1 litres, fuel 1 cost, fuel 2 litres, fuel 2 cost.
  std::array<const char*, 5> typed;
  // Distance unit (miles 0, km 1), fuel 1 and fuel 2 cost modes (total 0,
  // per litre 1).
  std::array<int, 3> lists;
  bool us_gallons;   // the settings' gallon kind US instead of UK
  bool second_tank;  // the settings' tank 2 of 60 litres instead of none
  // Total cost, saving, miles / gallon, miles / litre, km / litre, cost per
  // 100 miles, cost per 100 km, miles / tank, km / tank, tank litres.
  std::array<const char*, 10> panels;
};

inline constexpr WorkedTrip kWorkedTrips[] = {
    {"FuelOneOnly",
     {"320", "40", "60", "0", "0"},
     {0, 0, 0},
     false,
     false,
     {"60.00", "0", "36.37", "8.00", "12.87", "18.75", "11.65", "440", "708", "55.00"}},
    {"FuelOneOnlyUsGallons",
     {"320", "40", "60", "0", "0"},
     {0, 0, 0},
     true,
     false,
     {"60.00", "0", "30.28", "8.00", "12.87", "18.75", "11.65", "440", "708", "55.00"}},
    {"BothFuelsKilometresPricesPerLitreTwoTanks",
     {"500", "30", "1.5", "20", "0.8"},
     {1, 1, 1},
     false,
     true,
     {"61.00", "14.00", "28.25", "6.21", "10.00", "19.63", "12.20", "715", "1,150", "115.00"}},
    {"FuelTwoOnly",
     {"310", "0", "0", "40", "30"},
     {0, 0, 0},
     false,
     false,
     {"30.00", "30.00", "35.23", "7.75", "12.47", "9.68", "6.01", "426", "686", "55.00"}},
    {"FuelTwoNearZeroIsUnused",
     {"320", "40", "60", "0.04", "0"},
     {0, 0, 0},
     false,
     false,
     {"60.00", "0", "36.33", "7.99", "12.86", "18.75", "11.65", "440", "708", "55.00"}},
    {"FuelTwoNearZeroIsUnusedTwoTanks",
     {"320", "40", "60", "0.04", "0"},
     {0, 0, 0},
     false,
     true,
     {"60.00", "0", "36.33", "7.99", "12.86", "18.75", "11.65", "440", "708", "55.00"}},
};

}  // namespace TestingSupport
