/*
 * Checks ModelFunction(type, x, a0 … a6) for each curve type against values worked out by hand.
 * Cases outside a curve's domain, zero denominators, overflow and unknown types all yield 0. Power
 * is checked on its whole and fractional exponent paths, since the polynomial and power-law curves
 * rely on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/model_function.h"

using namespace engine;

namespace {
// One curve evaluation: a label for the failure message, the type, x and the first three
// coefficients; ModelFunction gets 0 for a3 to a6.
struct Case {
  const char* what;
  int type;
  long double x, a0, a1, a2;
  long double expected;
};
}  // namespace

TEST(ModelFunction, CurvesAtTheirReferencePoints) {
  // Worked case: Weibull at x = 2 with location 0, scale 1 and shape 2 is 2 · 2 · e^-4 = 4e^-4;
  // the polynomial 1 + 2x + 3x² at -2 is 1 - 4 + 12 = 9.
  const Case cases[] = {
      {"Weibull 4e^-4", WeibullDensity, 2, 0, 1, 2, 4 * std::exp(-4.0L)},
      {"Weibull shifted", WeibullDensity, 3, 1, 2, 1.5L, 0.275909580878582L},
      {"Weibull below location, whole shape", WeibullDensity, -1, 0, 1, 2, -2 * std::exp(-1.0L)},
      {"Weibull below location, fractional shape", WeibullDensity, -1, 0, 1, 1.5L, 0},
      {"Weibull at location, shape 1", WeibullDensity, 0, 0, 2, 1, 0.5L},
      {"Weibull at location, shape 1.5", WeibullDensity, 0, 0, 2, 1.5L, 0},
      {"Weibull at location, shape 0.5", WeibullDensity, 0, 0, 2, 0.5L, 0},
      {"Weibull at location, shape 2", WeibullDensity, 0, 0, 2, 2, 0},
      {"Weibull at location, shape 0", WeibullDensity, 0, 0, 2, 0, 0},
      {"Weibull zero scale", WeibullDensity, 0, 0, 0, 2, 0},
      {"Weibull zero scale off location", WeibullDensity, 1, 0, 0, 2, 0},
      {"Polynomial of a negative x", Polynomial, -2, 1, 2, 3, 9},
      {"Logistic", Logistic, 1, 10, 1, -1, 7.310585786300049L},
      {"Chapman-Richards", ChapmanRichards, 2, 10, 0.5L, 2, 3.995764008937831L},
      {"Korf", Korf, 4, 10, 1, 0.5L, 6.065306597126334L},
      {"Power law takes exp and log", PowerLaw, 4, 3, 0.5L, 0, 6},
      {"Exponential", Exponential, 2, 5, 0.5L, 0, 1.839397205857212L},
      {"Logistic with a zero denominator", Logistic, 0, 1, -1, 0, 0},
      {"Power law of a negative base, fractional exponent", PowerLaw, -4, 1, 0.5L, 0, 0},
      {"Power law of zero, negative whole exponent", PowerLaw, 0, 1, -1, 0, 0},
      {"Power law of zero, exponent 0", PowerLaw, 0, 3, 0, 0, 3},
      {"Power law of a negative base, whole exponent", PowerLaw, -2, 1, 3, 0, -8},
      {"Exponential overflow", Exponential, -100000, 1, 1, 0, 0},
      {"Exponential underflow is no failure", Exponential, 100000, 1, 1, 0, 0},
      {"Polynomial overflow", Polynomial, 1e3000L, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // Values are compared as doubles within 1e-12, so the closed-form references need only double
    // precision.
    const long double v = ModelFunction(c.type, c.x, c.a0, c.a1, c.a2, 0, 0, 0, 0);
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.expected), 1e-12) << c.what;
  }
}

TEST(ModelFunction, UnknownTypesGiveZero) {
  for (int type : {-1, 7, 100}) EXPECT_EQ(ModelFunction(type, 1, 1, 1, 1, 1, 1, 1, 1), 0) << type;
}

TEST(ModelFunction, PolynomialTakesEveryTermBySquareAndMultiply) {
  // (-2)^3 = -8 and (-2)^5 = -32 keep their sign; 1 + 2x + 3x^2 + x^3 + x^4 + x^5 + x^6 at -2.
  EXPECT_EQ(ModelFunction(Polynomial, -2, 1, 2, 3, 1, 1, 1, 1), 1 - 4 + 12 - 8 + 16 - 32 + 64);
}

TEST(ModelFunction, PowerFollowsTheWholeAndFractionalPaths) {
  // A negative base with a whole exponent keeps the sign of an odd power; zero to any fractional
  // exponent, positive or negative, gives 0, while 0^0 gives 1.
  EXPECT_EQ(Power(-2, 3), -8);
  EXPECT_EQ(Power(-2, 4), 16);
  EXPECT_EQ(Power(0, 0), 1);
  EXPECT_EQ(Power(2, -2), 0.25L);
  EXPECT_EQ(Power(0, 0.5L), 0);
  EXPECT_EQ(Power(0, -0.5L), 0);
  EXPECT_NEAR(static_cast<double>(Power(4, 0.5L)), 2, 1e-15);
}
