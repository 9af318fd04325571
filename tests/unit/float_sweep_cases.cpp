// The float sweep's operands: a transcription of the generator in
// tools/float_sweep/FloatSweep.java. Every random draw happens in the same
// order as there (Java evaluates operands left to right, so each draw here
// is a statement of its own). Integer code only: the floating-point run time
// is what the sweep checks.
#include "float_sweep_cases.h"

#include "vm/float_ops.h"

#include <algorithm>

// Turns a seed and an operation index into a repeatable run of operand words, and calls an
// operation on them. SweepStream::next picks pair, single or integer by the operation's operand
// letter; these build bit patterns from draws on one shared 64-bit state, and put splits the
// patterns into 32-bit words. sweepResult hands those words to the operation's entry and folds NaN
// results into one pattern. As each draw advances the state, one draw added or dropped changes the
// cases that follow it in the stream.
extern "C" uint64_t vylo_test_call_words(const void* entry, const uint32_t words[4]);

namespace vylo {
namespace {

// SplitMix64.
struct Rng {
  // A reference, so draws advance the owner's state and the next case goes on where this one
  // stopped.
  uint64_t& state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Scales the high 32 bits of a draw to 0..n-1: a high word of 0x80000000 with n = 11 gives 5. It
  // uses up a draw even when n is 1.
  int below(int n) { return static_cast<int>(((next() >> 32) * static_cast<uint64_t>(n)) >> 32); }
  uint64_t bit() { return next() >> 63; }
};

// The 64 case is apart because shifting a 64-bit value by 64 is undefined.
uint64_t mask(int k) { return k >= 64 ? ~uint64_t{0} : (uint64_t{1} << k) - 1; }
int clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// v with its low t bits a tie (10..0) or one below or above it.
uint64_t tieTail(Rng& r, uint64_t v, int t) {
  // Drawn before the test of t, so that t = 0 uses up a draw too.
  int kind = r.below(3);
  if (t == 0) return v;
  uint64_t half = uint64_t{1} << (t - 1);
  uint64_t tail = kind == 0 ? half : kind == 1 ? half - 1 : half + 1;
  // For t = 4 the tail is 8, 7 or 9. For t = 1, half + 1 is 2, which needs the mask to become 0
  // rather than spill into the kept bits.
  return (v & ~mask(t)) | (tail & mask(t));
}

struct Format {
  int width, frac, bias, maxExp;
  uint64_t fracMask, widthMask, sign;
  uint64_t specials[16];

