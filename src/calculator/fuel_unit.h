// The main window's handlers, free of any widget toolkit.
//
//   FormCreate(window);   // settings read, every box and panel "0", StartData
//   StartData(window);    // settings copied into the trip and shown
#pragma once

#include "calculator/fuel_window.h"
#include "calculator/trip_figures.h"

namespace FuelUnit {

// Reads the settings file, writes "0" into the five boxes and ten result
// panels, then runs StartData.
void FormCreate(FuelWindow& window);

// Copies tank sizes, expected MPG range and pump price from the settings into
// TripFigures, selects the three lists from the settings, shows the tank 1
// size in Fdata_8 ("55.00") and the two names. Nothing else changes.
void StartData(FuelWindow& window);

}  // namespace FuelUnit
