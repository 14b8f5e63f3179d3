/*
 * Evaluates the seven closed-form curves of the model in long double, with a power routine that
 * takes whole exponents, including those of negative bases, by repeated squaring and other
 * exponents through base-2 logarithms. ModelFunction runs the evaluation inside vcl::fpu::Calc and
 * turns any EMathError into 0.
 */
#include "engine/model_function.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/vcl/number_text.h"

namespace engine {

Ext Power(Ext b, Ext e) {
  // Whole exponents within the int32 range take the loop; for e = 5 (binary 101) r collects b,
  // then b^4, giving b^5.
  if (std::trunc(e) == e && std::fabs(e) <= 2147483647.0L) {
    int64_t n = static_cast<int64_t>(e);
    if (n == 0) return 1;
    uint64_t bits = static_cast<uint64_t>(n < 0 ? -n : n);
    Ext r = 1, p = b;
    for (;;) {
      if (bits & 1) r = r * p;
      bits >>= 1;
      if (!bits) break;
      p = p * p;
    }
    return n < 0 ? 1 / r : r;
  }
  // A zero base with a non-whole exponent gives 0 before log2 of 0 could be taken.
  if (b == 0) return 0;
  if (b < 0) {  // a non-whole power of a negative number is an invalid operation
    std::feraiseexcept(FE_INVALID);
    return std::numeric_limits<Ext>::quiet_NaN();
  }
  return std::exp2(e * std::log2(b));
}

namespace {
Ext E(Ext t) { return std::exp(t); }

Ext Evaluate(int32_t type, Ext x, Ext a0, Ext a1, Ext a2, Ext a3, Ext a4, Ext a5, Ext a6) {
  switch (type) {
    case Polynomial: {
      Ext s = (a1 * x + a0) + a2 * (x * x);
      s = s + a3 * Power(x, 3);
      s = s + a4 * Power(x, 4);
      s = s + a5 * Power(x, 5);
      s = s + a6 * Power(x, 6);
      return s;
    }
    case Logistic: {
      // The logistic curve is a0 / (1 + a1·e^(a2·x)); at x = 0 with a0 = 1 and a1 = 1 it gives
      // 0.5.
      Ext denominator = a1 * E(a2 * x) + 1;
      return a0 / denominator;
    }
    case ChapmanRichards:
      return a0 * Power(1 - E(-a1 * x), a2);
    case Korf:
      return a0 * E(-a1 * Power(x, -a2));
    case PowerLaw:
      return a0 * Power(x, a1);
    case WeibullDensity: {
      Ext z = (x - a0) / a1;
      Ext t = Power(z, a2 - 1) * (a2 / a1);
      return t * E(-Power(z, a2));
    }
    case Exponential:
      return a0 * E(-a1 * x);
  }
  return 0;
}
}  // namespace

Ext ModelFunction(int32_t funcType, Ext x, Ext a0, Ext a1, Ext a2, Ext a3, Ext a4, Ext a5, Ext a6) {
  if (funcType < 0 || funcType > 6) return 0;
  try {
    return vcl::fpu::Calc([&] { return Evaluate(funcType, x, a0, a1, a2, a3, a4, a5, a6); });
  } catch (const vcl::EMathError&) {
    return 0;
  }
}

}  // namespace engine
