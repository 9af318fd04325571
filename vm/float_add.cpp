// Java's float and double addition (and subtraction, which float_ops.S turns
// into the addition of the negated second operand): IEEE 754 round to nearest
// even on the integer significands, with subnormals, signed zeros and
// infinities. Inputs of every kind are checked against the host JVM by
// tests/unit/float_sweep_test.cpp.
#include "vm/float_ops.h"

#include <utility>

namespace vylo {
namespace {

// Bits is the format's unsigned pattern type, kFraction its fraction width.
// While adding, a significand sits kExtra bits above the bottom of Bits with
// its leading one at the second-highest bit, leaving the top bit for the
// carry; the kExtra bits hold what alignment shifts out below the last place
// (the lowest of them sticky: set when anything non-zero went further).
template <typename Bits, int kFraction>
struct Format {
  static constexpr int kWidth = sizeof(Bits) * 8;
  static constexpr Bits kSign = Bits(1) << (kWidth - 1);
  static constexpr Bits kHidden = Bits(1) << kFraction;
  static constexpr Bits kInfinity = ~kSign & ~(kHidden - 1);
  static constexpr int kMaxExponent = static_cast<int>(kInfinity >> kFraction);  // all ones
  static constexpr int kExtra = kWidth - 2 - kFraction;
  static_assert(kExtra >= 3, "guard, round and sticky bits below the last place");

  // The significand of a finite magnitude, with the hidden bit of a normal
  // number; e becomes its exponent field, or 1 for a subnormal.
  static Bits significand(Bits magnitude, int& e) {
    e = static_cast<int>(magnitude >> kFraction);
    Bits m = magnitude & (kHidden - 1);
    if (e == 0) {
      e = 1;
      return m;
    }
    return m | kHidden;
  }

  static int leadingZeros(Bits m) { return kWidth == 32 ? __builtin_clz(m) : __builtin_clzll(m); }

  // m >> shift, with a shifted-out one kept in the lowest bit.
  static Bits shiftRightSticky(Bits m, int shift) {
    if (shift == 0) return m;
    if (shift >= kWidth) return m != 0;
    return (m >> shift) | ((m << (kWidth - shift)) != 0);
  }

  // The finite or infinite value m * 2^(e - bias - kFraction - kExtra),
  // rounded to nearest even. m is below 2^(kWidth - 1) and has its leading one
  // at bit kWidth - 2 unless e is 1 (a subnormal); e is at least 1.
  static Bits round(Bits sign, int e, Bits m) {
    if (e >= kMaxExponent) return sign | kInfinity;
    constexpr Bits kLast = Bits(1) << kExtra;
    constexpr Bits kHalf = kLast >> 1;
    Bits below = m & (kLast - 1);
    m >>= kExtra;
    if (below > kHalf || (below == kHalf && (m & 1))) ++m;
    // With the hidden bit, adding m to (e - 1) << kFraction carries it into
    // the exponent field, as does a rounding carry out of the significand (up
    // to the infinity); a subnormal (e == 1, no hidden bit) is m itself.
    return sign | ((static_cast<Bits>(e - 1) << kFraction) + m);
  }

  static Bits add(Bits a, Bits b, Bits nan) {
    Bits ax = a & ~kSign, bx = b & ~kSign;
    if (ax > kInfinity) return a;  // a NaN operand comes back as it is
    if (bx > kInfinity) return b;
    if (ax < bx) {  // from here |a| >= |b|
      std::swap(a, b);
      std::swap(ax, bx);
    }
    bool subtract = ((a ^ b) & kSign) != 0;
    if (ax == kInfinity) return subtract && bx == kInfinity ? nan : a;
    if (bx == 0) return ax == 0 ? (a & b) : a;  // -0 only from -0 + -0

    int ea, eb;
    Bits ma = significand(ax, ea) << kExtra;
    Bits mb = shiftRightSticky(significand(bx, eb) << kExtra, ea - eb);

    int e = ea;
    Bits m;
    if (!subtract) {
      m = ma + mb;
      if (m >> (kWidth - 1)) {  // carry: one place up
        m = (m >> 1) | (m & 1);
        ++e;
      }
    } else {
      m = ma - mb;
      if (m == 0) return 0;  // an exact zero difference is +0
      // Up to the leading one's place, but not below exponent 1. Only
      // operands at most one place apart cancel more than one bit, and their
      // difference is exact.
      int shift = leadingZeros(m) - 1;
      if (shift > e - 1) shift = e - 1;
      m <<= shift;
      e -= shift;
    }
    return round(a & kSign, e, m);
  }
};

using Float = Format<uint32_t, 23>;
using Double = Format<uint64_t, 52>;

}  // namespace
}  // namespace vylo

extern "C" uint32_t vylo_float_fadd_nearest(uint32_t a, uint32_t b) {
  return vylo::Float::add(a, b, vylo::FloatOps::kFloatNaN);
}

extern "C" uint64_t vylo_float_dadd_nearest(uint32_t aLow, uint32_t aHigh, uint32_t bLow, uint32_t bHigh) {
  return vylo::Double::add(vylo::FloatOps::join(aLow, aHigh), vylo::FloatOps::join(bLow, bHigh),
                           vylo::FloatOps::kDoubleNaN);
}
