// The working values of a trip: inputs, results and copies of five
// settings. Each is a 6-byte real, rounded whenever it is stored; all zero
// until the first Apply.
#pragma once

#include "core/text/real48.h"

namespace Trip {

// Kilometres in a mile, exactly (the international mile).
inline constexpr Runtime::Extended kMilesToKilometres = 1.609344L;

struct TripFigures {
  Runtime::Real48 TripMiles;  // as typed until converted, then miles
  Runtime::Real48 Fuel1Litres;
  Runtime::Real48 Fuel2Litres;
  Runtime::Real48 TotalLitres;
  Runtime::Real48 Fuel1Cost;  // as typed, then the total
  Runtime::Real48 Fuel2Cost;
  Runtime::Real48 TotalCost;
  Runtime::Real48 Tank1Litres;  // copied from the settings
  Runtime::Real48 Tank2Litres;  // copied from the settings; near zero: one tank
  Runtime::Real48 TankTotalLitres;
  Runtime::Real48 MilesPerGallon;
  Runtime::Real48 MilesPerLitre;
  Runtime::Real48 KmPerLitre;
  Runtime::Real48 MaxMilesPerTank;
  Runtime::Real48 MaxKmPerTank;
  Runtime::Real48 CostPer100Miles;
  Runtime::Real48 CostPer100Km;
  Runtime::Real48 MinMpg;  // copied from the settings
  Runtime::Real48 MaxMpg;  // copied from the settings
  Runtime::Real48 CostSaving;
  Runtime::Real48 PumpPrice;  // copied from the settings
};

}  // namespace Trip
