/*
 * Derives what a site implies for the climate values: the four growing-season values by an
 * altitude lookup followed by a slope and aspect correction, and the two gas concentrations by
 * year. Nutrients and moisture are not handled here, so those positions, like any other, throw
 * std::invalid_argument.
 */
#include "engine/derived_climate.h"

#include <stdexcept>

#include "engine/site_derivation.h"
#include "platform/vcl/number_text.h"

namespace engine {

Ext SiteClimate(TSiteDatasets& ds, TClimateValue value, Ext altitude, Ext slope, Ext aspect) {
  switch (value) {
    case cvSeasonDays:
      return vcl::RoundTo(AspectCorrectSeasonDays(SeasonDaysAtAltitude(ds, altitude), slope, aspect), 0);
    case cvAmplitude:
      return vcl::RoundTo(AspectCorrectAmplitude(AmplitudeAtAltitude(ds, altitude), slope, aspect), 1);
    case cvTemperature:
      return vcl::RoundTo(AspectCorrectTemperature(TemperatureAtAltitude(ds, altitude), slope, aspect), 1);
    case cvPrecipitation:
      return vcl::RoundTo(AspectCorrectPrecipitation(PrecipitationAtAltitude(ds, altitude), slope, aspect), 0);
    default:
      throw std::invalid_argument("Not a value of the growing season");
  }
}

Ext GasConcentration(TClimateValue value, int year) {
  switch (value) {
    // The year alone decides the gas baseline; the site plays no part.
    case cvN2O: return vcl::RoundTo(N2OConcentration(year), 1);
    case cvCO2: return vcl::RoundTo(CO2Concentration(year), 1);
    default: throw std::invalid_argument("Not a gas concentration");
  }
}

}  // namespace engine
