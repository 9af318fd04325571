#include "native/security/montgomery.h"

#include <cstring>

namespace vylo::security {

bool montgomerySetup(MontgomeryContext* mont, const BigNum* modulus, BigNumContext* ctx) {
  if (modulus->isZero() || (modulus->d[0] & 1) == 0) return false;
  if (!bnCopy(&mont->n, modulus)) return false;
  mont->n.negative = false;
  mont->ri = modulus->top * 32;
  // nInv: with R = 2^32 and N0 the low word, Ri = R^-1 mod N0 and
  // nInv = (R * Ri - 1) / N0, so that nInv * N0 = -1 mod R.
  uint32_t n0 = modulus->d[0];
  if (n0 == 1) {
    mont->nInv = 0xffffffffu;
  } else {
    // Two-word numbers of their own: the inverse takes most of the temporaries.
    BigNum r, n0Num, ri;
    bool ok = bnSetWord(&r, 1) && bnShiftLeft(&r, &r, 32) && bnSetWord(&n0Num, n0) &&
              bnModInverse(&ri, &r, &n0Num, ctx) && bnShiftLeft(&ri, &ri, 32) && bnSetWord(&r, 1) &&
              bnSub(&ri, &ri, &r) && bnDivide(&ri, nullptr, &ri, &n0Num, ctx);
    if (ok) mont->nInv = ri.isZero() ? 0 : ri.d[0];
    if (!ok) return false;
  }
  // RR = 2^(2 ri) mod N.
  BigNum* power = ctx->take();
  if (power == nullptr) return false;
  bool ok = bnSetWord(power, 1) && bnShiftLeft(power, power, 2 * mont->ri) &&
            bnDivide(nullptr, &mont->rr, power, &mont->n, ctx);
  ctx->give(1);
  return ok;
}

bool montgomeryReduce(BigNum* r, BigNum* t, const MontgomeryContext* mont) {
  int32_t k = mont->n.top;
  if (!t->reserve(2 * k + 1)) return false;
  for (int32_t i = t->top; i <= 2 * k; i++) t->d[i] = 0;
  const uint32_t* n = mont->n.d;
  uint32_t* w = t->d;
  for (int32_t j = 0; j < k; j++) {
    uint32_t m = w[j] * mont->nInv;
    uint32_t carry = wordsMulAdd(w + j, n, k, m);
    for (int32_t i = j + k; carry != 0 && i <= 2 * k; i++) {
      w[i] += carry;
      carry = w[i] < carry ? 1 : 0;
    }
  }
  // t / R, below 2N: at most one subtraction.
  if (!r->reserve(k + 1)) return false;
  std::memmove(r->d, w + k, static_cast<size_t>(k + 1) * sizeof(uint32_t));
  r->top = k + 1;
  r->negative = false;
  r->fix();
  if (bnCompareMagnitude(r, &mont->n) >= 0) return bnSubMagnitude(r, r, &mont->n);
  return true;
}

bool montgomeryMultiply(BigNum* r, const BigNum* a, const BigNum* b, const MontgomeryContext* mont,
                        BigNumContext* ctx) {
  BigNum* t = ctx->take();
  if (t == nullptr) return false;
  bool ok = (a == b ? bnSqr(t, a, ctx) : bnMul(t, a, b, ctx)) && montgomeryReduce(r, t, mont);
  ctx->give(1);
  return ok;
}

}  // namespace vylo::security
