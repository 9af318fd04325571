// The NaN patterns of the floating-point run time, which the host JVM cannot
// tell (Java leaves them open): addition and remainder make the canonical
// NaN, a quiet NaN operand comes back as it is, negation flips the sign bit
// of anything, and a NaN widens to the quiet NaN with its sign. (An invalid
// product or quotient, such as 0 * -inf, is the quiet NaN with the sign of
// the product: Java allows any NaN there.)
#include "vm/float_ops.h"

#include <gtest/gtest.h>

namespace vylo {
namespace {

constexpr uint32_t kOne = 0x3F800000u, kInf = 0x7F800000u, kNegInf = 0xFF800000u;
constexpr uint64_t kDOne = 0x3FF0000000000000ull, kDInf = 0x7FF0000000000000ull;
constexpr uint64_t kDNegInf = 0xFFF0000000000000ull;

struct FloatCase {
  const char* what;
  uint32_t result;
};

TEST(FloatNaNs, FloatOperationsMakeTheCanonicalNaN) {
  const FloatCase cases[] = {
      {"inf - inf", vylo_float_fsub(kInf, kInf)},
      {"inf + -inf", vylo_float_fadd(kInf, kNegInf)},
      {"-inf + inf", vylo_float_fadd(kNegInf, kInf)},
      {"-inf - -inf", vylo_float_fsub(kNegInf, kNegInf)},
      {"0 * inf", vylo_float_fmul(0, kInf)},
      {"0 / 0", vylo_float_fdiv(0, 0)},
      {"1 % 0", vylo_float_frem(kOne, 0)},
      {"inf % 1", vylo_float_frem(kNegInf, kOne)},
      {"NaN % 1", vylo_float_frem(0xFFC12345u, kOne)},
      {"1 % NaN", vylo_float_frem(kOne, 0x7F812345u)},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(c.result, FloatOps::kFloatNaN) << c.what;
}

TEST(FloatNaNs, DoubleOperationsMakeTheCanonicalNaN) {
  const uint64_t results[] = {
      FloatOps::dsub(kDInf, kDInf),       FloatOps::dadd(kDNegInf, kDInf), FloatOps::dsub(kDNegInf, kDNegInf),
      FloatOps::dadd(kDInf, kDNegInf),    FloatOps::dmul(kDInf, 0),        FloatOps::ddiv(0, 0),
      FloatOps::drem(kDOne, 0),           FloatOps::drem(kDNegInf, kDOne), FloatOps::drem(kDOne, 0xFFF8000000000001ull),
  };
  for (uint64_t r : results) EXPECT_EQ(r, FloatOps::kDoubleNaN) << std::hex << r;
}

TEST(FloatNaNs, QuietNaNOperandsComeBackAsTheyAre) {
  EXPECT_EQ(vylo_float_fadd(0x7FC12345u, kOne), 0x7FC12345u);
  EXPECT_EQ(vylo_float_fmul(kOne, 0xFFC00001u), 0xFFC00001u);
  EXPECT_EQ(FloatOps::ddiv(0xFFF8000000000123ull, kDOne), 0xFFF8000000000123ull);
}

TEST(FloatNaNs, NegationFlipsOnlyTheSign) {
  EXPECT_EQ(vylo_float_fneg(0), 0x80000000u);
  EXPECT_EQ(vylo_float_fneg(0xFFC12345u), 0x7FC12345u);
  EXPECT_EQ(vylo_float_dneg(0, 0), 0x8000000000000000ull);
  EXPECT_EQ(vylo_float_dneg(1, 0x7FF80000u), 0xFFF8000000000001ull);
}

TEST(FloatNaNs, WideningGivesTheQuietNaNWithTheSign) {
  EXPECT_EQ(vylo_float_f2d(0x7F800001u), 0x7FF8000000000000ull);
  EXPECT_EQ(vylo_float_f2d(0xFFC12345u), 0xFFF8000000000000ull);
}

}  // namespace
}  // namespace vylo
