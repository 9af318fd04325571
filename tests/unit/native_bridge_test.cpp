// The native-method bridge: natives run on the native stack, and an
// exception they leave pending, or throw, reaches the compiled caller.
#include "vm/native_stack.h"

#include "tests/unit/heap_test_access.h"
#include "tests/unit/kernel_fixture.h"
#include "vm/backtrace.h"
#include "vm/java_string.h"
#include "vm/kni.h"
#include "vm/upcalls.h"
#include "vm/vm_start.h"

extern "C" {
void test_call_bridged();
extern uint32_t test_bridge_call[];
// The entry the ROM builder made for a heavy native of the table.
void vylo_bridged_vylo_native_Throwable_frameName();
void test_call_native2();
}

namespace vylo::testing {
namespace {

class NativeBridgeTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    classes.registerAll();
    StackLimit::setStack(reinterpret_cast<uint32_t>(__builtin_frame_address(0)) - 64 * 1024);
    threadLimit = StackLimit::current();
    ASSERT_TRUE(NativeStack::create());
  }
  void TearDown() override {
    NativeStack::destroy();
    StackLimit::setUnlimited();
    KernelTest::TearDown();
  }
  // (result, caught) of test_call_bridged(argument, native).
  std::pair<uint32_t, bool> bridged(uint64_t (*native)(uint32_t, uint32_t, uint32_t), uint32_t argument) {
    JavaCall call = {reinterpret_cast<CodeAddress>(&test_call_bridged),
                     {argument, reinterpret_cast<uint32_t>(native), 0, 0}, {0, 0}, nullptr};
    EXPECT_EQ(vylo_call_java(&call), nullptr);
    return {call.result[0], call.result[1] != 0};
  }
  uint32_t threadLimit = 0;
};

uint32_t limitSeen = 0;
uint64_t whereAmI(uint32_t, uint32_t, uint32_t) {
  limitSeen = StackLimit::current();
  return reinterpret_cast<uint32_t>(__builtin_frame_address(0));
}
uint64_t leavesPending(uint32_t className, uint32_t, uint32_t) {
  Vylo_ThrowNewPending(JavaString::fromAsciiOrNull(reinterpret_cast<const char*>(className)), nullptr);
  return 0;
}
uint64_t throwsDirectly(uint32_t, uint32_t, uint32_t) { Vylo_ThrowByKind(20); }

TEST_F(NativeBridgeTest, NativesRunOnTheNativeStackWithItsLimit) {
  auto [frame, caught] = bridged(&whereAmI, 0);
  ASSERT_FALSE(caught);
  EXPECT_TRUE(NativeStack::contains(frame));
  EXPECT_NE(limitSeen, threadLimit);
  EXPECT_EQ(StackLimit::current(), threadLimit);
}

TEST_F(NativeBridgeTest, PendingAndThrownExceptionsReachTheCaller) {
  auto [pending, caught] = bridged(&leavesPending, reinterpret_cast<uint32_t>("java.io.IOException"));
  ASSERT_TRUE(caught);
  EXPECT_TRUE(is(reinterpret_cast<ObjectHeader*>(pending), KnownClass::IOException));
  EXPECT_EQ(Backtrace::pcAt(reinterpret_cast<ObjectHeader*>(pending), 0),
            reinterpret_cast<uint32_t>(test_bridge_call));
  EXPECT_EQ(StackLimit::current(), threadLimit);

  auto [thrown, caught2] = bridged(&throwsDirectly, 0);
  ASSERT_TRUE(caught2);
  EXPECT_TRUE(is(reinterpret_cast<ObjectHeader*>(thrown), KnownClass::IndexOutOfBoundsException));
  EXPECT_EQ(StackLimit::current(), threadLimit) << "the thread's limit is back after the native stack was left";
  auto [frame, caught3] = bridged(&whereAmI, 0);
  EXPECT_TRUE(NativeStack::contains(frame)) << "the native stack is entered afresh";
  EXPECT_FALSE(caught3);
}

// The VM makes the native stack when it starts, and a heavy native of the
// ROM runs there through its bridge entry: here Throwable.frameName, whose
// string allocation meets a full heap, so the collector runs inside it.
struct StackProbe : Collector {
  int runs = 0;
  bool onNativeStack = false;
  void collect() override {
    runs++;
    onNativeStack = NativeStack::contains(reinterpret_cast<uint32_t>(__builtin_frame_address(0)));
  }
};

TEST(HeavyNatives, RunOnTheNativeStackMadeAtStart) {
  ASSERT_EQ(VM::start(0, nullptr), 0);
  EXPECT_TRUE(NativeStack::exists());
  ObjectHeader* error = thrownBy([] { Throw::raise(KnownClass::Error); });  // a backtrace to name
  ASSERT_NE(error, nullptr);
  StackProbe probe;
  HeapTestAccess::replaceCollectors(&probe, nullptr);
  // A Java thread's limits: a full heap's collection opens the stack reserve.
  StackLimit::setStack(reinterpret_cast<uint32_t>(__builtin_frame_address(0)) - 64 * 1024);
  uint32_t threadLimit = StackLimit::current();
  for (int32_t n : {4096, 64, 1}) {
    while (Heap::newArrayOrNull(n, KnownClass::IntArray) != nullptr) {
    }
  }
  JavaCall call = {reinterpret_cast<CodeAddress>(&test_call_native2),
                   {reinterpret_cast<uint32_t>(error), 0,
                    reinterpret_cast<uint32_t>(&vylo_bridged_vylo_native_Throwable_frameName), 0},
                   {0, 0},
                   nullptr};
  EXPECT_EQ(vylo_call_java(&call), nullptr);
  EXPECT_EQ(call.result[1], 1u) << "the name did not fit";
  EXPECT_EQ(reinterpret_cast<ObjectHeader*>(call.result[0]), Heap::outOfMemoryError());
  EXPECT_GE(probe.runs, 1);
  EXPECT_TRUE(probe.onNativeStack);
  EXPECT_EQ(StackLimit::current(), threadLimit) << "the thread's limit is back";
  StackLimit::setUnlimited();
  VM::shutdown();
  EXPECT_TRUE(NativeStack::exists()) << "kept for the next run";
}

}  // namespace
}  // namespace vylo::testing
