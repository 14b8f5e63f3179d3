/*
 * Tests LoadHazardShares(window, selection, species, mortality) against small a_selekcia tables.
 * It reads the rows for one species and selection, raises some agents by the mortality, and
 * normalises the shares to 100. It then writes the rounded percentages into the eleven agent boxes
 * and into HazardShares, where slot 0 holds the share of no agent, and returns the highest marked
 * box. Species 1 to 5 are SM, JD, BO, BK and DB.
 */
#include "engine/hazard_shares.h"

#include "engine_fixture.h"

using namespace engine;
using kestrin_test::EngineTest;

namespace {

// Each species tests one case: BO has a lower-case code, NONE and an unknown code; BK has a
// duplicate code; DB has a zero sum in selection 1 and a text share in selection 2.
const char* kShares = R"SQL(
INSERT INTO a_selekcia VALUES ('SM', 1, 'WIND', 50), ('SM', 1, 'STEMINSECT', 30), ('SM', 1, 'FIRE', 20),
  ('SM', 2, 'WIND', 20), ('SM', 2, 'STEMINSECT', 20), ('SM', 2, 'FUNGI', 20), ('SM', 2, 'FIRE', 20),
  ('SM', 2, 'OTHER', 20),
  ('JD', 1, 'WIND', 12.3456), ('JD', 1, 'SNOW', 87.6544),
  ('BO', 1, 'wind', 40), ('BO', 1, 'SNOW', 60), ('BO', 1, 'NONE', 10), ('BO', 1, 'HAIL', 10),
  ('BK', 1, 'SNOW', 30), ('BK', 1, 'SNOW', 70),
  ('DB', 1, 'OTHER', 0), ('DB', 1, 'NONE', 5),
  ('DB', 2, 'WIND', 'much');
)SQL";

class HazardSharesTest : public EngineTest {
 protected:
  void SetUp() override { Load(kShares); }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (int k = 1; k <= 11; ++k) texts.push_back(W().AgentBox(k)->Text());
    return texts;
  }
  // Eleven "0%" texts, which is what every box shows when no share survives.
  static std::vector<std::string> Zeros() { return std::vector<std::string>(11, "0%"); }
};

}  // namespace

TEST_F(HazardSharesTest, MortalityRaisesInsectsFungiAndFireThenNormalises) {
  // At 40 % WIND stays 50, STEMINSECT doubles to 60 and FIRE grows to 30, so the sum is 140:
  // 50/140 = 35.714 %, 60/140 = 42.857 % and 30/140 = 21.429 %.
  EXPECT_EQ(LoadHazardShares(W(), 1, 1, 40), 1);
  EXPECT_EQ(W().Edit17->Text(), "35.714%");
  EXPECT_EQ(W().Edit20->Text(), "42.857%");
  EXPECT_EQ(W().Edit24->Text(), "21.429%");
  EXPECT_EQ(W().Edit18->Text(), "0%");
  EXPECT_EQ(HazardShares[0], 0);
  EXPECT_EQ(HazardShares[4], 42.857);

  // At 25 % the factors are 1.5, 1.1 and 1.25: 20 30 22 25 20 of 117.
  LoadHazardShares(W(), 2, 1, 25);
  EXPECT_EQ(W().Edit17->Text(), "17.094%");
  EXPECT_EQ(W().Edit20->Text(), "25.641%");
  EXPECT_EQ(W().Edit22->Text(), "18.803%");
  EXPECT_EQ(W().Edit24->Text(), "21.368%");
  EXPECT_EQ(W().Edit27->Text(), "17.094%");

  // At 10 % and below, including a negative mortality, no factor applies and the shares read as
  // stored.
  for (double m : {10.0, 5.0, -20.0}) {
    LoadHazardShares(W(), 1, 1, m);
    EXPECT_EQ(W().Edit17->Text(), "50%") << m;
    EXPECT_EQ(W().Edit20->Text(), "30%") << m;
  }
}

TEST_F(HazardSharesTest, SharesSummingTo100AreShownRoundedToThreeDecimals) {
  LoadHazardShares(W(), 1, 2, 0);
  EXPECT_EQ(W().Edit17->Text(), "12.346%");
  EXPECT_EQ(W().Edit18->Text(), "87.654%");
}

TEST_F(HazardSharesTest, NoRowsOrAFailedReadGiveTheShareOfNoAgent) {
  EXPECT_EQ(LoadHazardShares(W(), 9, 1, 0), 1);  // the selection is still read
  EXPECT_EQ(Boxes(), Zeros());
  EXPECT_EQ(HazardShares[0], 100);

  // A share that is not a number fails the whole read, also the rows already read.
  LoadHazardShares(W(), 2, 5, 0);
  EXPECT_EQ(Boxes(), Zeros());
  EXPECT_EQ(HazardShares[0], 100);

  Exec("DROP TABLE a_selekcia");
  LoadHazardShares(W(), 1, 1, 0);
  EXPECT_EQ(Boxes(), Zeros());
  EXPECT_EQ(HazardShares[0], 100);
}

TEST_F(HazardSharesTest, CodesMatchExactlyAndTheLastRowOfACodeCounts) {
  // 'wind' in lower case, NONE and an unknown code are all lost.
  LoadHazardShares(W(), 1, 3, 0);
  EXPECT_EQ(W().Edit17->Text(), "0%");
  EXPECT_EQ(W().Edit18->Text(), "100%");

  // The duplicate SNOW rows don't add up: only the later 70 is kept, which alone normalises to 100
  // %.
  LoadHazardShares(W(), 1, 4, 0);
  EXPECT_EQ(W().Edit18->Text(), "100%");
  EXPECT_EQ(HazardShares[2], 100);
}

TEST_F(HazardSharesTest, SpeciesOutsideTheListReadsSpruce) {
  for (int species : {0, 6, -1}) {
    LoadHazardShares(W(), 1, species, 0);
    EXPECT_EQ(W().Edit17->Text(), "50%") << species;
  }
}

TEST_F(HazardSharesTest, ASumOfZeroFailsTheNormalisationAndKeepsThePreviousBoxes) {
  LoadHazardShares(W(), 1, 1, 0);
  const auto before = Boxes();
  EXPECT_EQ(LoadHazardShares(W(), 1, 5, 0), 0);
  EXPECT_EQ(Boxes(), before);
  // After the failed normalisation every slot of HazardShares is 0, including the no-agent slot 0.
  for (double share : HazardShares) EXPECT_EQ(share, 0);
}

TEST_F(HazardSharesTest, TheHighestMarkedBoxIsTheSelectedAgent) {
  EXPECT_EQ(LoadHazardShares(W(), 1, 1, 0), 1);  // a new window marks the first agent
  W().Edit20->BevelKind = vcl::bkFlat;
  EXPECT_EQ(LoadHazardShares(W(), 1, 1, 0), 4);
  W().Edit17->BevelKind = vcl::bkNone;
  W().Edit20->BevelKind = vcl::bkNone;
  EXPECT_EQ(LoadHazardShares(W(), 1, 1, 0), 0);
}
