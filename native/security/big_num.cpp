#include "native/security/big_num.h"

#include <cstdlib>
#include <cstring>

namespace vylo::security {

// ---------------------------------------------------------------- storage

namespace {

void clearWords(uint32_t* d, int32_t n) {
  volatile uint32_t* p = d;  // not optimised away: the words may be a key's
  for (int32_t i = 0; i < n; i++) p[i] = 0;
}

}  // namespace

bool BigNum::init(int32_t bytes) {
  sizeBytes = bytes;
  int64_t words = (static_cast<int64_t>(bytes) * 8 + 31) / 32 * 2;
  return reserve(words < 1 ? 1 : static_cast<int32_t>(words));
}

bool BigNum::reserve(int32_t words) {
  if (words + 1 <= allocated) return true;
  int32_t count = words + 1;
  auto* fresh = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(count), sizeof(uint32_t)));
  if (fresh == nullptr) return false;
  if (d != nullptr) {
    std::memcpy(fresh, d, static_cast<size_t>(top) * sizeof(uint32_t));
    clearWords(d, allocated);
    std::free(d);
  }
  d = fresh;
  allocated = count;
  return true;
}

void BigNum::release() {
  if (d != nullptr) {
    clearWords(d, allocated);
    std::free(d);
  }
  d = nullptr;
  top = allocated = 0;
  negative = false;
}

void BigNum::fix() {
  while (top > 0 && d[top - 1] == 0) top--;
  if (top == 0) negative = false;
}

bool BigNumContext::init(int32_t bytes) {
  for (BigNum& t : temps_) {
    if (!t.init(bytes)) return false;
  }
  return true;
}

BigNum* BigNumContext::take() {
  if (depth_ == kTemporaries) return nullptr;
  BigNum* t = &temps_[depth_++];
  t->top = 0;
  t->negative = false;
  return t;
}

// ---------------------------------------------------------------- word vectors

uint32_t wordsMulAdd(uint32_t* r, const uint32_t* a, int32_t n, uint32_t w) {
  uint64_t carry = 0;
  auto step = [&](int32_t i) {
    carry += static_cast<uint64_t>(a[i]) * w + r[i];
    r[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  };
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    step(i);
    step(i + 1);
    step(i + 2);
    step(i + 3);
  }
  for (; i < n; i++) step(i);
  return static_cast<uint32_t>(carry);
}

uint32_t wordsMul(uint32_t* r, const uint32_t* a, int32_t n, uint32_t w) {
  uint64_t carry = 0;
  auto step = [&](int32_t i) {
    carry += static_cast<uint64_t>(a[i]) * w;
    r[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  };
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    step(i);
    step(i + 1);
    step(i + 2);
    step(i + 3);
  }
  for (; i < n; i++) step(i);
  return static_cast<uint32_t>(carry);
}

void wordsSqr(uint32_t* r, const uint32_t* a, int32_t n) {
  auto step = [&](int32_t i) {
    uint64_t s = static_cast<uint64_t>(a[i]) * a[i];
    r[2 * i] = static_cast<uint32_t>(s);
    r[2 * i + 1] = static_cast<uint32_t>(s >> 32);
  };
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    step(i);
    step(i + 1);
    step(i + 2);
    step(i + 3);
  }
  for (; i < n; i++) step(i);
}

