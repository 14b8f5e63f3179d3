#include "platform/vcl/number_text.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace vcl {

namespace {

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  return loc;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the accepted float notation; strtold alone would also take "inf", hex and a
// leading part of the text.
bool IsFloatSyntax(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

}  // namespace

namespace fpu {

#if defined(__x86_64__)
// The library calls save and reload the whole x87 environment on every clear; the engine
// clears and tests around every guarded formula, so the two units' flags are read and
// cleared directly.
namespace {
// The two units use the same bit positions; underflow (0x10) and inexact are no failures.
constexpr int kInvalid = 0x01, kZero = 0x04, kOverflow = 0x08;
constexpr int kFailures = kInvalid | kZero | kOverflow;
constexpr unsigned kSseFlags = 0x3F;

unsigned ReadMxcsr() {
  unsigned mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  return mxcsr;
}

void WriteMxcsr(unsigned mxcsr) { asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory"); }

int X87Flags() {
  unsigned short status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status;
}

// The failures raised in either unit, given the SSE unit's control and status word.
int Failures(unsigned mxcsr) { return (X87Flags() | static_cast<int>(mxcsr)) & kFailures; }

int RaisedFailures() { return Failures(ReadMxcsr()); }

// Leaves exactly the given failures raised. They go back into the SSE unit whichever unit
// raised them: a check reads both units together, so it sees them the same.
void SetFlags(int failures) {
  asm volatile("fnclex" ::: "memory");
  WriteMxcsr((ReadMxcsr() & ~kSseFlags) | static_cast<unsigned>(failures));
}
}  // namespace

Pending Clear() {
  const unsigned mxcsr = ReadMxcsr();
  const int raised = Failures(mxcsr);
  asm volatile("fnclex" ::: "memory");
  WriteMxcsr(mxcsr & ~kSseFlags);
  return {raised};
}

void Check(Pending pending) {
  const unsigned mxcsr = ReadMxcsr();
  const int raised = Failures(mxcsr);
  if (!raised) {
    if (pending.flags) WriteMxcsr(mxcsr | static_cast<unsigned>(pending.flags));
    return;
  }
  SetFlags(pending.flags);
  if (raised & kZero) throw EMathError("Floating point division by zero");
  if (raised & kInvalid) throw EMathError("Invalid floating point operation");
  throw EMathError("Floating point overflow");
}

void Restore(Pending pending) { SetFlags(pending.flags); }
#else
namespace {
constexpr int kFailures = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

int RaisedFailures() { return fetestexcept(kFailures); }

void SetFlags(int failures) {
  feclearexcept(FE_ALL_EXCEPT);
  if (failures) feraiseexcept(failures);
}
}  // namespace

Pending Clear() {
  const int raised = RaisedFailures();
  feclearexcept(FE_ALL_EXCEPT);
  return {raised};
}

void Check(Pending pending) {
  const int raised = RaisedFailures();
  if (!raised) {
    if (pending.flags) feraiseexcept(pending.flags);
    return;
  }
  SetFlags(pending.flags);
  if (raised & FE_DIVBYZERO) throw EMathError("Floating point division by zero");
  if (raised & FE_INVALID) throw EMathError("Invalid floating point operation");
  throw EMathError("Floating point overflow");
}

void Restore(Pending pending) { SetFlags(pending.flags); }
#endif

}  // namespace fpu

std::string FloatToStr(long double value) {
  if (value == 0 || std::isnan(value)) return "0";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buf[64];
  // d.dddddddddddddde+X: fifteen significant digits, correctly rounded. Most values the
  // program writes are doubles where they are stored; those take the much faster path.
  const long double magnitude = std::fabs(value);
  const double asDouble = static_cast<double>(magnitude);
  const char* end;
  if (static_cast<long double>(asDouble) == magnitude) {
    end = std::to_chars(buf, buf + sizeof buf - 1, asDouble, std::chars_format::scientific, 14).ptr;
  } else {
    end = buf + snprintf(buf, sizeof buf, "%.14Le", magnitude);
  }
  // Digits d1..dn without trailing zeros, and the exponent e of |value| = 0.d1..dn * 10^e.
  char digits[16];
  int n = 0;
  const char* p = buf;
  for (; p < end && *p != 'e'; ++p)
    if (IsDigit(*p)) digits[n++] = *p;
  // The exponent after 'e': a sign and digits, up to the end of what was written.
  int x = 0;
  const bool negative = p + 1 < end && p[1] == '-';
  for (const char* q = p + 1; q < end; ++q)
    if (IsDigit(*q)) x = x * 10 + (*q - '0');
  const int e = (negative ? -x : x) + 1;
  while (n > 1 && digits[n - 1] == '0') --n;

  char out[40];
  int k = 0;
  if (value < 0) out[k++] = '-';
  if (e >= -3 && e <= 15) {
    if (e >= 1) {
      for (int i = 0; i < e; ++i) out[k++] = i < n ? digits[i] : '0';
      if (n > e) {
        out[k++] = '.';
        for (int i = e; i < n; ++i) out[k++] = digits[i];
      }
    } else {
      out[k++] = '0';
      out[k++] = '.';
      for (int i = 0; i < -e; ++i) out[k++] = '0';
      for (int i = 0; i < n; ++i) out[k++] = digits[i];
    }
  } else {
    out[k++] = digits[0];
    if (n > 1) {
      out[k++] = '.';
      for (int i = 1; i < n; ++i) out[k++] = digits[i];
    }
    out[k++] = 'E';
    k += snprintf(out + k, sizeof out - k, "%d", e - 1);
  }
  return std::string(out, k);
}

bool TryStrToFloat(std::string_view text, long double& value) {
  std::string_view s = Trim(text);
  if (!IsFloatSyntax(s)) return false;
  std::string copy(s);
  errno = 0;
  const int raised = fpu::RaisedFailures();
  long double v = strtold_l(copy.c_str(), nullptr, CLocale());
  if (std::isinf(v) || std::isnan(v)) {
    // Beyond the extended range strtold raises an overflow. The caller learns of this failure
    // from the result; the flag must not reach a guarded formula around the caller, which
    // would take it for a failure of its own arithmetic.
    fpu::SetFlags(raised);
    return false;
  }
  value = v;
  return true;
}

bool TryStrToDouble(std::string_view text, double& value) {
  std::string_view s = Trim(text);
  if (!IsFloatSyntax(s)) return false;
  if (s.front() == '+') s.remove_prefix(1);  // from_chars takes no plus sign
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range: an underflow gives 0 (or a subnormal) and is no failure; beyond the
    // largest double it is.
    long double wide;
    if (!TryStrToFloat(s, wide) || std::fabs(wide) > std::numeric_limits<double>::max()) return false;
    value = static_cast<double>(wide);
    return true;
  }
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

long double StrToFloat(std::string_view text) {
  long double v;
  if (!TryStrToFloat(text, v))
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return v;
}

bool TryStrToInt(std::string_view text, int32_t& value) {
  std::string_view s = Trim(text);
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t v;
  if (!TryStrToInt(text, v))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return v;
}

int64_t Round(long double x) {
  // 2^63 is exact in extended precision; everything in [-2^63, 2^63) converts.
  constexpr long double kLimit = 9223372036854775808.0L;
  if (!(x >= -kLimit && x < kLimit)) throw EMathError("Invalid floating point operation");
  return llrintl(x);
}

long double RoundTo(long double x, int decimals) {
  long double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return static_cast<long double>(Round(x * scale)) / scale;
}

std::string PercentText(long double x) {
  return FloatToStr(static_cast<double>(RoundTo(x, 3))) + "%";
}


}  // namespace vcl
