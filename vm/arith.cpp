/*
 * Builds wide unsigned arithmetic from 32-bit and 64-bit steps. Preconditions are asserted, and
 * the long division and the square root each produce one result bit per round.
 */
#include "vm/arith.h"

#include "vm/fatal.h"

namespace vylo {

uint32_t Arith::udiv32(uint32_t a, uint32_t b) {
  VYLO_ASSERT(b != 0);
  return a / b;
}

uint32_t Arith::udiv64by32(uint64_t a, uint32_t b) {
  VYLO_ASSERT((a >> 32) < b);
  return static_cast<uint32_t>(a / b);
}

// With a = 3, b = 2 the integer bit leaves rest 1; the first round adds a one bit, the other 61
// shift it up: 3 << 61, or 1.5.
uint64_t Arith::fractionDivide(uint64_t a, uint64_t b) {
  VYLO_ASSERT(b != 0 && a / 2 < b);
  uint64_t quotient = 0;
  uint64_t rest = a;
  if (rest >= b) {  // the integer bit
    rest -= b;
    quotient = 1;
  }
  for (int i = 0; i < 62; ++i) {
    // rest < b: doubling it may carry out of 64 bits, and then it exceeds b.
    bool carry = (rest >> 63) != 0;
    rest <<= 1;
    quotient <<= 1;
    if (carry || rest >= b) {
      rest -= b;
      quotient |= 1;
    }
  }
  return quotient | (rest != 0 ? 1 : 0);
}

uint64_t Arith::mulHigh64(uint64_t a, uint64_t b) {
  uint32_t aLow = static_cast<uint32_t>(a), aHigh = static_cast<uint32_t>(a >> 32);
  uint32_t bLow = static_cast<uint32_t>(b), bHigh = static_cast<uint32_t>(b >> 32);
  uint64_t cross1 = umul32(aHigh, bLow);
  uint64_t cross2 = umul32(aLow, bHigh);
  uint64_t middle = cross1 + cross2;
  // A wrapped cross sum lost 2^64, which counts 2^32 in the high half.
  uint64_t carry = middle < cross1 ? uint64_t{1} << 32 : 0;
  return umul32(aHigh, bHigh) + (middle >> 32) + carry;
}

uint32_t Arith::isqrt64(uint64_t a) {
  // Restoring square root, two bits of a per root bit.
  uint64_t root = 0, rest = 0;
  for (int i = 0; i < 32; ++i) {
    rest = (rest << 2) | (a >> 62);
    a <<= 2;
    root <<= 1;
    // Appending a one bit to the root r (already shifted) raises its square by 2r + 1.
    uint64_t trial = (root << 1) | 1;
    if (rest >= trial) {
      rest -= trial;
      root |= 1;
    }
  }
  return static_cast<uint32_t>(root);
}

}  // namespace vylo
