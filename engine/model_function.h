// The closed-form model curves of the risk model, evaluated in extended precision.
#pragma once

#include <cstdint>

namespace engine {

using Ext = long double;

enum ModelFunctionType : int32_t {
  Polynomial = 0,
  Logistic = 1,
  ChapmanRichards = 2,
  Korf = 3,
  PowerLaw = 4,
  WeibullDensity = 5,
  Exponential = 6,
};

// The curve of FuncType at x with coefficients a0..a6; 0 for an unknown type and for any
// arithmetic failure (which the caller cannot tell from a true 0).
Ext ModelFunction(int32_t funcType, Ext x, Ext a0, Ext a1, Ext a2, Ext a3, Ext a4, Ext a5, Ext a6);

// b raised to e: square-and-multiply for whole exponents (any sign of b), otherwise
// 2^(e*log2 b). Raises the floating-point flags of a failure rather than throwing.
Ext Power(Ext b, Ext e);

}  // namespace engine
