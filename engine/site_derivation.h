// Site derivation: the vegetation zone of a stand and the site's climate as the risk model
// sees it, from the forest type, the region's climate at two reference altitudes, the
// altitude, aspect, slope and year. Carried in extended precision throughout.
#pragma once

#include <string>

#include "engine/site_data.h"

namespace engine {

using Ext = long double;

// Vegetation zone: the forest type's own, or derived from the region's climate at the
// altitude with a slope term; 4 on any failure. Leaves LTQuery on the forest type and,
// when it derived the zone, KlimaTable on the region.
int GetVegetationZone(TSiteDatasets& ds, const std::string& forestTypeCode,
                      const std::string& regionCode, double altitude, double aspect, double slope);

// (X - X1) / (X2 - X1) * (Y2 - Y1) + Y1; 0 on an arithmetic failure.
Ext Interpolate(Ext x, Ext x1, Ext x2, Ext y1, Ext y2);

// The value at an altitude from the current KlimaTable row, clamped to the band between the
// two reference values; 0 on any failure.
Ext TemperatureAtAltitude(TSiteDatasets& ds, Ext altitude);
Ext PrecipitationAtAltitude(TSiteDatasets& ds, Ext altitude);
Ext SeasonDaysAtAltitude(TSiteDatasets& ds, Ext altitude);
Ext AmplitudeAtAltitude(TSiteDatasets& ds, Ext altitude);

// value + k * (-cos(aspect) * sin(slope)), degrees; 0 on an arithmetic failure.
Ext AspectCorrectTemperature(Ext value, Ext slope, Ext aspect);
Ext AspectCorrectPrecipitation(Ext value, Ext slope, Ext aspect);
Ext AspectCorrectSeasonDays(Ext value, Ext slope, Ext aspect);
Ext AspectCorrectAmplitude(Ext value, Ext slope, Ext aspect);

// Soil indices by class; 0 for a class outside the table.
Ext MoistureIndex(int moistureClass);
Ext NutrientIndex(int nutrientClass);

// Gas concentrations of a year (ppm, ppb); pre-industrial before 1800; 0 on failure.
Ext CO2Concentration(int year);
Ext N2OConcentration(int year);

}  // namespace engine
