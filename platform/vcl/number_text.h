// Number text, reading numbers from field texts, rounding, and the detection of
// arithmetic failures. Every number the program shows or reads goes through here, so
// the process locale never changes a decimal separator.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl {

// A text that is not wholly a number in the requested form.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An arithmetic failure: division by zero, 0/0, an invalid operation, an overflow, or
// a conversion to an integer out of range. An underflow is never one.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of a floating value: 15 significant digits, trailing zeros dropped, fixed
// notation for 0.0001 <= |v| < 1E15, otherwise scientific as "5E-5" or "1.5E20".
// A double widens exactly, so one routine serves both precisions.
std::string FloatToStr(long double value);

// Reading a field's whole text. Accepted: optional blanks around, an optional sign, digits
// with an optional '.' fraction (".5" and "5." included) and an optional exponent (E or e
// with an optional sign). Refused: the empty text, a thousands separator, ',' as decimal
// separator, "inf"/"nan", hexadecimal, and a value beyond the extended range.
bool TryStrToFloat(std::string_view text, long double& value);
long double StrToFloat(std::string_view text);  // throws EConvertError
// The same notation read straight into a double (one rounding, not two), for values that
// are doubles where they are stored, such as the columns of a table.
bool TryStrToDouble(std::string_view text, double& value);

// Whole numbers: optional blanks around, an optional sign and decimal digits only, within
// the 32-bit signed range; "12.5", "1E3" and "" fail.
bool TryStrToInt(std::string_view text, int32_t& value);
int32_t StrToInt(std::string_view text);  // throws EConvertError

// Nearest integer, ties to the even neighbour; throws EMathError when x is not finite or
// lies outside the signed 64-bit range.
int64_t Round(long double x);
// Round(x * 10^decimals) / 10^decimals, carried in extended precision.
long double RoundTo(long double x, int decimals);
// Round to three decimals and append "%": the form of every percentage the window shows.
std::string PercentText(long double x);

// The floating-point status flags stand in for the hardware exceptions of the original
// platform: a guarded step clears them, computes, and checks them before using a result.
//
// Guards nest: a guarded formula may call a routine that guards its own formula. A failure
// already raised when a guard starts belongs to the guard around it, so the guard sets it
// aside, reports only the failures of its own formula, and puts the set-aside ones back
// however it ends. Without that, an inner guard would erase the outer formula's failure
// and the outer step would go on with a wrong value.
namespace fpu {
// The failures set aside by a guard that has started.
struct Pending {
  int flags = 0;
};
// Starts a guarded formula: sets aside the failures already raised and clears the flags.
Pending Clear();
// Ends it: throws EMathError when a division by zero, an invalid operation or an overflow
// has been raised since Clear; in either case the flags are those set aside again.
void Check(Pending pending);
// Ends it without a check, for a formula left by an exception: whatever it raised goes
// with it, and the flags are those set aside again.
void Restore(Pending pending);
// Runs f as a guarded formula.
template <class F>
auto Calc(F&& f) {
  struct Guard {
    Pending pending;
    bool open = true;
    ~Guard() {
      if (open) Restore(pending);
    }
  } guard{Clear()};
  auto result = f();
  // The compiler does not see the status flags as an effect of the arithmetic; this barrier
  // makes the result exist before the flags are read.
  asm volatile("" : : "m"(result) : "memory");
  guard.open = false;
  Check(guard.pending);
  return result;
}
}  // namespace fpu

}  // namespace vcl
