// The VM's fatal stop: its message goes out through the host's fatal-error
// output, and the stack reserve cannot be opened from plain C.
#include <gtest/gtest.h>

#include "vm/exit_status.h"
#include "vm/stack_limit.h"
#include "vm/vm_start.h"

namespace vylo {
namespace {

using ::testing::ExitedWithCode;

TEST(VmFatal, MessageGoesOutThroughTheHostsFatalErrorOutput) {
  EXPECT_EXIT(VM::fatalError("xIterate"), ExitedWithCode(exit_status::kFatalError), "^OPL_os_fatalError: xIterate\n$");
}

TEST(VmFatal, StackReserveCannotOpenWithoutAStackLimit) {
  StackLimit::setUnlimited();
  EXPECT_EXIT(StackLimit::openReserve(), ExitedWithCode(exit_status::kFatalError),
              "^OPL_os_fatalError: useRuntimeReservedStackSpace when stackLimit is 0\n$");
  StackLimit::setStack(0x100000);
  ASSERT_TRUE(StackLimit::openReserve());
  EXPECT_EQ(StackLimit::current(), 0x100000 + StackLimit::kNativeHeadroom);
  EXPECT_FALSE(StackLimit::openReserve()) << "already open";
  StackLimit::closeReserve();
  EXPECT_EQ(StackLimit::current(), 0x100000 + StackLimit::kReserve + StackLimit::kNativeHeadroom);
  StackLimit::setUnlimited();
}

}  // namespace
}  // namespace vylo
