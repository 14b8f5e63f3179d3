/*
 * Tests CalculateAgentRisk and AverageModifier against a small risk model that each test loads
 * into the fixture's database. Each test runs the calculation for a species, an agent and a site
 * group on a fixed stand. It then compares the risk lines in ListBox3, the amount lines in
 * ListBox4, the result edits 28 to 34 and the returned TRisk. Some tests alter or drop a model
 * table first to show how each phase fails on its own. HazardShares is shared state that SetUp
 * resets before every test.
 */
#include "engine/agent_risk.h"

#include <algorithm>
#include <cmath>

#include "engine/hazard_shares.h"
#include "engine_fixture.h"

using namespace engine;
using kestrin_test::EngineTest;

namespace {

// b_klasifikacia columns: OBLAST, DREVINA, CINITEL, STANOVISTE, RIZIKO, MNOZSTVO, PLUSMINUS,
// lvs, exp, skl, vek, zakm, zast, bonita, hd.
const char* kModel = R"SQL(
INSERT INTO b_klasifikacia VALUES
  (1, 'SM', 'WIND', 1, 10, 20, 3, 4, 90, 40, 60, 0.8, 80, 20, 0.9),
  (1, 'SM', 'WIND', 2, 20, 30, 4, 5, 135, 50, 75, 0.9, 90, 24, 1.0),
  (1, 'SM', 'WIND', 5, 7.77, 8.88, -2, 4.5, 0, 44, 100, 0.85, 70, 22, 0.95),
  (1, 'SM', 'WIND', 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (1, 'SM', 'ICING', 1, 10, 20, 3, 4, 90, 40, 60, 0.8, 80, 20, 0.9),
  (1, 'SM', 'ICING', 2, 20, 30, 4, 5, 135, 50, 75, 0.85, 90, 25, 1.0),
  (1, 'SM', 'SNOW', 1, 20, 40, 5, 5, 180, 50, 80, 0.8, 80, 24, 0.9),
  (1, 'SM', 'FIRE', 1, 20, 40, 5, 5, 180, 50, 80, 0.8, 80, 24, 0.9),
  (1, 'SM', 'OTHER', 1, 95, 50, 5, 5, 180, 50, 80, 0.8, 80, 24, 0.9),
  (1, 'JD', 'FUNGI', 1, 30, 40, 5, 5, 180, 50, 80, 0.8, 80, 24, 0.9),
  (1, 'BK', 'SNOW', 1, 20, 40, 5, 5, 180, 50, 80, 0.8, 80, 24, 0.9),
  (1, 'SM', 'STEMINSECT', 1, 4, 40, 2, 5, 180, 50, 80, 0.8, 80, 24, 0.9),
  (1, 'SM', 'CROWNINSECT', 1, 4, 40, 2, 5, 180, 50, 70, 0.8, 80, 24, 0.9);

INSERT INTO d_transformacia VALUES
  ('SM', 'WIND', 0, 1, 0, 1, 0, 85.9375, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1),
  ('SM', 'STEMINSECT', 5, 1, 180, 1, 50, 1, 80, 10, 0.8, 1, 80, 1, 24, 1, 0.9, 1),
  ('SM', 'CROWNINSECT', 5, 1, 180, 1, 50, 1, 60, 10, 0.8, 1, 80, 1, 24, 1, 0.9, 1);

INSERT INTO c_faktory VALUES ('SM', 'WIND', 1, 'site exposure'), ('SM', 'WIND', 0, 'zero'),
  ('SM', 'WIND', 3, 'age'), ('SM', 'WIND', 3, 'age and height');

INSERT INTO e_scores VALUES
  ('SM', 'WIND', 1, 0, 0, -0.3, 0, 0, 0, 0.00001, 0.0001),
  ('SM', 'WIND', 0, 1, 1, 1, 1, 1, 1, 1, 1),
  ('SM', 'WIND', 5, 1, 1, 1, 1, 1, 1, 1, 1),
  ('SM', 'WIND', NULL, 1, 1, 1, 1, 1, 1, 1, 1),
  ('SM', 'WIND', 2, 1, 0, 0, 0, 0, 0, 0, 0),
  ('SM', 'WIND', 2, 0, 1, 0, 0, 0, 0, 0, 0),
  ('SM', 'STEMINSECT', 1, 0, 0, 0, 1, 0, 0, 0, 0),
  ('SM', 'CROWNINSECT', 1, 0, 0, 0, 1, 0, 0, 0, 0),
  ('SM', 'CROWNINSECT', 2, 0, 0, 0, 1, 0, 0, 0, 0);

INSERT INTO f_modifikacia VALUES
  ('SM', 'STEMINSECT', 'weibull', 1, -10, 1, 1),
  ('SM', 'STEMINSECT', 'weibull', 7, -10, 1, 1),
  ('SM', 'STEMINSECT', 'polynom', 1, 1, -1, 0),
  ('SM', 'CROWNINSECT', 'weibull', 1, 0, 0, 2),
  ('SM', 'CROWNINSECT', 'weibull', 2, 0, 1, 2);
)SQL";

// The assessed stand: zone 5, aspect 180, slope index 67, age 50, stocking 0.8, share 80,
// site index 24, hd 0.9.
TConditionVector Stand(double aspect = 180, double slope = 67) {
  TConditionVector c{};
  const double v[] = {0, 5, aspect, slope, 50, 0.8, 80, 24, 0.9};
  // c is zero-initialized; index 0 stays 0, and slots 1 to 8 take the values after the leading 0
  // of v.
  for (int i = 1; i <= 8; ++i) c[i] = v[i];
  return c;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

long Count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

class AgentRisk : public EngineTest {
 protected:
  void SetUp() override {
    Load(kModel);
    // Every test starts with all hazard shares at 0; a test that needs a share sets it itself.
    HazardShares.fill(0);
  }
  // risk is filled through the reference; the window lists and edits are what the other helpers
  // read back.
  TRisk Run(int species, int agent, int site = 1, TConditionVector stand = Stand(), TClimateDelta delta = {}) {
    TRisk risk;
    CalculateAgentRisk(W(), 1, species, site, agent, stand, delta, risk);
    return risk;
  }
  const std::vector<std::string>& L3() { return W().ListBox3->Items; }
  const std::vector<std::string>& L4() { return W().ListBox4->Items; }
  std::string Results() {
    std::string s;
    // Seven edits joined by '|', so "|||||||" means all of them are empty. Edit28 holds the real
    // risk, Edit29 the amount, Edit31 the share and Edit34 their product: 40% × 100% × 25% = 10%.
    for (int n = 28; n <= 34; ++n) s += W().Edit(n)->Text() + "|";
    return s;
  }
};

}  // namespace

TEST_F(AgentRisk, NoAgentResetsEverythingAndComputesNothing) {
  // A first run fills the lists, so the reset done by agent 0 becomes visible.
  Run(1, 8);
  ASSERT_FALSE(L3().empty());
  TRisk risk = Run(1, 0);
  EXPECT_TRUE(L3().empty());
  EXPECT_TRUE(L4().empty());
  EXPECT_EQ(Results(), "|||||||");
  EXPECT_EQ(risk.MeanRisk, 0);
  EXPECT_EQ(risk.RealRisk, 0);
  for (int f = 1; f <= 4; ++f) {
    EXPECT_EQ(risk.RiskModifier[f], 1.0);
    EXPECT_EQ(risk.AmountModifier[f], 1.0);
    EXPECT_EQ(risk.FactorName[f], "");
  }
}

TEST_F(AgentRisk, WithoutTheSiteGroupTheRowsAreAveragedAndRoundedPerColumn) {
  // Agent 3 is ICING, whose two rows belong to site groups 1 and 2, so for group 9 both rows are
  // averaged. Risk is (10+20)/2 = 15, amount is 25, and the deviation is sqrt((3²+4²)/2) =
  // sqrt(12.5).
  TRisk risk = Run(1, 3, 9);
  EXPECT_EQ(risk.MeanRisk, 15);
  EXPECT_EQ(risk.MeanAmount, 25);
  EXPECT_EQ(risk.MeanSDeviation, static_cast<double>(std::sqrt(12.5L)));
  // The mean condition shows in the classification it feeds: no e_scores rows here, so
  // look at it through a score-free run of the same rows with a block.
  Exec("INSERT INTO e_scores VALUES ('SM', 'ICING', 1, 0, 0, 0, 0, 0, 0, 0, 0)");
  Run(1, 3, 9);
  ASSERT_GE(L3().size(), 12u);
  EXPECT_EQ(L3()[2], "vegzone = 4.5; 0; 0");
  EXPECT_EQ(L3()[3], "aspect = 112; 0; 0");  // 112.5 to even
  EXPECT_EQ(L3()[4], "slope = 45; 0; 0");
  EXPECT_EQ(L3()[5], "age = 68; 0; 0");      // 67.5 to even
  EXPECT_EQ(L3()[6], "sdensity = 0.82; 0; 0");  // 0.825 held as a double just below
  EXPECT_EQ(L3()[8], "siteindex = 22; 0; 0");   // 22.5 to even
  EXPECT_EQ(L3()[9], "hd = 0.95; 0; 0");
}

TEST_F(AgentRisk, TheRowOfTheSiteGroupStandsAloneAndUnrounded) {
  // Site group 5 has two WIND rows; only the first counts, so its values appear exactly as stored.
  TRisk risk = Run(1, 1, 5);
  EXPECT_EQ(risk.MeanRisk, 7.77);
  EXPECT_EQ(risk.MeanAmount, 8.88);
  EXPECT_EQ(risk.MeanSDeviation, 2);  // from PLUSMINUS -2
  // The first of two rows of the site group counts; aspect 0 on a slope becomes 360.
  EXPECT_EQ(L3()[0], "Mean condition: SM WIND factor 1 (site exposure)");
  EXPECT_EQ(L3()[1], "variable = absolute; standardized; score");
  EXPECT_EQ(L3()[2], "vegzone = 4.5; 3.5; 0");
  EXPECT_EQ(L3()[3], "aspect = 360; 3.5; 0");
  // Slope 44 divided by 85.9375 from d_transformacia gives the standardized 0.512.
  EXPECT_EQ(L3()[4], "slope = 44; 0.512; -0.3");
  EXPECT_EQ(L3()[8], "siteindex = 22; 3.5; 1E-5");
  EXPECT_EQ(L3()[9], "hd = 0.95; 0.95; 0.0001");
  // The sum of each standardized value times its score: 0.512 × -0.3 + 3.5 × 1E-5 + 0.95 × 0.0001
  // = -0.1536 + 0.000035 + 0.000095.
  EXPECT_EQ(L3()[10], "linear combination = -0.15347");
  EXPECT_EQ(L3()[11], "");
  // Each condition block has twelve lines (heading, column header, eight variables, linear
  // combination, blank), so the real block starts at index 12.
  EXPECT_EQ(L3()[12], "Real condition: SM WIND factor 1 (site exposure)");
}

TEST_F(AgentRisk, FactorRowsOutsideOneToFourAreSkippedAndLaterRowsReplace) {
  TRisk risk = Run(1, 1, 5);
  // Factor 1 once, factor 2 twice (no name), nothing for 0, 5 or a missing number.
  EXPECT_EQ(Count(L3(), "Mean condition: SM WIND factor 1 (site exposure)"), 1);
  // The WIND factor rows are numbered 1, 0, 5, NULL, 2, 2. The three kept rows each give a mean
  // block and a real block, hence six column headers.
  EXPECT_EQ(Count(L3(), "Mean condition: SM WIND factor 2 ()"), 2);
  EXPECT_EQ(Count(L3(), "Real condition: SM WIND factor 2 ()"), 2);
  EXPECT_EQ(Count(L3(), "variable = absolute; standardized; score"), 6);
  // c_faktory names factor 3 twice, and the later name is kept.
  EXPECT_EQ(risk.FactorName[3], "age and height");
  EXPECT_EQ(risk.FactorName[1], "site exposure");
  // The second factor-2 row (aspect) stands: 3.5 for the mean stand, and 180 for the real.
  EXPECT_EQ(risk.FactorAvg[2], 3.5);
  EXPECT_EQ(risk.FactorReal[2], 3.5);
  EXPECT_TRUE(Has(L3(), "linear combination = 3.5"));
}

TEST_F(AgentRisk, AspectRulesOnBothConditions) {
  // No classification rows: zeros, but the assessed stand still gets aspect 360 on a slope.
  Exec("INSERT INTO e_scores VALUES ('SM', 'AIRPOLLUTION', 1, 0, 0, 0, 0, 0, 0, 0, 0)");
  Run(1, 7, 1, Stand(0, 20));
  // Index 3 is the aspect of the mean block and index 15 that of the real block (12 + 3).
  EXPECT_EQ(L3()[3], "aspect = 0; 0; 0");
  EXPECT_EQ(L3()[15], "aspect = 360; 0; 0");
  // No slope: no aspect, in both conditions.
  Run(1, 7, 1, Stand(180, 0));
  EXPECT_EQ(L3()[15], "aspect = 0; 0; 0");
  // Without the table the stand goes on exactly as passed.
  Exec("DROP TABLE b_klasifikacia");
  // With b_klasifikacia gone, the mean condition and the risk stay 0, and the real aspect is not
  // turned into 360.
  TRisk risk = Run(1, 7, 1, Stand(0, 20));
  EXPECT_EQ(L3()[15], "aspect = 0; 0; 0");
  EXPECT_EQ(risk.MeanRisk, 0);
}

TEST_F(AgentRisk, RiskModifierAboveTenIsCappedAndAmountLimitedTo100) {
  HazardShares[4] = 25;
  // Agent 4 uses the SM STEMINSECT rows; its share of 25 shows in Edit31.
  TRisk risk = Run(1, 4);
  EXPECT_EQ(risk.FactorAvg[1], 0);
  EXPECT_EQ(risk.FactorReal[1], -3);
  // The first 24 lines are the mean and real condition blocks of factor 1.
  const std::vector<std::string> risks(L3().begin() + 24, L3().end());
  // The risk modifier is the real Weibull frequency over the mean one: 0.000911881965554516 /
  // 4.53999297624849E-5 ≈ 20.0855. It is capped at 10, so the mean risk of 4 becomes 40.
  const std::vector<std::string> expected = {
      "SM STEMINSECT factor 1 ()",
      "weibull frequency for mean condition = 4.53999297624849E-5",
      "weibull frequency for real condition = 0.000911881965554516",
      "risk modifier = 20.0855369231877",
      "",
      "SM STEMINSECT",
      "total risk modifier = 10 ( orig. = 20.0855369231877 -> max.10 )",
      "mean risk = 4",
      "real risk = 40",
      "",
      "SM STEMINSECT",
      "climatic modifier = 1",
      "real risk after climatic modifier = 40",
      "",
  };
  EXPECT_EQ(risks, expected);
  // The polynomial amount modifier of 4 turns the mean amount of 40 into 160, which is limited to
  // 100.
  const std::vector<std::string> amounts = {
      "SM STEMINSECT factor 1 ()",
      "polynom for mean condition = 1",
      "polynom for real condition = 4",
      "amount modifier = 4",
      "",
      "SM STEMINSECT",
      "total amount modifier = 4",
      "mean amount = 40",
      "real amount = 100",
      "",
  };
  EXPECT_EQ(L4(), amounts);
  EXPECT_EQ(Results(), "40%|100%|2%|25%|40%|100%|10%|");
}

TEST_F(AgentRisk, ZeroAndNegativeModifiersCountAndTheRiskStaysAtZero) {
  // Agent 5 uses the SM CROWNINSECT rows.
  TRisk risk = Run(1, 5);
  EXPECT_EQ(risk.RiskModifier[1], 0);  // zero scale: both frequencies 0
  EXPECT_EQ(risk.RiskModifier[2], -1);
  // AverageModifier leaves out the ones, so the modifiers 0 and -1 average to -0.5.
  EXPECT_TRUE(Has(L3(), "total risk modifier = -0.5"));
  // 4 × -0.5 would be negative, yet the real risk is shown as 0.
  EXPECT_TRUE(Has(L3(), "real risk = 0"));
  EXPECT_EQ(W().Edit28->Text(), "0%");
  // No polynomial rows: the amount stays the mean amount.
  EXPECT_TRUE(Has(L4(), "total amount modifier = 1"));
  EXPECT_EQ(W().Edit29->Text(), "40%");
}

TEST(AverageModifier, LeavesOutEveryModifierOfOne) {
  struct Case {
    // Index 0 is ignored; slots 1 to 4 hold the factor modifiers.
    std::array<double, 5> modifier;
    long double total;
  } cases[] = {
      {{0, 0.8, 1.0, 1.4, 1.0}, 1.1L},
      {{0, 0, 2, 1, 1}, 1},
      {{0, 1, 1, 1, 1}, 1},
      {{0, 12.5, 1, 1, 1}, 12.5L},
      {{0, -2, 1, 1, 1}, -2},
  };
  // In the first case 0.8 and 1.4 remain after the ones are dropped and average 1.1; in the
  // second, 0 and 2 average 1; when every slot is 1, the result is 1.
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<double>(AverageModifier(c.modifier)), static_cast<double>(c.total));
}

