// The working values of a trip: its inputs and results. Each is a 6-byte
// real, rounded whenever it is stored; all zero until the first Apply. The
// settings the calculation uses (tank sizes, expected miles per gallon, pump
// price) are not copied in: it reads them from the settings record.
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
  Runtime::Real48 TankTotalLitres;  // both tanks of the settings; 55 when both are near zero
  Runtime::Real48 MilesPerGallon;
  Runtime::Real48 MilesPerLitre;
  Runtime::Real48 KmPerLitre;
  Runtime::Real48 MaxMilesPerTank;
  Runtime::Real48 MaxKmPerTank;
  Runtime::Real48 CostPer100Miles;
  Runtime::Real48 CostPer100Km;
  Runtime::Real48 CostSaving;
};

}  // namespace Trip