uint32_t wordsAdd(uint32_t* r, const uint32_t* a, const uint32_t* b, int32_t n) {
  uint64_t carry = 0;
  for (int32_t i = 0; i < n; i++) {
    carry += static_cast<uint64_t>(a[i]) + b[i];
    r[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  return static_cast<uint32_t>(carry);
}

uint32_t wordsSub(uint32_t* r, const uint32_t* a, const uint32_t* b, int32_t n) {
  uint32_t borrow = 0;
  for (int32_t i = 0; i < n; i++) {
    uint32_t x = a[i], y = b[i];
    uint32_t t = x - y - borrow;
    borrow = (x < y || (x == y && borrow)) ? 1 : 0;
    r[i] = t;
  }
  return borrow;
}

// ---------------------------------------------------------------- conversions and queries

bool bnFromBytes(BigNum* r, const uint8_t* bytes, int32_t length) {
  int32_t words = (length + 3) / 4;
  if (!r->reserve(words)) return false;
  std::memset(r->d, 0, static_cast<size_t>(words) * sizeof(uint32_t));
  for (int32_t i = 0; i < length; i++) {
    int32_t shift = length - 1 - i;  // byte position from the least significant end
    r->d[shift / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (shift % 4));
  }
  r->top = words;
  r->negative = false;
  r->fix();
  return true;
}

int32_t bnByteLength(const BigNum* a) { return (bnBitLength(a) + 7) / 8; }

void bnToBytes(const BigNum* a, uint8_t* out) {
  int32_t n = bnByteLength(a);
  for (int32_t i = 0; i < n; i++) {
    int32_t shift = n - 1 - i;
    out[i] = static_cast<uint8_t>(a->d[shift / 4] >> (8 * (shift % 4)));
  }
}

namespace {

// Bit length of each byte value.
struct BitLengths {
  uint8_t of[256];
  constexpr BitLengths() : of() {
    for (int v = 1; v < 256; v++) of[v] = static_cast<uint8_t>(of[v >> 1] + 1);
  }
};
constexpr BitLengths kBitLengths;

int32_t wordBits(uint32_t w) {
  if (w >> 24) return 24 + kBitLengths.of[w >> 24];
  if (w >> 16) return 16 + kBitLengths.of[w >> 16];
  if (w >> 8) return 8 + kBitLengths.of[w >> 8];
  return kBitLengths.of[w];
}

}  // namespace

int32_t bnBitLength(const BigNum* a) {
  if (a->top == 0) return 0;
  return (a->top - 1) * 32 + wordBits(a->d[a->top - 1]);
}

int bnCompareMagnitude(const BigNum* a, const BigNum* b) {
  if (a->top != b->top) return a->top > b->top ? 1 : -1;
  for (int32_t i = a->top - 1; i >= 0; i--) {
    if (a->d[i] != b->d[i]) return a->d[i] > b->d[i] ? 1 : -1;
  }
  return 0;
}

bool bnTestBit(const BigNum* a, int32_t bit) {
  int32_t word = bit / 32;
  if (bit < 0 || word >= a->top) return false;
  return ((a->d[word] >> (bit % 32)) & 1) != 0;
}

bool bnSetWord(BigNum* r, uint32_t w) {
  if (!r->reserve(1)) return false;
  r->d[0] = w;
  r->top = 1;
  r->negative = false;
  r->fix();
  return true;
}

bool bnCopy(BigNum* r, const BigNum* a) {
  if (r == a) return true;
  if (!r->reserve(a->top)) return false;
  if (a->top > 0) std::memcpy(r->d, a->d, static_cast<size_t>(a->top) * sizeof(uint32_t));
  r->top = a->top;
  r->negative = a->negative;
  return true;
}

// ---------------------------------------------------------------- shifts

bool bnShiftLeft(BigNum* r, const BigNum* a, int32_t bits) {
  int32_t words = bits / 32, rest = bits % 32;
  int32_t n = a->top;
  if (!r->reserve(n + words + 1)) return false;
  bool negative = a->negative;
  // From the top down, so r may be a.
  r->d[n + words] = 0;
  for (int32_t i = n - 1; i >= 0; i--) {
    uint32_t w = a->d[i];
    if (rest == 0) {
      r->d[i + words] = w;
    } else {
      r->d[i + words + 1] |= w >> (32 - rest);
      r->d[i + words] = w << rest;
    }
  }
  for (int32_t i = 0; i < words; i++) r->d[i] = 0;
  r->top = n + words + 1;
  r->negative = negative;
  r->fix();
  return true;
}

bool bnShiftRight(BigNum* r, const BigNum* a, int32_t bits) {
  int32_t words = bits / 32, rest = bits % 32;
  int32_t n = a->top - words;
  if (n <= 0) return bnSetWord(r, 0);
  if (!r->reserve(n)) return false;
  bool negative = a->negative;
  // From the bottom up, so r may be a.
  for (int32_t i = 0; i < n; i++) {
    uint32_t w = a->d[i + words];
    if (rest != 0) {
      w >>= rest;
      if (i + words + 1 < a->top) w |= a->d[i + words + 1] << (32 - rest);
    }
    r->d[i] = w;
  }
  r->top = n;
  r->negative = negative;
  r->fix();
  return true;
}

// ---------------------------------------------------------------- addition and subtraction

bool bnAddMagnitude(BigNum* r, const BigNum* a, const BigNum* b) {
  if (a->top < b->top) {
    const BigNum* t = a;
    a = b;
    b = t;
  }
  int32_t n = a->top, m = b->top;
  if (!r->reserve(n + 1)) return false;
  uint32_t carry = wordsAdd(r->d, a->d, b->d, m);
  for (int32_t i = m; i < n; i++) {
    uint32_t w = a->d[i] + carry;
    carry = (w < carry) ? 1 : 0;
    r->d[i] = w;
  }
  r->d[n] = carry;
  r->top = n + 1;
  r->negative = false;
  r->fix();
  return true;
}

bool bnSubMagnitude(BigNum* r, const BigNum* a, const BigNum* b) {
  int32_t n = a->top, m = b->top;
  if (!r->reserve(n)) return false;
  uint32_t borrow = wordsSub(r->d, a->d, b->d, m);
  for (int32_t i = m; i < n; i++) {
    uint32_t w = a->d[i];
    r->d[i] = w - borrow;
    borrow = (w < borrow) ? 1 : 0;
  }
  r->top = n;
  r->negative = false;
  r->fix();
  return true;
}

namespace {

// r = a + (negateB ? -b : b) on signed values.
bool addSigned(BigNum* r, const BigNum* a, const BigNum* b, bool negateB) {
  bool aNegative = a->negative;
  bool bNegative = b->negative != negateB && !b->isZero();
  if (aNegative == bNegative) {
    if (!bnAddMagnitude(r, a, b)) return false;
    r->negative = aNegative && !r->isZero();
    return true;
  }
  if (bnCompareMagnitude(a, b) >= 0) {
    if (!bnSubMagnitude(r, a, b)) return false;
    r->negative = aNegative && !r->isZero();
  } else {
    if (!bnSubMagnitude(r, b, a)) return false;
    r->negative = bNegative && !r->isZero();
  }
  return true;
}

}  // namespace

bool bnAdd(BigNum* r, const BigNum* a, const BigNum* b) { return addSigned(r, a, b, false); }
bool bnSub(BigNum* r, const BigNum* a, const BigNum* b) { return addSigned(r, a, b, true); }

// ---------------------------------------------------------------- multiplication

bool bnMul(BigNum* r, const BigNum* a, const BigNum* b, BigNumContext*) {
  int32_t n = a->top, m = b->top;
  if (n == 0 || m == 0) return bnSetWord(r, 0);
  if (!r->reserve(n + m)) return false;
  bool negative = a->negative != b->negative;
  r->d[n] = wordsMul(r->d, a->d, n, b->d[0]);
  for (int32_t j = 1; j < m; j++) r->d[n + j] = wordsMulAdd(r->d + j, a->d, n, b->d[j]);
  r->top = n + m;
  r->negative = negative;
  r->fix();
  return true;
}

bool bnSqr(BigNum* r, const BigNum* a, BigNumContext* ctx) {
  int32_t n = a->top;
  if (n == 0) return bnSetWord(r, 0);
  BigNum* squares = ctx->take();
  if (squares == nullptr || !r->reserve(2 * n) || !squares->reserve(2 * n)) {
    if (squares != nullptr) ctx->give(1);
    return false;
  }
  // The products a[i] * a[j] with i < j once, doubled, plus the squares.
  uint32_t* t = r->d;
  std::memset(t, 0, static_cast<size_t>(2 * n) * sizeof(uint32_t));
  for (int32_t i = 0; i + 1 < n; i++) t[i + n] = wordsMulAdd(t + 2 * i + 1, a->d + i + 1, n - i - 1, a->d[i]);
  // The row of i ends at word i + n; a later row may not have touched it yet.
  uint32_t carry = 0;
  for (int32_t i = 0; i < 2 * n; i++) {
    uint32_t w = t[i];
    t[i] = (w << 1) | carry;
    carry = w >> 31;
  }
  wordsSqr(squares->d, a->d, n);
  wordsAdd(t, t, squares->d, 2 * n);
  ctx->give(1);
  r->top = 2 * n;
  r->negative = false;
  r->fix();
  return true;
}

// ---------------------------------------------------------------- division

bool bnDivide(BigNum* quotient, BigNum* remainder, const BigNum* a, const BigNum* divisor, BigNumContext* ctx) {
  if (divisor->isZero()) return false;
  bool quotientNegative = a->negative != divisor->negative;
  bool remainderNegative = a->negative;
  if (bnCompareMagnitude(a, divisor) < 0) {
    if (remainder != nullptr && !bnCopy(remainder, a)) return false;
    if (quotient != nullptr && !bnSetWord(quotient, 0)) return false;
    return true;
  }
  BigNum* an = ctx->take();
  BigNum* dn = ctx->take();
  BigNum* q = ctx->take();
  BigNum* product = ctx->take();
  bool ok = false;
  do {
    if (product == nullptr) break;
    // Normalise so that the divisor's top word has its top bit set.
    int32_t shift = 32 - wordBits(divisor->d[divisor->top - 1]);
    if (!bnShiftLeft(dn, divisor, shift) || !bnShiftLeft(an, a, shift)) break;
    dn->negative = an->negative = false;
    int32_t n = dn->top;
    int32_t m = an->top - n;
    if (!an->reserve(an->top + 1) || !q->reserve(m + 1) || !product->reserve(n + 1)) break;
    an->d[an->top] = 0;
    uint32_t dTop = dn->d[n - 1];
    uint32_t dNext = n >= 2 ? dn->d[n - 2] : 0;
    for (int32_t j = m; j >= 0; j--) {
      uint32_t hi = an->d[j + n];
      uint32_t lo = an->d[j + n - 1];
      uint64_t num = (static_cast<uint64_t>(hi) << 32) | lo;
      uint64_t qHat, rHat;
      if (hi == dTop) {
        qHat = 0xffffffffu;
        rHat = num - qHat * dTop;
      } else {
        qHat = num / dTop;
        rHat = num % dTop;
      }
      if (n >= 2) {
        uint32_t below = an->d[j + n - 2];
        while (rHat <= 0xffffffffu && qHat * dNext > ((rHat << 32) | below)) {
          qHat--;
          rHat += dTop;
        }
      }
      product->d[n] = wordsMul(product->d, dn->d, n, static_cast<uint32_t>(qHat));
      if (wordsSub(an->d + j, an->d + j, product->d, n + 1) != 0) {
        // One too many: add the divisor back (the carry out cancels the borrow).
        qHat--;
        uint32_t carry = wordsAdd(an->d + j, an->d + j, dn->d, n);
        an->d[j + n] += carry;
      }
      q->d[j] = static_cast<uint32_t>(qHat);
    }
    q->top = m + 1;
    q->fix();
    an->top = n;
    an->fix();
    if (remainder != nullptr) {
      if (!bnShiftRight(remainder, an, shift)) break;
      remainder->negative = remainderNegative && !remainder->isZero();
    }
    if (quotient != nullptr) {
      if (!bnCopy(quotient, q)) break;
      quotient->negative = quotientNegative && !quotient->isZero();
    }
    ok = true;
  } while (false);
  ctx->give((an != nullptr) + (dn != nullptr) + (q != nullptr) + (product != nullptr));
  return ok;
}

bool bnModInverse(BigNum* r, const BigNum* a, const BigNum* n, BigNumContext* ctx) {
  BigNum* r0 = ctx->take();
  BigNum* r1 = ctx->take();
  BigNum* t0 = ctx->take();
  BigNum* t1 = ctx->take();
  BigNum* q = ctx->take();
  BigNum* x = ctx->take();
  bool ok = false;
  do {
    if (x == nullptr) break;
    // Invariant: t0 * a = r0 and t1 * a = r1 modulo n.
    if (!bnCopy(r0, n) || !bnDivide(nullptr, r1, a, n, ctx)) break;
    r0->negative = false;
    if (r1->negative && !bnAdd(r1, r1, r0)) break;
    if (!bnSetWord(t0, 0) || !bnSetWord(t1, 1)) break;
    bool failed = false;
    while (!r1->isZero()) {
      if (!bnDivide(q, x, r0, r1, ctx) || !bnCopy(r0, r1) || !bnCopy(r1, x)) {
        failed = true;
        break;
      }
      if (!bnMul(x, q, t1, ctx) || !bnSub(x, t0, x) || !bnCopy(t0, t1) || !bnCopy(t1, x)) {
        failed = true;
        break;
      }
    }
    if (failed) break;
    if (r0->top != 1 || r0->d[0] != 1) break;  // not coprime
    if (t0->negative && !bnAdd(t0, t0, n)) break;
    if (!bnCopy(r, t0)) break;
    ok = true;
  } while (false);
  ctx->give((r0 != nullptr) + (r1 != nullptr) + (t0 != nullptr) + (t1 != nullptr) + (q != nullptr) +
            (x != nullptr));
  return ok;
}

}  // namespace vylo::security