TEST_F(AgentRisk, AMissingCoefficientColumnFailsEachRowAlone) {
  // Every f_modifikacia row needs a2, so each row fails on its own; its modifier stays 1 and it
  // writes no lines.
  Exec("ALTER TABLE f_modifikacia DROP COLUMN a2");
  TRisk risk = Run(1, 4);
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(risk.RiskModifier[f], 1.0);
  EXPECT_FALSE(Has(L3(), "SM STEMINSECT factor 1 ()"));
  EXPECT_TRUE(Has(L3(), "total risk modifier = 1"));
  EXPECT_TRUE(Has(L4(), "total amount modifier = 1"));
  EXPECT_EQ(W().Edit29->Text(), "40%");
}

TEST_F(AgentRisk, AMissingModifierTableEndsTheFactorPhaseButNotTheClimate) {
  Exec("DROP TABLE f_modifikacia");
  // Agent 11 uses the SM OTHER row, whose mean risk is 95.
  TRisk risk = Run(1, 11);
  EXPECT_EQ(risk.RealRisk, 90);  // the mean risk 95, cut only by the climatic phase
  EXPECT_FALSE(Has(L3(), "total risk modifier = 1"));
  EXPECT_TRUE(L4().empty());
  // The amount and deviation edits stay empty, and with a share of 0 the total is 0%. The real
  // risk is held to at most 90, as the last climatic case also shows.
  EXPECT_EQ(Results(), "90%|||0%|90%||0%|");
}

