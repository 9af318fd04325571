// FloatOps: the floating-point run time, every float and double bytecode operation.
// They give Java's results, as entries compiled code calls (see
// kernel_entries.def). A float is its 32-bit pattern; a double or long is two
// words, low word first, returned in r0:r1. The entries take words only, so
// these prototypes match compiled code's calls and C++ may call them too.
#pragma once

#include <cstdint>

extern "C" {
uint32_t vylo_float_fadd(uint32_t a, uint32_t b);
uint32_t vylo_float_fsub(uint32_t a, uint32_t b);
uint32_t vylo_float_fmul(uint32_t a, uint32_t b);
uint32_t vylo_float_fdiv(uint32_t a, uint32_t b);
uint32_t vylo_float_frem(uint32_t a, uint32_t b);
uint32_t vylo_float_fneg(uint32_t a);
int32_t vylo_float_fcmpl(uint32_t a, uint32_t b);
int32_t vylo_float_fcmpg(uint32_t a, uint32_t b);

uint64_t vylo_float_dadd(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_float_dsub(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_float_dmul(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_float_ddiv(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_float_drem(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_float_dneg(uint32_t aLow, uint32_t aHigh);
int32_t vylo_float_dcmpl(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
int32_t vylo_float_dcmpg(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);

uint32_t vylo_float_i2f(int32_t a);
uint64_t vylo_float_i2d(int32_t a);
uint32_t vylo_float_l2f(uint32_t aLow, uint32_t aHigh);
uint64_t vylo_float_l2d(uint32_t aLow, uint32_t aHigh);
int32_t vylo_float_f2i(uint32_t a);
int64_t vylo_float_f2l(uint32_t a);
uint64_t vylo_float_f2d(uint32_t a);
int32_t vylo_float_d2i(uint32_t aLow, uint32_t aHigh);
int64_t vylo_float_d2l(uint32_t aLow, uint32_t aHigh);
uint32_t vylo_float_d2f(uint32_t aLow, uint32_t aHigh);

// The sums behind vylo_float_fadd and vylo_float_dadd (and the differences),
// and the remainders behind vylo_float_frem and vylo_float_drem (entered through
// stubs that align the stack).
uint32_t vylo_float_fadd_nearest(uint32_t a, uint32_t b);
uint64_t vylo_float_dadd_nearest(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint32_t vylo_float_frem_exact(uint32_t a, uint32_t b);
uint64_t vylo_float_drem_exact(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
}

namespace vylo {

// Helpers for C++ callers that hold doubles and longs as 64-bit patterns.
struct FloatOps {
  static constexpr uint32_t kFloatNaN = 0x7FC00000u;              // the NaN operations make
  static constexpr uint64_t kDoubleNaN = 0x7FF8000000000000ull;

  static constexpr uint32_t low(uint64_t v) { return static_cast<uint32_t>(v); }
  static constexpr uint32_t high(uint64_t v) { return static_cast<uint32_t>(v >> 32); }
  static constexpr uint64_t join(uint32_t low, uint32_t high) { return (uint64_t{high} << 32) | low; }

  static uint64_t dadd(uint64_t a, uint64_t b) { return vylo_float_dadd(low(a), high(a), low(b), high(b)); }
  static uint64_t dsub(uint64_t a, uint64_t b) { return vylo_float_dsub(low(a), high(a), low(b), high(b)); }
  static uint64_t dmul(uint64_t a, uint64_t b) { return vylo_float_dmul(low(a), high(a), low(b), high(b)); }
  static uint64_t ddiv(uint64_t a, uint64_t b) { return vylo_float_ddiv(low(a), high(a), low(b), high(b)); }
  static uint64_t drem(uint64_t a, uint64_t b) { return vylo_float_drem(low(a), high(a), low(b), high(b)); }
  static int32_t dcmpl(uint64_t a, uint64_t b) { return vylo_float_dcmpl(low(a), high(a), low(b), high(b)); }
  static int32_t dcmpg(uint64_t a, uint64_t b) { return vylo_float_dcmpg(low(a), high(a), low(b), high(b)); }
  static uint32_t l2f(int64_t a) { return vylo_float_l2f(low(static_cast<uint64_t>(a)), high(static_cast<uint64_t>(a))); }
  static uint64_t l2d(int64_t a) { return vylo_float_l2d(low(static_cast<uint64_t>(a)), high(static_cast<uint64_t>(a))); }
  static int32_t d2i(uint64_t a) { return vylo_float_d2i(low(a), high(a)); }
  static int64_t d2l(uint64_t a) { return vylo_float_d2l(low(a), high(a)); }
  static uint32_t d2f(uint64_t a) { return vylo_float_d2f(low(a), high(a)); }
};

}  // namespace vylo
