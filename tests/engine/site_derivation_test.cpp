/*
 * Checks the site-derivation functions against fixed numbers: linear interpolation, altitude
 * lookups on a region's climate row, aspect corrections, the vegetation zone, gas concentrations
 * by year and the soil indices. Tests under the SiteDerivation fixture read the rows of kRegions,
 * which SetUp loads before each test.
 */
#include "engine/site_derivation.h"

#include "engine_fixture.h"

using namespace engine;
using kestrin_test::EngineTest;

namespace {

// Region 30.00.00 has an LO row but no klima row, and the zone cases use it for the path with no
// climate. Each klima row gives two reference altitudes and then pairs of values read at those two
// altitudes.
const char* kRegions = R"SQL(
INSERT INTO LO VALUES ('17.01.00', 'Podunajská nížina', 2), ('20.00.00', 'Plošina', 3),
                      ('30.00.00', 'Bez klímy', 4);
INSERT INTO LT VALUES ('3305', 'Bukové dúbravy', 5, 7, 5, 4), ('0110', 'Lužné jelšiny', -1, 11, 8, 5);
INSERT INTO klima VALUES ('17.01.00', 400, 800, 14, 11, 300, 500, 200, 160, 20, 18, 4.0, 5.0),
                         ('20.00.00', 500, 500, 14, 11, 300, 500, 200, 160, 20, 18, 6, 3);
)SQL";

class SiteDerivation : public EngineTest {
 protected:
  void SetUp() override { Load(kRegions); }
};

}  // namespace

TEST(Interpolation, LinearBetweenTwoPointsAndZeroOnFailure) {
  // The result is 14 + (700 - 400) * (11 - 14) / (800 - 400) = 14 - 2.25 = 11.75.
  EXPECT_EQ(Interpolate(700, 400, 800, 14, 11), 11.75L);
  EXPECT_EQ(Interpolate(1, 2, 2, 5, 7), 0);  // division by zero
  EXPECT_EQ(Interpolate(2, 2, 2, 5, 7), 0);  // zero divided by zero
}

TEST_F(SiteDerivation, AltitudeFunctionsInterpolateWithoutExtrapolating) {
  OpenKlimaForRegion(W(), "17.01.00");
  EXPECT_EQ(TemperatureAtAltitude(W(), 700), 11.75L);
  // Outside 400..800 the value stays at the nearer reference: 1000 gives 11 and 200 gives 14.
  EXPECT_EQ(TemperatureAtAltitude(W(), 1000), 11);
  EXPECT_EQ(TemperatureAtAltitude(W(), 200), 14);
  // Precipitation is 300 + (600 - 400) * 200 / 400 = 400; likewise the season days are 200 - 100 *
  // 40 / 400 = 190.
  EXPECT_EQ(PrecipitationAtAltitude(W(), 600), 400);
  EXPECT_EQ(SeasonDaysAtAltitude(W(), 500), 190);
  EXPECT_EQ(AmplitudeAtAltitude(W(), 3000), 18);

  // Equal reference altitudes: the value between the two nearest to 0.
  OpenKlimaForRegion(W(), "20.00.00");
  EXPECT_EQ(TemperatureAtAltitude(W(), 700), 11);
  EXPECT_EQ(PrecipitationAtAltitude(W(), 100), 300);
}

TEST(AspectCorrection, SouthAddsNorthSubtractsEastAndWestKeep) {
  // With slope 30, facing south (180) adds half a degree to 10 and facing north (0) takes half a
  // degree off; slope 0 leaves the value unchanged.
  EXPECT_NEAR(static_cast<double>(AspectCorrectTemperature(10, 30, 180)), 10.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(AspectCorrectTemperature(10, 30, 0)), 9.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(AspectCorrectPrecipitation(400, 30, 180)), 425, 1e-12);
  EXPECT_NEAR(static_cast<double>(AspectCorrectSeasonDays(150, 30, 0)), 145, 1e-12);
  EXPECT_NEAR(static_cast<double>(AspectCorrectAmplitude(20, 30, 90)), 20, 1e-15);
  EXPECT_NEAR(static_cast<double>(AspectCorrectAmplitude(20, 30, 270)), 20, 1e-15);
  EXPECT_EQ(AspectCorrectTemperature(10, 0, 180), 10);
}

