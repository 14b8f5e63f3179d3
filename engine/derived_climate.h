// The climate a site implies: what a recalculation compares the window's climate values
// with, and what the derived climate fields show. One routine serves both, so a field that
// holds its derived text gives a climate shift of exactly 0.
#pragma once

#include "engine/site_data.h"

namespace engine {

using Ext = long double;

// Positions of the climate values: the order of the climate shift and of Edit7 .. Edit14.
enum TClimateValue {
  cvN2O = 1,
  cvCO2,
  cvNutrients,
  cvSeasonDays,
  cvAmplitude,
  cvTemperature,
  cvMoisture,
  cvPrecipitation
};

// One of the four values of the growing season (season days, amplitude, temperature,
// precipitation) from the current KlimaTable row at the altitude, corrected for slope and
// aspect and rounded as the window shows it: days and millimetres whole, degrees to one
// decimal. A rounding that fails (a value that is not finite) throws EMathError.
Ext SiteClimate(TSiteDatasets& ds, TClimateValue value, Ext altitude, Ext slope, Ext aspect);

// The N2O or CO2 concentration of a year, rounded to one decimal.
Ext GasConcentration(TClimateValue value, int year);

}  // namespace engine
