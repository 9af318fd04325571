// Assertions stay on in the release build, which defines NDEBUG: a broken
// precondition stops the VM with its condition.
#include <gtest/gtest.h>

#include "vm/arith.h"
#include "vm/fatal.h"

namespace vylo {
namespace {

TEST(AssertionPolicy, ABrokenConditionStopsTheVm) {
  EXPECT_DEATH(VYLO_ASSERT(sizeof(int) == 3), "ASSERTION FAILED in .*assertion_policy_test.cpp.*sizeof\\(int\\) == 3");
}

TEST(AssertionPolicy, KernelPreconditionsAreChecked) {
  EXPECT_DEATH(Arith::udiv32(7, 0), "ASSERTION FAILED in .*arith.cpp.*b != 0");
  EXPECT_DEATH(Arith::udiv64by32(uint64_t{1} << 32, 1), "ASSERTION FAILED in .*arith.cpp.*\\(a >> 32\\) < b");
  EXPECT_DEATH(Arith::fractionDivide(5, 2), "ASSERTION FAILED in .*arith.cpp.*b != 0 && a / 2 < b");
}

}  // namespace
}  // namespace vylo
