#include "native/graphics/wide_arithmetic.h"

namespace vylo::graphics {

QuotientRemainder mulDivMod(uint64_t a, uint64_t b, uint64_t c) {
  if ((a >> 32) == 0 && (b >> 32) == 0) return {a * b / c, a * b % c};  // the product fits 64 bits
  // 128-bit product from 32-bit limbs.
  const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const uint64_t lolo = aLo * bLo, lohi = aLo * bHi, hilo = aHi * bLo, hihi = aHi * bHi;
  const uint64_t middle = (lolo >> 32) + (lohi & 0xFFFFFFFFu) + (hilo & 0xFFFFFFFFu);
  const uint64_t lo = (middle << 32) | (lolo & 0xFFFFFFFFu);
  const uint64_t hi = hihi + (lohi >> 32) + (hilo >> 32) + (middle >> 32);
  // Long division one bit at a time; the remainder stays below 2c < 2^63.
  uint64_t quotient = 0, remainder = 0;
  for (int bit = 127; bit >= 0; --bit) {
    const uint64_t next = bit >= 64 ? (hi >> (bit - 64)) & 1 : (lo >> bit) & 1;
    remainder = remainder << 1 | next;
    quotient <<= 1;
    if (remainder >= c) {
      remainder -= c;
      quotient |= 1;
    }
  }
  return {quotient, remainder};
}

}  // namespace vylo::graphics
