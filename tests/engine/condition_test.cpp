#include "engine/condition.h"

#include "engine_fixture.h"

using namespace engine;
using kestrin_test::EngineTest;

namespace {

// Means 10 and deviations 2, except a zero deviation for the slope and a deviation of 16
// for the age, which puts scores on ties at the third decimal.
const char* kConstants = R"SQL(
INSERT INTO d_transformacia VALUES
  ('SM', 'WIND', 10, 2, 10, 2, 10, 0, 10, 16, 10, 2, 10, 2, 10, 2, 10, 2),
  ('SM', 'WIND', 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1),
  ('SM', 'NONE', 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1),
  ('JD', 'SNOW', 10, 2, NULL, 2, 10, 2, 10, 2, 10, 2, 10, 2, 10, 2, 10, 2);
)SQL";

TConditionVector Condition(std::initializer_list<double> values) {
  TConditionVector c{};
  int i = 1;
  for (double v : values) c[i++] = v;
  return c;
}

class Standardisation : public EngineTest {
 protected:
  void SetUp() override { Load(kConstants); }
};

}  // namespace

TEST_F(Standardisation, ScoresAreRoundedToEvenThenLimited) {
  // zone = mean; aspect one deviation above; slope with zero deviation; age 10 + 16 * 0.0625
  // and 10 + 16 * 0.1875 (ties); stocking 4.2 and share -7 deviations; site index a raw
  // -3.5004; hd 9.
  TConditionVector out{};
  TransformCondition(W(), Condition({10, 12, 55, 11, 18.4, -4, 2.9992, 9}), 1, 1, out);
  const double expected[] = {0, 10, 12, 55, 11, 18.4, -4, 2.9992, 9, 0, 1, 0, 0.062, 3.5, -3.5, -3.5, -0.5};
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(out[i], expected[i]) << "slot " << i;

  TransformCondition(W(), Condition({10, 10, 10, 13, 10, 10, 10, 10}), 1, 1, out);
  EXPECT_EQ(out[12], 0.188);
}

TEST_F(Standardisation, ZeroDeviationWithTheMeanValueGivesZero) {
  TConditionVector out{};
  TransformCondition(W(), Condition({10, 10, 10, 10, 10, 10, 10, 10}), 1, 1, out);
  for (int i = 9; i <= 16; ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST_F(Standardisation, CodesOutsideTheListsAndMissingRows) {
  TConditionVector out{};
  // Species 0 and 6 read spruce; agent 12 reads NONE (deviation 1, mean 0).
  TransformCondition(W(), Condition({1, 2, 3, 0, 0, 0, 0, 0}), 0, 1, out);
  EXPECT_EQ(out[9], -3.5);
  TransformCondition(W(), Condition({1, 2, 3, 0, 0, 0, 0, 0}), 6, 12, out);
  EXPECT_EQ(out[9], 1);
  EXPECT_EQ(out[11], 3);
  // No row: every deviation is 0, so every score is 0, not -3.5.
  TransformCondition(W(), Condition({-100, 2, 3, 4, 5, 6, 7, 8}), 3, 3, out);
  for (int i = 9; i <= 16; ++i) EXPECT_EQ(out[i], 0) << i;
  // A NULL mean reads 0.
  TransformCondition(W(), Condition({10, 2, 10, 10, 10, 10, 10, 10}), 2, 2, out);
  EXPECT_EQ(out[10], 1);
}

TEST_F(Standardisation, AFailedLookupKeepsTheScoresTheRecordHad) {
  Exec("DROP TABLE d_transformacia");
  TConditionVector out{};
  for (int i = 9; i <= 16; ++i) out[i] = 0.25 * i;
  TransformCondition(W(), Condition({1, 2, 3, 4, 5, 6, 7, 8}), 1, 1, out);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(out[i], i);
  for (int i = 9; i <= 16; ++i) EXPECT_EQ(out[i], 0.25 * i);
}
