// Montgomery arithmetic modulo an odd N: numbers are kept as x * R mod N
// with R = 2^ri, so a product needs no division, only a reduction.
#pragma once

#include "native/security/big_num.h"

namespace vylo::security {

struct MontgomeryContext {
  int32_t ri = 0;     // bit length of N rounded up to whole words
  BigNum rr;          // R^2 mod N, for converting into the form
  BigNum n;           // the modulus
  uint32_t nInv = 0;  // -N^-1 mod 2^32
};

// Fails on an even or zero modulus and when memory runs out.
bool montgomerySetup(MontgomeryContext* mont, const BigNum* modulus, BigNumContext* ctx);
// r = t * R^-1 mod N for t < N * R; t is used as scratch.
bool montgomeryReduce(BigNum* r, BigNum* t, const MontgomeryContext* mont);
// r = a * b * R^-1 mod N (a square when a is b); r may be a or b.
bool montgomeryMultiply(BigNum* r, const BigNum* a, const BigNum* b, const MontgomeryContext* mont,
                        BigNumContext* ctx);

}  // namespace vylo::security
