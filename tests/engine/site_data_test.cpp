/*
 * Tests the site lookups on small LO, LT and klima tables. GetOblast and GetStanoviste take a
 * code, and GetVlhkost and GetTrofnost then read the forest type that GetStanoviste looked up.
 * OpenKlimaForRegion loads a region's climate rows for the altitude readings. The remaining cases
 * pin each fallback: unknown or quoted codes, NULLs, text in number columns, closed datasets and
 * dropped tables.
 */
#include "engine/site_data.h"

#include "engine/site_derivation.h"
#include "engine_fixture.h"

using namespace engine;
using kestrin_test::EngineTest;

namespace {

// Region 17.01.00 has two climate rows to show which one counts; type 5101 has a NULL moisture and
// a text nutrient class.
const char* kSites = R"SQL(
INSERT INTO LO VALUES ('17.01.00', 'Podunajská nížina', 2), ('18.02.00', 'Tatry', 5);
INSERT INTO LT VALUES ('3305', 'Bukové dúbravy', 3, 7, 5, 4),
                      ('0110', 'Lužné jelšiny', -1, 11, 8, 5),
                      ('5101', 'Jedľové bučiny', 5, 9, NULL, 'rich');
INSERT INTO klima VALUES ('17.01.00', 400, 800, 14, 11, 300, 500, 200, 160, 20, 18, 4, 5),
                         ('17.01.00', 100, 200, 20, 19, 100, 100, 100, 100, 10, 10, 1, 1);
)SQL";

class SiteData : public EngineTest {
 protected:
  void SetUp() override { Load(kSites); }
};

}  // namespace

TEST_F(SiteData, RegionGroupOfKnownUnknownAndQuotedCodes) {
  EXPECT_EQ(GetOblast(W(), "17.01.00"), 2);
  EXPECT_EQ(GetOblast(W(), "18.02.00"), 5);
  EXPECT_EQ(GetOblast(W(), "99.99.99"), 0);
  // Codes that contain quotes are plain unknown codes: they give 0, neither an error nor a match.
  EXPECT_EQ(GetOblast(W(), "17.01.00' OR '1'='1"), 0);
  EXPECT_EQ(GetOblast(W(), "O'Brien"), 0);
  EXPECT_EQ(GetOblast(W(), ""), 0);
  // The lookup leaves its query closed.
  EXPECT_FALSE(W().TempQuery.Active());
}

TEST_F(SiteData, SiteGroupAndSoilClassesOfAForestType) {
  EXPECT_EQ(GetStanoviste(W(), "3305"), 7);
  EXPECT_EQ(GetVlhkost(W()), 5);
  EXPECT_EQ(GetTrofnost(W()), 4);

  // Unknown type: site group 3 and classes 0, read without failure.
  EXPECT_EQ(GetStanoviste(W(), "9999"), 3);
  EXPECT_EQ(GetVlhkost(W()), 0);
  EXPECT_EQ(GetTrofnost(W()), 0);

  // The filter compares exactly, although statements ignore case elsewhere.
  EXPECT_EQ(GetStanoviste(W(), "3305 "), 3);

  // A NULL class reads 0; a text in a number column is a failure, which gives 0 as well.
  EXPECT_EQ(GetStanoviste(W(), "5101"), 9);
  EXPECT_EQ(GetVlhkost(W()), 0);
  EXPECT_EQ(GetTrofnost(W()), 0);
}

TEST_F(SiteData, ClimateRowsOfARegion) {
  OpenKlimaForRegion(W(), "17.01.00");
  EXPECT_EQ(W().KlimaTable.RecordCount(), 2);
  // The first row counts.
  EXPECT_EQ(TemperatureAtAltitude(W(), 700), 11.75L);
  OpenKlimaForRegion(W(), "18.02.00");
  EXPECT_EQ(W().KlimaTable.RecordCount(), 0);
  // A region without climate rows gives 0 for every reading.
  EXPECT_EQ(TemperatureAtAltitude(W(), 700), 0);
  EXPECT_EQ(PrecipitationAtAltitude(W(), 700), 0);
}

TEST_F(SiteData, ClosedDatasetsGiveTheFallbacks) {
  // With the datasets closed, the getters give their fallback 0 instead of failing.
  W().LTQuery.Close();
  EXPECT_EQ(GetVlhkost(W()), 0);
  EXPECT_EQ(GetTrofnost(W()), 0);
  W().KlimaTable.Close();
  EXPECT_EQ(SeasonDaysAtAltitude(W(), 500), 0);
}

TEST_F(SiteData, MissingTablesGiveFallbacksOrReachTheCaller) {
  // GetOblast and GetStanoviste turn the failure into their fallbacks, and the zone falls back to
  // 4, while OpenForestType and OpenKlimaForRegion pass the exception to the caller.
  Exec("DROP TABLE LO; DROP TABLE LT; DROP TABLE klima;");
  EXPECT_EQ(GetOblast(W(), "17.01.00"), 0);
  EXPECT_EQ(GetStanoviste(W(), "3305"), 3);
  EXPECT_THROW(OpenForestType(W(), "3305"), std::exception);
  EXPECT_THROW(OpenKlimaForRegion(W(), "17.01.00"), std::exception);
  EXPECT_EQ(GetVegetationZone(W(), "3305", "17.01.00", 500, 0, 0), 4);
  // A failed statement may leave the query open; the next lookup closes it first.
  Exec("CREATE TABLE LO (ID_LO TEXT, NAZOV TEXT, OBLAST INTEGER);"
       "INSERT INTO LO VALUES ('17.01.00', 'x', 6);");
  EXPECT_EQ(GetOblast(W(), "17.01.00"), 6);
}

TEST_F(SiteData, TextInANumberColumnIsAFailure) {
  // A text value fails the read, which gives the same fallback as an unknown code: 0 for the
  // region group, 3 for the site group.
  Exec("UPDATE LO SET OBLAST = 'two' WHERE ID_LO = '17.01.00'");
  EXPECT_EQ(GetOblast(W(), "17.01.00"), 0);
  Exec("UPDATE LT SET STANOVISTE = 'x' WHERE LT = '3305'");
  EXPECT_EQ(GetStanoviste(W(), "3305"), 3);
}
