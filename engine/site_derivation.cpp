/*
 * Derives a site's vegetation zone and its climate at a given altitude, aspect and slope, in long
 * double. The altitude functions read the current KlimaTable row, so OpenKlimaForRegion must have
 * positioned it beforehand. GetVegetationZone opens KlimaTable itself only when the forest type
 * has no zone of its own. Arithmetic runs inside vcl::fpu::Calc. Any failure becomes 0, or 4 for
 * the zone.
 */
#include "engine/site_derivation.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/number_text.h"

namespace engine {

namespace {

constexpr Ext kPi = 3.141592653589793238462643383279502884L;

Ext Radians(Ext degrees) { return degrees / 180 * kPi; }

// With NMV1 200, NMV2 600, T1 8 and T2 6, altitude 400 gives (200/400)·(−2)+8 = 7. Altitude 800
// would give 5, which is clamped to 6.
Ext AtAltitude(TSiteDatasets& ds, Ext altitude, const char* lowerColumn, const char* upperColumn) {
  try {
    const db::TTable& t = ds.KlimaTable;
    Ext nmv1 = ReadFloat(t, "NMV1");
    Ext nmv2 = ReadFloat(t, "NMV2");
    Ext a = ReadFloat(t, lowerColumn);
    Ext b = ReadFloat(t, upperColumn);
    Ext r = Interpolate(altitude, nmv1, nmv2, a, b);
    // No extrapolation: outside the band the value stays at the nearer end.
    if (r > std::max(a, b)) r = std::max(a, b);
    if (r < std::min(a, b)) r = std::min(a, b);
    return r;
  } catch (const std::exception&) {
    // A closed table or a missing column also ends here.
    return 0;
  }
}

Ext AspectCorrect(Ext value, Ext slope, Ext aspect, Ext k) {
  try {
    return vcl::fpu::Calc([&] {
      // Aspect 0 and slope 90 give c = −1, so precipitation (k 50) becomes value − 50; aspect 180
      // gives +50 instead.
      Ext c = -std::cos(Radians(aspect)) * std::sin(Radians(slope));
      return k == 1 ? c + value : c * k + value;
    });
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

Ext Interpolate(Ext x, Ext x1, Ext x2, Ext y1, Ext y2) {
  try {
    // Any failure raised inside the calculation, such as equal x1 and x2, gives 0.
    return vcl::fpu::Calc([&] { return (x - x1) / (x2 - x1) * (y2 - y1) + y1; });
  } catch (const std::exception&) {
    return 0;
  }
}

Ext TemperatureAtAltitude(TSiteDatasets& ds, Ext altitude) { return AtAltitude(ds, altitude, "T1", "T2"); }
Ext PrecipitationAtAltitude(TSiteDatasets& ds, Ext altitude) {
  return AtAltitude(ds, altitude, "ZRAZK1", "ZRAZK2");
}
Ext SeasonDaysAtAltitude(TSiteDatasets& ds, Ext altitude) { return AtAltitude(ds, altitude, "DNI1", "DNI2"); }
Ext AmplitudeAtAltitude(TSiteDatasets& ds, Ext altitude) { return AtAltitude(ds, altitude, "TAMP1", "TAMP2"); }

Ext AspectCorrectTemperature(Ext value, Ext slope, Ext aspect) { return AspectCorrect(value, slope, aspect, 1); }
Ext AspectCorrectPrecipitation(Ext value, Ext slope, Ext aspect) {
  return AspectCorrect(value, slope, aspect, 50);
}
Ext AspectCorrectSeasonDays(Ext value, Ext slope, Ext aspect) { return AspectCorrect(value, slope, aspect, 10); }
Ext AspectCorrectAmplitude(Ext value, Ext slope, Ext aspect) { return AspectCorrect(value, slope, aspect, 1); }

Ext MoistureIndex(int moistureClass) {
  static const Ext kIndex[] = {0.083L, 0.125L, 0.25L, 0.37L, 0.5L, 0.63L, 0.75L, 0.875L, 0.917L};
  // Class 1 gives 0.083 and class 9 gives 0.917; 0, 10 or a negative class gives 0.
  return moistureClass >= 1 && moistureClass <= 9 ? kIndex[moistureClass - 1] : 0;
}

Ext NutrientIndex(int nutrientClass) {
  static const Ext kIndex[] = {0.115L, 0.3L, 0.5L, 0.7L, 0.885L};
  return nutrientClass >= 1 && nutrientClass <= 5 ? kIndex[nutrientClass - 1] : 0;
}

namespace {
Ext Concentration(int year, Ext coefficient, Ext preindustrial) {
  try {
    // Years before 1800 give d = 0 and so the pre-industrial value. For 1900: d = 100, s = 10000,
    // and CO2 = 10000·0.00177 + 280.37 = 298.07.
    int32_t d = std::max(year, 1800) - 1800;
    // The square stays far inside 32 bits for every year the year field admits; beyond it
    // the overflow is a failure like any other.
    int64_t s = static_cast<int64_t>(d) * d;
    if (s > INT32_MAX) throw vcl::EMathError("Integer overflow");
    return vcl::fpu::Calc([&] { return static_cast<Ext>(s) * coefficient + preindustrial; });
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

Ext CO2Concentration(int year) { return Concentration(year, 0.00177L, 280.37L); }
Ext N2OConcentration(int year) { return Concentration(year, 0.00048L, 287.6L); }

int GetVegetationZone(TSiteDatasets& ds, const std::string& forestTypeCode,
                      const std::string& regionCode, double altitude, double aspect, double slope) {
  try {
    OpenForestType(ds, forestTypeCode);
    // −1 marks "no zone": no row for the type, or a stored −1; a null LVS reads as 0 and is used
    // as is.
    int zone = -1;
    if (ds.LTQuery.RecordCount() >= 1) {
      ds.LTQuery.First();
      zone = ReadInteger(ds.LTQuery, "LVS");
    }
    if (zone == -1) {
      // Not given for the forest type: from the region's zones at its reference altitudes.
      OpenKlimaForRegion(ds, regionCode);
      const db::TTable& t = ds.KlimaTable;
      Ext nmv1 = ReadFloat(t, "NMV1");
      Ext nmv2 = ReadFloat(t, "NMV2");
      // With NMV1 400, NMV2 800, LVS1 3 and LVS2 5, altitude 600 gives 4 after clamping. Slope 60
      // at aspect 0 adds 0.866, so the zone rounds to 5.
      int64_t l1 = vcl::Round(ReadFloat(t, "LVS1"));
      int64_t l2 = vcl::Round(ReadFloat(t, "LVS2"));
      int64_t v = vcl::Round(Interpolate(altitude, nmv1, nmv2, static_cast<Ext>(l1), static_cast<Ext>(l2)));
      if (v > std::max(l1, l2)) v = std::max(l1, l2);
      if (v < std::min(l1, l2)) v = std::min(l1, l2);
      zone = static_cast<int>(vcl::Round(vcl::fpu::Calc(
          [&] { return static_cast<Ext>(v) + std::sin(Radians(slope)) * std::cos(Radians(aspect)); })));
    }
    return zone;
  } catch (const std::exception&) {
    // Failures of the dataset opens land here too and give 4.
    return 4;
  }
}

}  // namespace engine
