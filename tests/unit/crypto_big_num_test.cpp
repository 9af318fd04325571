// The big-number division and Montgomery set-up under RSA's exponentiation,
// on operands built from the words that make long division correct its
// estimates (all ones, top bit alone, 1, 0): a = q * d + r with r < d, and
// nInv * N = -1 modulo 2^32.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "native/security/big_num.h"
#include "native/security/montgomery.h"

namespace vylo::security {
namespace {

class Operands {
 public:
  explicit Operands(uint32_t seed) : random_(seed) {}
  std::vector<uint8_t> bytes(int words) {
    static const uint32_t kSpecial[] = {0, 1, 0xffffffffu, 0x80000000u, 0x7fffffffu, 0xfffffffeu, 0x80000001u};
    std::vector<uint8_t> out;
    for (int i = 0; i < words; i++) {
      uint32_t w = random_() % 2 ? kSpecial[random_() % 7] : static_cast<uint32_t>(random_());
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(w >> shift));
    }
    return out;
  }
  uint32_t next() { return static_cast<uint32_t>(random_()); }

 private:
  std::mt19937 random_;
};

TEST(CryptoBigNum, DivisionIdentity) {
  Operands operands(1998);
  BigNumContext ctx;
  ASSERT_TRUE(ctx.init(128));
  for (int t = 0; t < 5000; t++) {
    int aWords = 1 + static_cast<int>(operands.next() % 12);
    int dWords = 1 + static_cast<int>(operands.next() % aWords);
    std::vector<uint8_t> a = operands.bytes(aWords), d = operands.bytes(dWords);
    BigNum bigA, bigD, q, r, product, sum;
    ASSERT_TRUE(bnFromBytes(&bigA, a.data(), static_cast<int32_t>(a.size())));
    ASSERT_TRUE(bnFromBytes(&bigD, d.data(), static_cast<int32_t>(d.size())));
    if (bigD.isZero()) {
      EXPECT_FALSE(bnDivide(&q, &r, &bigA, &bigD, &ctx));
      continue;
    }
    ASSERT_TRUE(bnDivide(&q, &r, &bigA, &bigD, &ctx));
    ASSERT_TRUE(bnMul(&product, &q, &bigD, &ctx));
    ASSERT_TRUE(bnAdd(&sum, &product, &r));
    ASSERT_EQ(bnCompareMagnitude(&sum, &bigA), 0) << "case " << t;
    ASSERT_LT(bnCompareMagnitude(&r, &bigD), 0) << "case " << t;
  }
}

TEST(CryptoBigNum, MontgomeryInverseOfTheLowWord) {
  Operands operands(2001);
  BigNumContext ctx;
  ASSERT_TRUE(ctx.init(32));
  for (int t = 0; t < 500; t++) {
    std::vector<uint8_t> n = operands.bytes(1 + static_cast<int>(operands.next() % 4));
    n.back() |= 1;
    BigNum modulus;
    ASSERT_TRUE(bnFromBytes(&modulus, n.data(), static_cast<int32_t>(n.size())));
    MontgomeryContext mont;
    ASSERT_TRUE(montgomerySetup(&mont, &modulus, &ctx));
    EXPECT_EQ(mont.nInv * modulus.d[0], 0xffffffffu) << "low word " << modulus.d[0];
  }
  BigNum even;
  const uint8_t two[] = {2};
  ASSERT_TRUE(bnFromBytes(&even, two, 1));
  MontgomeryContext mont;
  EXPECT_FALSE(montgomerySetup(&mont, &even, &ctx));
}

}  // namespace
}  // namespace vylo::security