TEST_F(SiteDerivation, VegetationZoneFromTheForestTypeOrTheRegionClimate) {
  struct Case {
    const char* type;
    const char* region;
    double altitude, aspect, slope;
    int zone;
  } cases[] = {
      {"3305", "17.01.00", 100, 0, 45, 5},   // the type's own zone, no slope term
      {"0110", "17.01.00", 700, 90, 0, 5},   // 4.75 rounds to 5
      {"0110", "17.01.00", 700, 0, 45, 6},   // north slope raises the zone
      {"0110", "17.01.00", 700, 180, 45, 4}, // south slope lowers it
      {"0110", "17.01.00", 2000, 90, 0, 5},  // clamped to the upper zone
      {"9999", "17.01.00", 100, 90, 0, 4},   // unknown type: derived as well
      {"0110", "20.00.00", 700, 90, 0, 3},   // equal altitudes: the zone nearest to 0
      {"0110", "30.00.00", 700, 0, 85, 1},   // no climate row: the slope term alone
      {"0110", "30.00.00", 700, 180, 20, 0},
  };
  // In region 17.01.00 the row's last pair, 4 at 400 and 5 at 800, gives 4 + 300 / 400 = 4.75 at
  // 700; at 100 the value holds at 4, which is what the unknown type 9999 gets.
  for (const auto& c : cases)
    EXPECT_EQ(GetVegetationZone(W(), c.type, c.region, c.altitude, c.aspect, c.slope), c.zone)
        << c.type << " " << c.region << " " << c.altitude << " " << c.aspect << " " << c.slope;
}

TEST_F(SiteDerivation, VegetationZoneFallsBackTo4OnAnyFailure) {
  Exec("DROP TABLE klima");
  // With the climate table gone, 0110 falls back to 4, while 3305 keeps the zone 5 taken from its
  // LT row.
  EXPECT_EQ(GetVegetationZone(W(), "0110", "17.01.00", 700, 0, 45), 4);
  EXPECT_EQ(GetVegetationZone(W(), "3305", "17.01.00", 700, 0, 45), 5);
}

TEST(GasConcentrations, PreindustrialBefore1800AndQuadraticAfter) {
  struct Case {
    int year;
    long double co2, n2o;
  } cases[] = {
      {0, 280.37L, 287.6L},
      {1800, 280.37L, 287.6L},
      {2017, 47089 * 0.00177L + 280.37L, 47089 * 0.00048L + 287.6L},
      {3000, 1440000 * 0.00177L + 280.37L, 1440000 * 0.00048L + 287.6L},
  };
  // The squared term counts the years past 1800: 2017 gives 217 squared, which is 47089, and 3000
  // gives 1200 squared, which is 1440000.
  for (const auto& c : cases) {
    EXPECT_EQ(CO2Concentration(c.year), c.co2) << c.year;
    EXPECT_EQ(N2OConcentration(c.year), c.n2o) << c.year;
  }
  EXPECT_NEAR(static_cast<double>(CO2Concentration(2017)), 363.71753, 1e-11);
  EXPECT_NEAR(static_cast<double>(N2OConcentration(2017)), 310.20272, 1e-11);
  EXPECT_NEAR(static_cast<double>(CO2Concentration(3000)), 2829.17, 1e-10);
  EXPECT_NEAR(static_cast<double>(N2OConcentration(3000)), 978.8, 1e-10);
  // Beyond any year the field admits the square leaves 32 bits: a failure, so 0.
  EXPECT_EQ(CO2Concentration(100000), 0);
}

// Moisture classes 1 to 9 and nutrient classes 1 to 4 come from tables; moisture class 0 or 10 and
// nutrient class 6 lie outside them and give 0.
TEST(SoilIndices, ByClassAndZeroOutsideTheTable) {
  EXPECT_EQ(MoistureIndex(1), 0.083L);
  EXPECT_EQ(MoistureIndex(5), 0.5L);
  EXPECT_EQ(MoistureIndex(9), 0.917L);
  EXPECT_EQ(MoistureIndex(0), 0);
  EXPECT_EQ(MoistureIndex(10), 0);
  EXPECT_EQ(NutrientIndex(1), 0.115L);
  EXPECT_EQ(NutrientIndex(4), 0.7L);
  EXPECT_EQ(NutrientIndex(6), 0);
}