  // Derives the layout from the widths: (32, 23) gives 8 exponent bits, bias 127 and maxExp 254,
  // the largest exponent field of a finite number.
  Format(int w, int f) : width(w), frac(f) {
    int expBits = w - 1 - f;
    bias = (1 << (expBits - 1)) - 1;
    maxExp = (1 << expBits) - 2;
    fracMask = mask(f);
    widthMask = mask(w);
    sign = uint64_t{1} << (w - 1);
    uint64_t inf = static_cast<uint64_t>(maxExp + 1) << f;
    uint64_t one = static_cast<uint64_t>(bias) << f;
    uint64_t max = inf - 1;
    // special() picks by index, so the order of the entries is part of the sequence.
    const uint64_t s[16] = {0,          sign,          inf,   sign | inf, inf | (uint64_t{1} << (f - 1)), inf | 1,
                            sign | inf | 0x12345, max, sign | max, uint64_t{1} << f, 1, sign | 1, fracMask, one,
                            sign | one, one + (uint64_t{1} << f)};
    std::copy(s, s + 16, specials);
  }
  // Only the fraction is masked, so callers may pass a raw draw or a significand with its leading
  // one. s must be 0 or 1 and e within 0..maxExp + 1, or they run into other fields.
  uint64_t make(uint64_t s, int e, uint64_t f) const {
    return (s << (width - 1)) | (static_cast<uint64_t>(e) << frac) | (f & fracMask);
  }
  uint64_t random(Rng& r) const { return r.next() & widthMask; }
  int ordinaryExp(Rng& r) const { return bias - 30 + r.below(60); }
  uint64_t ordinary(Rng& r) const {
    uint64_t s = r.bit();
    int e = ordinaryExp(r);
    return make(s, e, r.next());
  }
  uint64_t special(Rng& r) const { return specials[r.below(16)]; }
  uint64_t shortFrac(Rng& r) const {
    int k = r.below(frac + 1);
    // Keeps k random bits at the top of the fraction; k = 0 is apart because it would shift by 64.
    return k == 0 ? 0 : (r.next() >> (64 - k)) << (frac - k);
  }
};

const Format kFloat(32, 23), kDouble(64, 52);

void pair(const Format& f, Rng& r, uint64_t& a, uint64_t& b) {
  switch (r.below(11)) {
    case 0:
      a = f.random(r);
      b = f.random(r);
      break;
    case 1:
      a = f.ordinary(r);
      b = f.ordinary(r);
      break;
    case 2: {  // a power of two and an operand whose exponent is 18 to 28 (float) or 28 to 38 (double) below
      // e ends at maxExp and starts high enough that e - d stays a normal exponent: at least 43 -
      // 28 = 15 for float.
      int e = f.frac + 20 + r.below(f.maxExp - f.frac - 19);
      int d = (f.width == 64 ? 28 : 18) + r.below(11);
      uint64_t s = r.bit();
      a = f.make(s, e, 0);
      // Opposite signs three times in four: subtracting from a power of two lands where the
      // spacing of results halves.
      uint64_t sb = r.below(4) == 0 ? s : 1 - s;
      uint64_t fb;
      if (r.below(2) == 0) {
        fb = r.next();
      } else {
        uint64_t v = r.next();
        fb = tieTail(r, v, r.below(f.frac + 1));
      }
      b = f.make(sb, e - d, fb);
      if (r.bit()) std::swap(a, b);
      break;
    }
    case 3: {  // the bits shifted out in alignment near a tie
      int e = f.frac + 10 + r.below(f.maxExp - f.frac - 9);
      int d = 1 + r.below(f.frac + 8);
      uint64_t sa = r.bit();
      a = f.make(sa, e, r.next());
      // Aligning b shifts out d bits, so a tail of d bits is the tie itself; d - 1 and d + 1 test
      // its neighbours.
      int t = clamp(d - 1 + r.below(3), 0, f.frac);
      uint64_t sb = r.bit();
      uint64_t v = r.next();
      b = f.make(sb, e - d, tieTail(r, v, t));
      if (r.bit()) std::swap(a, b);
      break;
    }
    case 4: {  // cancellation
      a = r.bit() ? f.random(r) : f.ordinary(r);
      uint64_t v = r.next() & f.fracMask;
      // The larger the shift, the more leading fraction bits a and b share and the more of them a
      // subtraction cancels.
      b = a ^ (v >> r.below(f.frac));
      if (r.bit()) b ^= f.sign;
      if (r.below(4) == 0) b += uint64_t{1} << f.frac;
      break;
    }
    case 5: {  // short significands
      uint64_t s = r.bit();
      int e = f.ordinaryExp(r);
      a = f.make(s, e, f.shortFrac(r));
      s = r.bit();
      e = f.ordinaryExp(r);
      b = f.make(s, e, f.shortFrac(r));
      break;
    }
    case 6: {  // a / b close to a tie: a = b * q for an odd q one bit too long, cut
      // k stops at 9 so that p fits: for double, a 10-bit mb times a 54-bit q is below 2^64.
      int k = r.below(10);
      uint64_t mb = (uint64_t{1} << k) | (k == 0 ? 0 : r.next() >> (64 - k));
      uint64_t q = (uint64_t{1} << (f.frac + 1)) | (r.next() & mask(f.frac + 1)) | 1;
      uint64_t p = mb * q;
      int n = 64 - __builtin_clzll(p);
      // Cuts p to frac + 1 bits. For float with k = 2, p has 27 or 28 bits and loses 3 or 4; make
      // then drops the leading one.
      p = p >> (n - (f.frac + 1));
      p += static_cast<uint64_t>(r.below(3)) - 1;
      uint64_t s = r.bit();
      int e = f.ordinaryExp(r);
      a = f.make(s, e, p);
      s = r.bit();
      e = f.ordinaryExp(r);
      b = f.make(s, e, mb << (f.frac - k));
      break;
    }
    case 7: {  // tiny operands and results
      int m = r.below(3);
      int ea, eb;
      if (m == 0) {
        ea = r.below(3);
        eb = r.below(3);
      } else if (m == 1) {  // products near underflow
        ea = 1 + r.below(f.bias);
        // Puts the product's exponent, ea + eb - bias, between 5 and -27 for float before
        // clamping; below 1 the result is subnormal or zero.
        eb = clamp(f.bias - ea + 5 - r.below(f.frac + 10), 0, f.maxExp);
      } else {  // quotients near underflow
        ea = r.below(f.bias);
        // The same range for the quotient's exponent, ea - eb + bias.
        eb = clamp(ea + f.bias - 5 + r.below(f.frac + 10), 0, f.maxExp);
      }
      uint64_t s = r.bit();
      a = f.make(s, ea, r.next());
      s = r.bit();
      b = f.make(s, eb, r.next());
      break;
    }
    case 8:
      a = f.special(r);
      b = r.bit() ? f.special(r) : f.random(r);
      if (r.bit()) std::swap(a, b);
      break;
    case 9: {  // huge operands and results
      uint64_t s = r.bit();
      int e = f.maxExp - r.below(f.frac);
      a = f.make(s, e, r.next());
      s = r.bit();
      // The second choice ends at 2 * bias - 1, one below maxExp, so both operands stay finite.
      e = r.bit() ? f.maxExp - r.below(f.frac) : f.bias + r.below(f.bias);
      b = f.make(s, e, r.next());
      break;
    }
    default: {  // equal, opposite or neighbouring
      a = r.bit() ? f.random(r) : f.ordinary(r);
      int m = r.below(4);
      // Adding all ones subtracts 1 from the bit pattern, which gives the neighbour on the other
      // side.
      b = m == 0 ? a : m == 1 ? a ^ f.sign : a + (r.bit() ? 1 : ~uint64_t{0});
      break;
    }
  }
  // The additions to b above can carry or borrow past bit 31 of a float.
  a &= f.widthMask;
  b &= f.widthMask;
}

uint64_t single(const Format& f, Rng& r) {
  uint64_t v;
  switch (r.below(8)) {
    case 0: v = f.random(r); break;
    case 1: {  // the integer range, sometimes whole numbers
      uint64_t s = r.bit();
      // Exponents from -2 to 65, so from fractions below one to values beyond the range of a long.
      int e = f.bias - 2 + r.below(68);
      uint64_t fr;
      if (r.bit()) {
        fr = r.next();
      } else {
        fr = r.next();
        fr &= ~mask(r.below(f.frac + 1));
      }
      v = f.make(s, e, fr);
      break;
    }
    case 2: {  // next to 2^31 and 2^63
      int e = f.bias + (r.bit() ? 31 : 63);
      // With the lower exponent, a nearly full fraction lies just below 2^31 or 2^63; with the
      // higher one, a nearly empty fraction lies just at or above it.
      e -= r.below(2);
      uint64_t fr = r.bit() ? (r.next() & 7) : f.fracMask - (r.next() & 7);
      v = f.make(r.bit(), e, fr);
      break;
    }
    case 3: {  // narrowing ties
      uint64_t s = r.bit();
      int e = f.bias - 126 + r.below(254);
      uint64_t fr = r.next();
      // Narrowing a double drops 52 - 23 = 29 bits, so t is 28, 29 or 30. For a float operand it
      // clamps to 0 or 1.
      int t = clamp(f.frac - 23 + r.below(3) - 1, 0, f.frac);
      v = f.make(s, e, tieTail(r, fr, t));
      break;
    }
    case 4: {  // narrowing to subnormals and zero
      uint64_t s = r.bit();
      // Goes down to 2^-153, past the smallest float subnormal, 2^-149. For a float operand the
      // exponent would turn negative, hence the floor of 0.
      int e = std::max(0, f.bias - 126 - r.below(28));
      uint64_t fr = r.next();
      int t = r.below(f.frac + 1);
      v = f.make(s, e, tieTail(r, fr, t));
      break;
    }
    case 5: {  // narrowing overflow
      int e = std::min(f.maxExp, f.bias + 127 - r.below(2));
      uint64_t fr;
      if (r.bit()) {
        uint64_t x = r.next();
        fr = f.fracMask - (x & mask(r.below(f.frac)));
      } else {
        // For a double with t = 29 and the top exponent, the tie is the midpoint between the
        // largest float and 2^128, where rounding turns to infinity.
        fr = tieTail(r, f.fracMask, r.below(f.frac + 1));
      }
      v = f.make(r.bit(), e, fr);
      break;
    }
    case 6: v = f.special(r); break;
    default: {
      uint64_t s = r.bit();
      v = f.make(s, 0, r.next());
      break;
    }
  }
  return v & f.widthMask;
}

// Held sign-extended to 64 bits; integer() masks them to the width. Its draws, below(8) and
// below(11), must match the lengths of these two tables.
const uint64_t kIntSpecials[] = {0, 1, ~uint64_t{0}, 0xFFFFFFFF80000000ull, 0x7FFFFFFF, 1 << 24, (1 << 24) + 1,
                                 static_cast<uint64_t>(-(int64_t{1} << 24) - 1)};
// The last two are 2^63 - 512 and 2^63 - 513. Doubles just below 2^63 are 1024 apart, so the first
// is a tie and the second rounds down.
const uint64_t kLongSpecials[] = {0,
                                  1,
                                  ~uint64_t{0},
                                  uint64_t{1} << 63,
                                  ~(uint64_t{1} << 63),
                                  uint64_t{1} << 53,
                                  (uint64_t{1} << 53) + 1,
                                  static_cast<uint64_t>(-(int64_t{1} << 53) - 1),
                                  (uint64_t{1} << 24) + 1,
                                  ~(uint64_t{1} << 63) - 511,
                                  ~(uint64_t{1} << 63) - 512};

// An int (width 32) or a long (width 64).
uint64_t integer(int width, Rng& r) {
  uint64_t v;
  switch (r.below(4)) {
    case 0: v = r.next(); break;
    case 1:
      if (width == 32) {
        int64_t x = static_cast<int32_t>(static_cast<uint32_t>(r.next() >> 32));
        // The shift keeps the sign, so this gives positive and negative values of many magnitudes.
        v = static_cast<uint64_t>(x >> r.below(32));
      } else {
        int64_t x = static_cast<int64_t>(r.next());
        v = static_cast<uint64_t>(x >> r.below(64));
      }
      break;
    case 2: {  // ties of the conversions to float and double
      // n is the bit length, at most width - 1, so v is positive until the negation below.
      int n = 1 + r.below(width - 1);
      v = (uint64_t{1} << (n - 1)) | (r.next() & mask(n - 1));
      int precision = width == 32 || r.bit() ? 24 : 53;
      // For n = 30 and precision 24, six bits are rounded off and t is 5, 6 or 7. The cap of n - 1
      // keeps the leading one.
      int t = clamp(n - precision + r.below(3) - 1, 0, n - 1);
      v = tieTail(r, v, t);
      if (r.bit()) v = 0 - v;
      break;
    }
    default:
      v = width == 32 ? kIntSpecials[r.below(8)] : kLongSpecials[r.below(11)];
      break;
  }
  return v & mask(width);
}

// Appends the low word first; a 64-bit value takes two words.
void put(SweepCase& c, uint64_t v, int words) {
  c.words[c.wordCount++] = static_cast<uint32_t>(v);
  if (words == 2) c.words[c.wordCount++] = static_cast<uint32_t>(v >> 32);
}

// Operand letters: a capital takes a pair of that type, a small letter one value. The result
// letter tells sweepResult how to read the returned bits.
#define SWEEP_OP(name, operands, result) {#name, reinterpret_cast<const void*>(&name), operands, result}
const SweepOperation kOperations[] = {
    SWEEP_OP(vylo_float_fadd, 'F', 'F'),  SWEEP_OP(vylo_float_fsub, 'F', 'F'),  SWEEP_OP(vylo_float_fmul, 'F', 'F'),
    SWEEP_OP(vylo_float_fdiv, 'F', 'F'),  SWEEP_OP(vylo_float_frem, 'F', 'F'),  SWEEP_OP(vylo_float_fcmpl, 'F', 'I'),
    SWEEP_OP(vylo_float_fcmpg, 'F', 'I'), SWEEP_OP(vylo_float_dadd, 'D', 'D'),  SWEEP_OP(vylo_float_dsub, 'D', 'D'),
    SWEEP_OP(vylo_float_dmul, 'D', 'D'),  SWEEP_OP(vylo_float_ddiv, 'D', 'D'),  SWEEP_OP(vylo_float_drem, 'D', 'D'),
    SWEEP_OP(vylo_float_dcmpl, 'D', 'I'), SWEEP_OP(vylo_float_dcmpg, 'D', 'I'), SWEEP_OP(vylo_float_fneg, 'f', 'F'),
    SWEEP_OP(vylo_float_f2i, 'f', 'I'),   SWEEP_OP(vylo_float_f2l, 'f', 'J'),   SWEEP_OP(vylo_float_f2d, 'f', 'D'),
    SWEEP_OP(vylo_float_dneg, 'd', 'D'),  SWEEP_OP(vylo_float_d2i, 'd', 'I'),   SWEEP_OP(vylo_float_d2l, 'd', 'J'),
    SWEEP_OP(vylo_float_d2f, 'd', 'F'),   SWEEP_OP(vylo_float_i2f, 'i', 'F'),   SWEEP_OP(vylo_float_i2d, 'i', 'D'),
    SWEEP_OP(vylo_float_l2f, 'j', 'F'),   SWEEP_OP(vylo_float_l2d, 'j', 'D'),
};
#undef SWEEP_OP

}  // namespace

const SweepOperation* sweepOperations(int* count) {
  *count = static_cast<int>(sizeof kOperations / sizeof kOperations[0]);
  return kOperations;
}

// The index is raised by one so that operation 0 does not start from the bare seed.
SweepStream::SweepStream(uint64_t seed, int operationIndex)
    : state_(seed ^ (static_cast<uint64_t>(operationIndex + 1) * 0x9E3779B97F4A7C15ull)) {}

SweepCase SweepStream::next(const SweepOperation& operation) {
  Rng r{state_};
  SweepCase c{{0, 0, 0, 0}, 0};
  uint64_t a, b;
  switch (operation.operands) {
    case 'F':
      pair(kFloat, r, a, b);
      put(c, a, 1);
      put(c, b, 1);
      break;
    case 'D':
      pair(kDouble, r, a, b);
      put(c, a, 2);
      put(c, b, 2);
      break;
    case 'f': put(c, single(kFloat, r), 1); break;
    case 'd': put(c, single(kDouble, r), 2); break;
    case 'i': put(c, integer(32, r), 1); break;
    default: put(c, integer(64, r), 2); break;
  }
  return c;
}

uint64_t sweepResult(const SweepOperation& operation, const SweepCase& c) {
  uint64_t v = vylo_test_call_words(operation.entry, c.words);
  switch (operation.result) {
    case 'F':
    case 'I':
      v = static_cast<uint32_t>(v);
      // Above infinity once the sign is cleared means NaN: 0xFFC00000 becomes 0x7FC00000, which
      // exceeds 0x7F800000. Sign and payload are dropped, so NaNs compare equal; an 'I' result
      // with such bits is left alone.
      if (operation.result == 'F' && (v & 0x7FFFFFFFu) > 0x7F800000u) v = FloatOps::kFloatNaN;
      return v;
    case 'D': return (v & ~(uint64_t{1} << 63)) > 0x7FF0000000000000ull ? FloatOps::kDoubleNaN : v;
    default: return v;
  }
}

}  // namespace vylo
