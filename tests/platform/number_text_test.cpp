/*
 * Tests for number text and floating-point failure guards. FloatToStr writes numbers,
 * TryStrToFloat and TryStrToInt read them, Round and RoundTo round them, and fpu::Calc runs a
 * formula and turns a failure flag raised inside it into EMathError. Do raises one failure in the
 * unit the engine uses for it, and Outcome names the result of a guarded formula as "ok", the
 * failure's message or "left". The nested-guard cases use both helpers. The flag tests clear the
 * flags first and last so that no test sees another's flags.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "platform/vcl/number_text.h"

using namespace vcl;

// Fixed form holds from 1E-4 up to below 1E15. The form is chosen after rounding to fifteen
// digits: 9.9999999999999999e14 rounds up to 1.00000000000000e15 and so is written 1E15.
TEST(NumberText, WritesFifteenSignificantDigitsFixedOrScientific) {
  struct Case {
    long double value;
    const char* text;
  } cases[] = {
      {2.5, "2.5"},
      {100, "100"},
      {0.1 + 0.2, "0.3"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.00012, "0.00012"},
      {0.0001, "0.0001"},
      {0.00005, "5E-5"},
      {0.00001, "1E-5"},
      {1.5e20, "1.5E20"},
      {-0.125, "-0.125"},
      {0, "0"},
      {-0.0, "0"},
      {360, "360"},
      {-3.5, "-3.5"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {123456789012345678.0, "1.23456789012346E17"},
      {1.12239583333333333L, "1.12239583333333"},
      {22.4479166666666667L, "22.4479166666667"},
      {0.936507936507936508L, "0.936507936507937"},
      {12.062, "12.062"},
      {-7e-300, "-7E-300"},
      {9.9999999999999999e14L, "1E15"},
  };
  // The value is shown as a double only in the failure message.
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << static_cast<double>(c.value);
}

// The text follows the value, not the type: a double widened to extended gives the same digits.
TEST(NumberText, DoubleAndExtendedOfTheSameValueWriteAlike) {
  double d = 363.71753;
  EXPECT_EQ(FloatToStr(d), "363.71753");
  EXPECT_EQ(FloatToStr(static_cast<long double>(d)), "363.71753");
  // The extended sum keeps digits a double would lose, but 15 digits hide the difference.
  EXPECT_EQ(FloatToStr(0.1L + 0.2L), "0.3");
}

// The text must be a number with a '.' as the point, blanks allowed at its ends. A comma, inf,
// nan, hex, a bare exponent, and 1E5000 (beyond extended range) are all refused.
TEST(ReadingNumbers, FloatsTakeTheWholeTextWithAPoint) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  } cases[] = {
      {"12.5", true, 12.5L}, {"-3", true, -3},    {"+4", true, 4},     {".5", true, 0.5L},
      {"5.", true, 5},       {"1E3", true, 1000}, {"2e-2", true, 0.02L}, {" 7 ", true, 7},
      {"", false, 0},        {" ", false, 0},     {"12,5", false, 0},  {"1,000", false, 0},
      {"abc", false, 0},     {"12a", false, 0},   {"inf", false, 0},   {"nan", false, 0},
      {"0x10", false, 0},    {"1E", false, 0},    {".", false, 0},     {"1E5000", false, 0},
      {"--1", false, 0},
  };
  for (const auto& c : cases) {
    // v starts at -1, but it is checked only on success, so what a failed read leaves in it is not
    // tested.
    long double v = -1;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_THROW(StrToFloat("x"), EConvertError);
  // Read in extended precision: 6.075 keeps digits that a double would not.
  EXPECT_NE(StrToFloat("6.075"), static_cast<long double>(6.075));
}

// 2147483648 is one past INT32_MAX and is refused. "1E3" is refused though it reads as a float.
TEST(ReadingNumbers, IntegersRefuseFractionsAndRange) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"2017", true, 2017},    {"-5", true, -5},        {" 42", true, 42},
      {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0}, {"12.5", false, 0},     {"1E3", false, 0},
      {"", false, 0},          {"12a", false, 0},       {"-", false, 0},
  };
  for (const auto& c : cases) {
    int32_t v = -1;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
  EXPECT_THROW(StrToInt("12.5"), EConvertError);
}

// 0.0625 is exactly representable, so RoundTo(…, 3) meets a true tie and keeps the even 2.
// PercentText(12.0625) gives "12.062%", which agrees with the same three-decimal rounding.
TEST(Rounding, TiesGoToTheEvenNeighbour) {
  EXPECT_EQ(Round(2.5L), 2);
  EXPECT_EQ(Round(3.5L), 4);
  EXPECT_EQ(Round(-2.5L), -2);
  EXPECT_EQ(Round(112.5L), 112);
  EXPECT_EQ(Round(67.5L), 68);
  EXPECT_EQ(FloatToStr(static_cast<double>(RoundTo(0.0625L, 3))), "0.062");
  EXPECT_EQ(FloatToStr(static_cast<double>(RoundTo(0.1875L, 3))), "0.188");
  EXPECT_EQ(PercentText(12.0625L), "12.062%");
  EXPECT_EQ(PercentText(100), "100%");
  EXPECT_EQ(PercentText(0), "0%");
}

// About 9.3e18 lies beyond the 64-bit range, whose top is near 9.22e18. Exactly -2^63 still
// converts, so the lower bound is inclusive.
TEST(Rounding, OutOfRangeIsAFailure) {
  EXPECT_THROW(Round(9.3e18L), EMathError);
  EXPECT_THROW(Round(-9.3e18L), EMathError);
  EXPECT_THROW(Round(std::numeric_limits<long double>::infinity()), EMathError);
  EXPECT_THROW(Round(std::numeric_limits<long double>::quiet_NaN()), EMathError);
  EXPECT_EQ(Round(-9223372036854775808.0L), INT64_MIN);
}

TEST(ArithmeticFailures, DivisionOverflowAndInvalidAreFailuresUnderflowIsNot) {
  // volatile keeps each operation at run time, so it really sets the flags. 1e4000L fits extended
  // but its square overflows, while tiny*tiny only underflows to 0.
  volatile long double zero = 0, one = 1, big = 1e4000L, tiny = 1e-4000L, minusOne = -1;
  EXPECT_THROW(fpu::Calc([&] { return one / zero; }), EMathError);
  EXPECT_THROW(fpu::Calc([&] { return zero / zero; }), EMathError);
  EXPECT_THROW(fpu::Calc([&] { return big * big; }), EMathError);
  EXPECT_THROW(fpu::Calc([&] { return std::log(static_cast<long double>(minusOne)); }), EMathError);
  EXPECT_NO_THROW(fpu::Calc([&] { return tiny * tiny; }));
  EXPECT_EQ(fpu::Calc([&] { return tiny * tiny; }), 0);
  // A failure seen once is cleared, so the next step starts clean.
  EXPECT_NO_THROW(fpu::Calc([&] { return one + one; }));
}

namespace {

enum class Raise { Nothing, ConversionOverflow, Overflow, DivisionByZero, Invalid };

// Raises one failure, in the unit where the engine meets it: an extended value stored into
// a double and extended division on the x87 unit, double arithmetic on the SSE unit.
void Do(Raise r) {
  // 1e999L fits extended but not double, so storing it into a double overflows.
  volatile long double huge = 1e999L, one = 1, zero = 0;
  volatile double big = 1e300, none = 0;
  volatile double d;
  volatile long double e;
  switch (r) {
    case Raise::Nothing: break;
    case Raise::ConversionOverflow: d = static_cast<double>(huge); break;
    case Raise::Overflow: d = big * big; break;
    case Raise::DivisionByZero: e = one / zero; break;
    case Raise::Invalid: d = none / none; break;
  }
  (void)d;
  (void)e;
}

// Only EMathError and EConvertError are caught; any other exception leaves the helper.
std::string Outcome(const std::function<long double()>& formula) {
  try {
    fpu::Calc(formula);
    return "ok";
  } catch (const EMathError& error) {
    return error.what();
  } catch (const EConvertError&) {
    return "left";
  }
}

}  // namespace

// Each row nests one guard inside another. The inner guard reports only what its own formula
// raised, and the outer guard keeps a failure raised before the inner one. For example, division
// by zero first and overflow inside gives overflow inside and division by zero outside. When the
// inner formula leaves by EConvertError, its overflow reaches neither guard.
TEST(ArithmeticFailures, AGuardInsideAGuardedFormulaKeepsTheOuterFailureAndReportsOnlyItsOwn) {
  const char* overflow = "Floating point overflow";
  const char* zeroDivision = "Floating point division by zero";
  const char* invalid = "Invalid floating point operation";
  struct Case {
    Raise before;       // in the outer formula, before the routine with its own guard
    Raise inner;        // in the routine's guarded formula
    bool innerLeaves;   // the routine's formula then ends by another exception
    Raise after;        // in the outer formula, after the routine
    const char* innerOutcome;
    const char* outerOutcome;
  } cases[] = {
      {Raise::ConversionOverflow, Raise::Nothing, false, Raise::Nothing, "ok", overflow},
      {Raise::Overflow, Raise::Nothing, false, Raise::Nothing, "ok", overflow},
      {Raise::DivisionByZero, Raise::Nothing, false, Raise::Nothing, "ok", zeroDivision},
      {Raise::Invalid, Raise::Nothing, false, Raise::Nothing, "ok", invalid},
      {Raise::Nothing, Raise::DivisionByZero, false, Raise::Nothing, zeroDivision, "ok"},
      {Raise::Nothing, Raise::ConversionOverflow, false, Raise::Nothing, overflow, "ok"},
      {Raise::DivisionByZero, Raise::Overflow, false, Raise::Nothing, overflow, zeroDivision},
      {Raise::Nothing, Raise::Invalid, false, Raise::Overflow, invalid, overflow},
      {Raise::Nothing, Raise::Overflow, true, Raise::Nothing, "left", "ok"},
      {Raise::ConversionOverflow, Raise::DivisionByZero, true, Raise::Nothing, "left", overflow},
      {Raise::Nothing, Raise::Nothing, false, Raise::Nothing, "ok", "ok"},
  };
  for (const auto& c : cases) {
    std::string inner;
    const std::string outer = Outcome([&] {
      Do(c.before);
      inner = Outcome([&] {
        Do(c.inner);
        if (c.innerLeaves) throw EConvertError("left");
        return 1.0L;
      });
      Do(c.after);
      return 1.0L;
    });
    // The row index comes from the pointer difference and is used only for the messages.
    const int row = static_cast<int>(&c - cases);
    EXPECT_EQ(inner, c.innerOutcome) << "row " << row;
    EXPECT_EQ(outer, c.outerOutcome) << "row " << row;
    // A plain formula after each row must be "ok": no flag survives any row.
    EXPECT_EQ(Outcome([] { return 1.0L; }), "ok") << "row " << row << ": the next step starts clean";
  }
}

// The overflow is raised outside any guard. The guard neither reports it nor clears it, and the
// invalid from sqrt(-1) is reported and cleared while the overflow stays set.
TEST(ArithmeticFailures, AGuardLeavesAFailureRaisedBeforeItAsItFoundIt) {
  std::feclearexcept(FE_ALL_EXCEPT);
  Do(Raise::ConversionOverflow);
  EXPECT_EQ(Outcome([] { return 1.0L; }), "ok");  // not its own failure
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  volatile long double minusOne = -1;
  EXPECT_EQ(Outcome([&] { return std::sqrt(static_cast<long double>(minusOne)); }),
            "Invalid floating point operation");
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  EXPECT_FALSE(std::fetestexcept(FE_INVALID));
  // Clearing here keeps the overflow out of later tests.
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The texts cover extended overflow, overflow for double only (1e400), underflow, a valid number
// and a non-number, each with and without an overflow already pending. Only the division, invalid
// and overflow flags are compared.
TEST(ArithmeticFailures, ReadingANumberLeavesTheFlagsAsItFoundThem) {
  // A text that is no number fails by its result; a guarded formula that reads it and
  // handles that failure must not find a failure in the flags as well.
  for (const char* text : {"1e99999", "-1e99999", "1e400", "1e-99999", "5", "abc"}) {
    for (bool pending : {false, true}) {
      std::feclearexcept(FE_ALL_EXCEPT);
      if (pending) Do(Raise::ConversionOverflow);
      long double extended;
      double d;
      TryStrToFloat(text, extended);
      TryStrToDouble(text, d);
      EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), pending ? FE_OVERFLOW : 0)
          << text << (pending ? " after an overflow" : "");
    }
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// 20000 doubles from 1e-8 to below 1e21 cover both forms. The reference uses "%.14Le", which gives
// fifteen significant digits. The written text, read back and formatted the same way, must match
// it. The fixed seed makes any failure repeat.
TEST(NumberText, DoublesAndExtendedValuesRoundTheirDigitsAlike) {
  // Doubles are written by a faster routine than extended values; both must give the
  // digits the correctly rounded fifteen-digit form gives, ties included.
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-8, 20);
  for (int i = 0; i < 20000; ++i) {
    const double d = mantissa(random) * std::pow(10.0, exponent(random));
    char reference[64];
    snprintf(reference, sizeof reference, "%.14Le", static_cast<long double>(d));
    long double back = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(d), back)) << reference;
    char again[64];
    snprintf(again, sizeof again, "%.14Le", back);
    EXPECT_STREQ(again, reference) << FloatToStr(d);
  }
  // 0.5 is exact, so it needs no rounding.
  EXPECT_EQ(FloatToStr(0.5), "0.5");
  EXPECT_EQ(FloatToStr(1.0000000000000025), "1");  // ...0025 rounds down: not a decimal tie
}
