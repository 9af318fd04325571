// Montgomery exponentiation: a sliding window for long exponents, the plain
// binary method for short ones such as 3 and 65537.
#include "native/security/mod_exp.h"

#include "native/security/big_num.h"
#include "native/security/montgomery.h"

namespace vylo::security {
namespace {

constexpr int32_t kLongestOperand = 0x0fffffff;
constexpr int32_t kBinaryMethodBits = 17;
constexpr int kMaxWindow = 5;

int windowFor(int32_t bits) { return bits < 128 ? 3 : bits < 256 ? 4 : kMaxWindow; }

// r = base^e mod N for an exponent of more than 17 bits; base < N.
bool slidingWindow(BigNum* r, const BigNum* base, const BigNum* e, const MontgomeryContext* mont,
                   BigNumContext* ctx) {
  int32_t bits = bnBitLength(e);
  int w = windowFor(bits);
  int entries = 1 << (w - 1);
  // table[i] = base^(2i + 1) * R mod N.
  BigNum table[1 << (kMaxWindow - 1)];
  BigNum* square = ctx->take();
  if (square == nullptr) return false;
  bool ok = montgomeryMultiply(&table[0], base, &mont->rr, mont, ctx) &&
            montgomeryMultiply(square, &table[0], &table[0], mont, ctx);
  for (int i = 1; ok && i < entries; i++) ok = montgomeryMultiply(&table[i], &table[i - 1], square, mont, ctx);
  // r = R mod N, the form of 1.
  ok = ok && bnCopy(square, &mont->rr) && montgomeryReduce(r, square, mont);
  ctx->give(1);
  bool first = true;
  for (int32_t i = bits - 1; ok && i >= 0;) {
    if (!bnTestBit(e, i)) {
      ok = montgomeryMultiply(r, r, r, mont, ctx);
      i--;
      continue;
    }
    // The longest window of at most w bits from bit i that ends in a 1 bit.
    int value = 1, length = 1;
    for (int k = 1; k < w && i - k >= 0; k++) {
      if (bnTestBit(e, i - k)) {
        value = (value << (k + 1 - length)) | 1;
        length = k + 1;
      }
    }
    if (!first) {
      for (int k = 0; ok && k < length; k++) ok = montgomeryMultiply(r, r, r, mont, ctx);
    }
    ok = ok && montgomeryMultiply(r, r, &table[value >> 1], mont, ctx);
    first = false;
    i -= length;
  }
  if (!ok) return false;
  BigNum* t = ctx->take();
  if (t == nullptr) return false;
  ok = bnCopy(t, r) && montgomeryReduce(r, t, mont);
  ctx->give(1);
  return ok;
}

// r = base^e mod N for an exponent of 1 to 17 bits; base < N.
bool binaryMethod(BigNum* r, const BigNum* base, const BigNum* e, const MontgomeryContext* mont,
                  BigNumContext* ctx) {
  int32_t bits = bnBitLength(e);
  if (bits == 1) return bnCopy(r, base);
  BigNum* baseForm = ctx->take();
  if (baseForm == nullptr) return false;
  bool ok = montgomeryMultiply(baseForm, base, &mont->rr, mont, ctx) && bnCopy(r, baseForm);
  bool converted = false;
  for (int32_t i = bits - 2; ok && i >= 0; i--) {
    ok = montgomeryMultiply(r, r, r, mont, ctx);
    if (ok && bnTestBit(e, i)) {
      // The last multiplication by the plain base also leaves the form.
      converted = i == 0;
      ok = montgomeryMultiply(r, r, converted ? base : baseForm, mont, ctx);
    }
  }
  ctx->give(1);
  if (!ok) return false;
  if (converted) return true;
  BigNum* t = ctx->take();
  if (t == nullptr) return false;
  ok = bnCopy(t, r) && montgomeryReduce(r, t, mont);
  ctx->give(1);
  return ok;
}

}  // namespace

int32_t modExp(const uint8_t* base, int32_t baseLength, const uint8_t* exponent, int32_t exponentLength,
               const uint8_t* modulus, int32_t modulusLength, uint8_t* result, int32_t resultLength) {
  int32_t n = baseLength;
  if (exponentLength > n) n = exponentLength;
  if (modulusLength > n) n = modulusLength;
  if (resultLength > n) n = resultLength;
  if (n > kLongestOperand) return kModExpTooLong;

  BigNum b, e, m, r;
  BigNumContext ctx;
  if (!bnFromBytes(&b, base, baseLength) || !bnFromBytes(&e, exponent, exponentLength) ||
      !bnFromBytes(&m, modulus, modulusLength) || !r.init(n) || !ctx.init(n)) {
    return kModExpFailed;
  }
  if (m.isZero() || (m.d[0] & 1) == 0) return kModExpFailed;
  bool ok;
  if (e.isZero()) {
    ok = bnSetWord(&r, 1) && bnDivide(nullptr, &r, &r, &m, &ctx);  // 1 mod N: 0 when N is 1
  } else {
    MontgomeryContext mont;
    ok = montgomerySetup(&mont, &m, &ctx);
    if (ok && bnCompareMagnitude(&b, &m) >= 0) ok = bnDivide(nullptr, &b, &b, &m, &ctx);
    if (ok) {
      ok = bnBitLength(&e) > kBinaryMethodBits ? slidingWindow(&r, &b, &e, &mont, &ctx)
                                               : binaryMethod(&r, &b, &e, &mont, &ctx);
    }
  }
  if (!ok) return kModExpFailed;
  int32_t length = bnByteLength(&r);
  bnToBytes(&r, result);
  return length;
}

}  // namespace vylo::security
