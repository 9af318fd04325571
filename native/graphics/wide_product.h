// Unsigned 128-bit products and sums from 32-bit limbs: ellipse terms for
// radii near 2^30 reach 2^124, and ARM has no 128-bit integer type.
#pragma once

#include <cstdint>

namespace vylo::graphics {

struct U128 {
  uint64_t hi, lo;
  bool operator<(const U128& o) const { return hi != o.hi ? hi < o.hi : lo < o.lo; }
  U128 operator+(const U128& o) const {
    const uint64_t sum = lo + o.lo;
    return {hi + o.hi + (sum < lo ? 1 : 0), sum};
  }
};

inline U128 multiplyWide(uint64_t a, uint64_t b) {
  const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const uint64_t lolo = aLo * bLo, lohi = aLo * bHi, hilo = aHi * bLo, hihi = aHi * bHi;
  const uint64_t middle = (lolo >> 32) + (lohi & 0xFFFFFFFFu) + (hilo & 0xFFFFFFFFu);
  return {hihi + (lohi >> 32) + (hilo >> 32) + (middle >> 32), (middle << 32) | (lolo & 0xFFFFFFFFu)};
}

}  // namespace vylo::graphics
