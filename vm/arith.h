// Arith: the int arithmetic run time.
// It has the division entries compiled code calls (arith.S) and the wide
// unsigned helpers that java.lang.Math's fixed-point code and LongMath build on
// (arith.cpp).
//
// vylo_arith_idiv and vylo_arith_irem take a in r0 and b in r1 and follow
// Java: truncating division, a remainder with the dividend's sign,
// MIN_VALUE / -1 = MIN_VALUE. A zero divisor branches to vylo_trap_arithmetic
// with lr unchanged, so the trap reports the compiled call site.
#pragma once

#include <cstdint>

extern "C" {
int32_t vylo_arith_idiv(int32_t a, int32_t b);
int32_t vylo_arith_irem(int32_t a, int32_t b);
}

namespace vylo {

struct Arith {
  // Unsigned quotient; b != 0.
  static uint32_t udiv32(uint32_t a, uint32_t b);
  // Unsigned 32-bit quotient of a 64-bit dividend whose high word is below b
  // (so that the quotient fits).
  static uint32_t udiv64by32(uint64_t a, uint32_t b);
  static uint64_t umul32(uint32_t a, uint32_t b) { return uint64_t{a} * b; }
  // Number of significant bits: 0 for 0, 32 when the top bit is set.
  static int bitLength(uint32_t a) { return a == 0 ? 0 : 32 - __builtin_clz(a); }
  // a / b in fixed point with 62 fraction bits (a < 2b, so it fits in 63
  // bits), the lowest bit set when the division was not exact (a sticky bit
  // for rounding).
  static uint64_t fractionDivide(uint64_t a, uint64_t b);
  // The high 64 bits of a * b without the low-by-low partial product: the
  // exact high part or one less.
  static uint64_t mulHigh64(uint64_t a, uint64_t b);
  // floor(sqrt(a)).
  static uint32_t isqrt64(uint64_t a);
};

}  // namespace vylo
