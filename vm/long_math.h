// LongMath: the long arithmetic run time (long_math.S).
// Its entries are what compiled code calls for the long bytecodes. Every long
// is two words, low word first, and a long result comes back in r0:r1; shifts
// take the count as one int word and use it modulo 64; vylo_long_cmp is lcmp
// (-1, 0 or 1). A zero divisor of vylo_long_div or vylo_long_rem branches to
// vylo_trap_arithmetic with lr unchanged, so the trap reports the compiled call
// site.
#pragma once

#include <cstdint>

extern "C" {
uint64_t vylo_long_add(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_long_sub(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_long_mul(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_long_div(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_long_rem(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_long_and(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_long_or(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_long_xor(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
uint64_t vylo_long_neg(uint32_t aLow, uint32_t aHigh);
uint64_t vylo_long_shl(uint32_t aLow, uint32_t aHigh, int32_t count);
uint64_t vylo_long_shr(uint32_t aLow, uint32_t aHigh, int32_t count);
uint64_t vylo_long_ushr(uint32_t aLow, uint32_t aHigh, int32_t count);
int32_t vylo_long_cmp(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh);
}

namespace vylo {

struct LongMath {
  enum class Unsigned { Quotient = 0, Remainder = 1 };
  // Unsigned 64-bit quotient or remainder; b != 0.
  static uint64_t udivrem(uint64_t a, uint64_t b, Unsigned mode) {
    return mode == Unsigned::Quotient ? a / b : a % b;
  }
};

}  // namespace vylo