TEST_F(AgentRisk, AMissingScoreColumnEndsTheFactorPhaseBeforeAnyLineOfItsRow) {
  // The row is rejected before any of its lines, so only the climatic block remains in ListBox3.
  Exec("ALTER TABLE e_scores DROP COLUMN hd");
  TRisk risk = Run(1, 1, 5);
  EXPECT_EQ(risk.FactorAvg[1], 0);
  EXPECT_EQ(risk.FactorReal[1], 0);
  const std::vector<std::string> expected = {"SM WIND", "climatic modifier = 1",
                                             "real risk after climatic modifier = 7.77", ""};
  EXPECT_EQ(L3(), expected);
  EXPECT_EQ(Results(), "7.77%|||0%|7.77%||0%|");
}

TEST_F(AgentRisk, ClimaticModifierOfTheWorkedExamples) {
  struct Case {
    int species, agent;
    std::array<double, 9> delta;
    double share;
    const char* modifier;
    const char* risk;
    const char* total;
  } cases[] = {
      {1, 8, {0, 0, 0, 0, 0, 0, 1, 0, -50}, 12.5, "climatic modifier = 1.12239583333333", "22.448%", "1.122%"},
      {1, 2, {0, 0, 0, 0, 10, 0, 0, 0, 0}, 10, "climatic modifier = 0.936507936507937", "18.73%", "0.749%"},
      {2, 6, {0, 0, 0, 0, 5, 0, 0.5, 0, 100}, 10, "climatic modifier = 1.08488470761852", "32.547%", "1.302%"},
      {4, 2, {0, 0, 0, 0, 215, 0, 0, 0, 0}, 10, "climatic modifier = -0.40983606557377", "0%", "0%"},
      {1, 8, {0, 7, 7, 7, 7, 7, 0, 7, 0}, 10, "climatic modifier = 1", "20%", "0.8%"},
      {1, 8, {0, 0, 0, 0, 0, 0, 100, 0, 0}, 10, "climatic modifier = 9.33333333333333", "90%", "3.6%"},
  };
  // In case 1, a real risk of 22.448% × share 12.5% × mean amount 40% gives 1.122%. In case 6, 20%
  // × 9.333 exceeds the cap and shows as 90%, and 90% × 10% × 40% = 3.6%. Case 5 changes every
  // delta except slots 6 and 8, and the modifier of agent 8 stays 1.
  for (const auto& c : cases) {
    // The shares are reset for each case, so each case sees only its own agent's share.
    HazardShares.fill(0);
    HazardShares[c.agent] = c.share;
    TClimateDelta delta;
    delta.value = c.delta;
    Run(c.species, c.agent, 1, Stand(), delta);
    EXPECT_TRUE(Has(L3(), c.modifier)) << c.modifier;
    EXPECT_EQ(W().Edit28->Text(), c.risk) << c.modifier;
    // Edit32 repeats the real risk.
    EXPECT_EQ(W().Edit32->Text(), c.risk) << c.modifier;
    EXPECT_EQ(W().Edit34->Text(), c.total) << c.modifier;
  }
  // Agents without climate weights keep the risk whatever the climate does.
  TClimateDelta delta;
  delta.value.fill(50);
  // Agent 11 keeps a modifier of 1 even with every delta at 50.
  Run(1, 11, 1, Stand(), delta);
  EXPECT_TRUE(Has(L3(), "climatic modifier = 1"));
}
