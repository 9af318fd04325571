// The truncated remainder of Java's frem and drem (C's fmod): the sign of the
// dividend and a magnitude below the divisor's, computed exactly by shift and
// subtract on the significands.
#include "vm/float_ops.h"

namespace vylo {
namespace {

// The significand of a finite non-zero magnitude with its leading one at bit
// kFraction; e (the biased exponent field on entry) becomes its exponent.
template <typename Bits, int kFraction>
Bits normalised(Bits magnitude, int& e) {
  constexpr Bits kHidden = Bits(1) << kFraction;
  Bits m = magnitude & (kHidden - 1);
  if (e != 0) return m | kHidden;
  for (e = 1; m < kHidden; --e) m <<= 1;
  return m;
}

// Bits is the format's unsigned pattern type; kFraction its fraction width.
template <typename Bits, int kFraction>
Bits truncatedRemainder(Bits x, Bits y, Bits nan) {
  constexpr Bits kSign = Bits(1) << (sizeof(Bits) * 8 - 1);
  constexpr Bits kHidden = Bits(1) << kFraction;
  constexpr Bits kInfinity = ~kSign & ~(kHidden - 1);
  Bits ax = x & ~kSign;
  Bits ay = y & ~kSign;
  if (ax >= kInfinity || ay > kInfinity || ay == 0) return nan;
  if (ay == kInfinity || ax < ay) return x;

  // Both finite, |x| >= |y| > 0. A value is m * 2^(e - bias - kFraction),
  // with the hidden bit at kFraction; subnormals are normalised to that form
  // (their exponent drops below 1), so that mx < 2 * my at every step.
  int ex = static_cast<int>(ax >> kFraction);
  int ey = static_cast<int>(ay >> kFraction);
  Bits mx = normalised<Bits, kFraction>(ax, ex);
  Bits my = normalised<Bits, kFraction>(ay, ey);
  for (int n = ex - ey; n > 0; --n) {
    if (mx >= my) mx -= my;
    mx <<= 1;  // mx < my < 2 * kHidden before the shift: no overflow
  }
  if (mx >= my) mx -= my;
  if (mx == 0) return x & kSign;

  // The remainder is a multiple of y's last place, so it is exact in the
  // format, subnormal when its exponent falls below 1.
  while (mx < kHidden) {
    mx <<= 1;
    --ey;
  }
  if (ey < 1) {
    mx >>= 1 - ey;
    ey = 1;
  }
  // With the hidden bit, adding mx to (ey - 1) << kFraction carries it into
  // the exponent field; a subnormal (ey == 1, no hidden bit) is mx itself.
  return (x & kSign) | ((static_cast<Bits>(ey - 1) << kFraction) + mx);
}

}  // namespace
}  // namespace vylo

extern "C" uint32_t vylo_float_frem_exact(uint32_t a, uint32_t b) {
  return vylo::truncatedRemainder<uint32_t, 23>(a, b, vylo::FloatOps::kFloatNaN);
}

extern "C" uint64_t vylo_float_drem_exact(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh) {
  return vylo::truncatedRemainder<uint64_t, 52>(vylo::FloatOps::join(aLow, aHigh), vylo::FloatOps::join(bLow, bHigh),
                                                vylo::FloatOps::kDoubleNaN);
}
