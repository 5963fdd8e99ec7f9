// The working values of a trip: inputs, results and copies of five
// settings. Each is a 6-byte real, rounded whenever it is stored; all zero
// until the first Apply.
#pragma once

#include "core/text/real48.h"

namespace Trip {

// Kilometres in a mile, exactly (the international mile).
inline constexpr runtime::Extended kMilesToKilometres = 1.609344L;

struct TripFigures {
  runtime::Real48 TripMiles;  // as typed until converted, then miles
  runtime::Real48 Fuel1Litres;
  runtime::Real48 Fuel2Litres;
  runtime::Real48 TotalLitres;
  runtime::Real48 Fuel1Cost;  // as typed, then the total
  runtime::Real48 Fuel2Cost;
  runtime::Real48 TotalCost;
  runtime::Real48 Tank1Litres;  // copied from the settings
  runtime::Real48 Tank2Litres;  // copied from the settings; near zero: one tank
  runtime::Real48 TankTotalLitres;
  runtime::Real48 MilesPerGallon;
  runtime::Real48 MilesPerLitre;
  runtime::Real48 KmPerLitre;
  runtime::Real48 MaxMilesPerTank;
  runtime::Real48 MaxKmPerTank;
  runtime::Real48 CostPer100Miles;
  runtime::Real48 CostPer100Km;
  runtime::Real48 MinMpg;  // copied from the settings
  runtime::Real48 MaxMpg;  // copied from the settings
  runtime::Real48 CostSaving;
  runtime::Real48 PumpPrice;  // copied from the settings
};

}  // namespace Trip
