// The working values of the trip: inputs, results and copies of five
// settings. Each is a 6-byte real, rounded whenever it is stored; all zero at
// start.
#pragma once

#include "core/text/real48.h"

namespace FuelUnit {

struct TTripFigures {
  rtl::Real48 TripMiles;  // as typed until converted, then miles
  rtl::Real48 Fuel1Litres;
  rtl::Real48 Fuel2Litres;
  rtl::Real48 TotalLitres;
  rtl::Real48 Fuel1Cost;  // as typed, then the total
  rtl::Real48 Fuel2Cost;
  rtl::Real48 TotalCost;
  rtl::Real48 Tank1Litres;  // copied from the settings
  rtl::Real48 Tank2Litres;  // copied from the settings; near zero: one tank
  rtl::Real48 TankTotalLitres;
  rtl::Real48 MilesPerGallon;
  rtl::Real48 MilesPerLitre;
  rtl::Real48 KmPerLitre;
  rtl::Real48 MaxMilesPerTank;
  rtl::Real48 MaxKmPerTank;
  rtl::Real48 CostPer100Miles;
  rtl::Real48 CostPer100Km;
  rtl::Real48 MinMpg;  // copied from the settings
  rtl::Real48 MaxMpg;  // copied from the settings
  rtl::Real48 CostSaving;
  rtl::Real48 PumpPrice;  // copied from the settings
};

extern TTripFigures TripFigures;

}  // namespace FuelUnit
