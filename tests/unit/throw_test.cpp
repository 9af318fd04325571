// Traps raised from compiled-style frames (test_frames.S) and caught two
// frames up, backtraces, synchronized frames, stack overflow and the native
// boundary.
#include "vm/throw.h"

#include "tests/unit/kernel_fixture.h"
#include "vm/backtrace.h"
#include "vm/compiled_frame.h"
#include "vm/monitor_entries.h"
#include "vm/unwinder.h"

extern "C" {
void test_outer();
void test_outer_recurse();
void test_call_native();
void test_inner();
void test_yield();
void vylo_monitor_enter();
void vylo_monitor_exit();
void vylo_new_object();
// Labels in the assembly, declared as arrays so that their names give addresses. test_inner_traps
// is indexed by the trap number passed as `which`.
extern uint32_t test_inner_traps[];
extern uint32_t test_inner_idiv_call[];
extern uint32_t test_inner_ldiv_call[];
extern uint32_t test_middle_call[];
extern uint32_t test_outer_call[];
extern uint32_t test_native_call[];
extern uint32_t test_recurse_call[];
extern uint32_t test_outer_recurse_call[];
// Variables read by the assembly frames, so a test can change the handler's class or make the
// middle frame synchronized.
extern vylo::ClassDescriptor* test_outer_catch_class;
extern uint32_t test_middle_word;
extern vylo::ObjectHeader* test_middle_monitor;
}

namespace vylo::testing {
namespace {

class ThrowTest : public KernelTest {
 protected:
  void TearDown() override {
    // These outlive a test, and a leftover value would change the frames of the next one. With a
    // null class the handler in test_outer catches whatever is thrown.
    test_outer_catch_class = nullptr;
    test_middle_word = 0;
    test_middle_monitor = nullptr;
    Unwinder::setMonitorRelease(nullptr);
    KernelTest::TearDown();
  }
  // Runs test_outer(which, r2, r3): the exception its handler caught (null
  // when none) and the sum of r4-r9 it saw; the exception that escaped it
  // is `escaped`.
  ObjectHeader* outer(int which, uint32_t r2 = 0, uint32_t r3 = 0) {
    JavaCall call = {reinterpret_cast<CodeAddress>(&test_outer), {static_cast<uint32_t>(which), 0, r2, r3}, {0, 0},
                     nullptr};
    // The call returns only an exception that got past test_outer; a caught one comes back in
    // result[0].
    escaped = vylo_call_java(&call);
    registerSum = call.result[1];
    return reinterpret_cast<ObjectHeader*>(call.result[0]);
  }
  static uint32_t at(const uint32_t* label) { return reinterpret_cast<uint32_t>(label); }

  ObjectHeader* escaped = nullptr;
  uint32_t registerSum = 0;
};

TEST_F(ThrowTest, EveryTrapIsCaughtTwoFramesUpWithRegistersRestored) {
  // Indexed by the same number that picks the instruction in test_inner_traps, so the order must
  // match the assembly.
  const KnownClass expected[] = {KnownClass::NullPointerException, KnownClass::ArithmeticException,
                                 KnownClass::ArrayIndexOutOfBoundsException, KnownClass::Error,
                                 KnownClass::ClassCastException, KnownClass::NoClassDefFoundError};
  // Taken once before the loop, so a throw that leaves the native call chain one level off shows
  // up in its own round.
  uint32_t* levelTop = NativeCalls::top();
  for (int which = 0; which < 6; which++) {
    ObjectHeader* e = outer(which);
    ASSERT_TRUE(is(e, expected[which])) << which;
    // Each of r4 to r9 holds its own number, 39 in all, so a register the unwinder fails to
    // restore changes the sum.
    EXPECT_EQ(registerSum, 4u + 5 + 6 + 7 + 8 + 9) << which;
    EXPECT_EQ(Backtrace::pcAt(e, 0), at(&test_inner_traps[which])) << "the trapping instruction";
    EXPECT_EQ(Backtrace::pcAt(e, 1), at(test_middle_call));
    EXPECT_EQ(Backtrace::pcAt(e, 2), at(test_outer_call));
    EXPECT_EQ(NativeCalls::top(), levelTop);
  }
}

TEST_F(ThrowTest, DivisionByZeroTrapsAtTheCompiledCallSite) {
  const uint32_t* sites[] = {test_inner_idiv_call, test_inner_ldiv_call};
  // 8 and 9 select the int and the long division. The first pc must be the call in test_inner, not
  // an address inside the division routine.
  for (int which = 8; which <= 9; which++) {
    ObjectHeader* e = outer(which);
    ASSERT_TRUE(is(e, KnownClass::ArithmeticException)) << which;
    EXPECT_EQ(Backtrace::pcAt(e, 0), at(sites[which - 8]));
    EXPECT_EQ(registerSum, 4u + 5 + 6 + 7 + 8 + 9) << which;
  }
}

TEST_F(ThrowTest, AthrowOfNullThrowsNullPointerAtTheCallSiteAndKeepsOtherBacktraces) {
  // Number 6 throws the object passed in r2, here null.
  ObjectHeader* npe = outer(6, 0);
  ASSERT_TRUE(is(npe, KnownClass::NullPointerException));
  uint32_t athrowSite = Backtrace::pcAt(npe, 0);
  // The athrow call has no label declared here, so its place is only bounded from below by trap 7.
  EXPECT_GT(athrowSite, at(&test_inner_traps[7]));
  EXPECT_EQ(Backtrace::pcAt(npe, 1), at(test_middle_call));

  // Made by compiled code (vylo_new_object): its backtrace starts at that call.
  ObjectHeader* made = nullptr;
  // Enters the allocation routine with no compiled frame in between, so the backtrace has a single
  // pc and then the 0 that ends it.
  JavaCall call = {reinterpret_cast<CodeAddress>(&vylo_new_object),
                   {reinterpret_cast<uint32_t>(known(KnownClass::IOException)), 0, 0, 0}, {0, 0}, nullptr};
  ASSERT_EQ(vylo_call_java(&call), nullptr);
  made = reinterpret_cast<ObjectHeader*>(call.result[0]);
  EXPECT_NE(Backtrace::pcAt(made, 0), 0u);
  EXPECT_EQ(Backtrace::pcAt(made, 1), 0u) << "called straight from the catch primitive";

  ObjectHeader* stored = outer(0);  // made once, thrown again later
  uint32_t created = Backtrace::pcAt(stored, 0);
  // Throwing an existing object must hand back that same object with the pc of its creation, not
  // that of the athrow call.
  EXPECT_EQ(outer(6, reinterpret_cast<uint32_t>(stored)), stored);
  EXPECT_EQ(Backtrace::pcAt(stored, 0), created);
}

TEST_F(ThrowTest, TableEntriesAreHalfOpenAndTriedInOrder) {
  ClassDescriptor* arithmetic = known(KnownClass::ArithmeticException);
  // A null class catches anything, and the all-zero entry ends the table. The first two entries
  // cover the same range, so their order decides.
  const ExceptionTableEntry table[] = {
      {0x100, 0x200, 1, arithmetic}, {0x100, 0x200, 2, nullptr}, {0x200, 0x300, 3, nullptr}, {0, 0, 0, nullptr}};
  // The flag shares a word with the table's address, so the address must leave that bit clear.
  uint32_t word = reinterpret_cast<uint32_t>(table) | frame::kHasHandlers;
  ObjectHeader* divide = Heap::newObjectOrNull(arithmetic);
  ObjectHeader* npe = Heap::newObjectOrNull(known(KnownClass::NullPointerException));
  struct Case {
    uint32_t pc;
    ObjectHeader* exception;
    uint32_t handler;  // 0: none
  };
  // At 0x150 the ArithmeticException takes handler 1, while the NullPointerException fails the
  // class test and goes on to 2. 0x200 is outside the first range and inside the next, which gives
  // 3; 0x300 and 0xfc are outside every range.
  const Case cases[] = {{0x150, divide, 1}, {0x150, npe, 2}, {0x100, npe, 2},
                        {0x200, divide, 3}, {0x300, npe, 0}, {0xfc, npe, 0}};
  for (const Case& c : cases) {
    const ExceptionTableEntry* found = Unwinder::handlerFor(word, c.pc, c.exception);
    EXPECT_EQ(found == nullptr ? 0 : found->handler, c.handler) << std::hex << c.pc;
  }
}

TEST_F(ThrowTest, ATableInPartsIsFollowedThroughItsLinks) {
  ExceptionTableEntry last[] = {{0x300, 0x400, 3, nullptr}, {0, 0, 0, nullptr}};
  // An entry starting with kTableLink carries the address of the next part in its second word.
  // 0x350 is found only by following it; 0x250 falls between the ranges and reaches the end mark
  // of the last part.
  ExceptionTableEntry first[] = {{0x100, 0x200, 1, nullptr}, {kTableLink, reinterpret_cast<uint32_t>(last), 0, nullptr}};
  uint32_t word = reinterpret_cast<uint32_t>(first) | frame::kHasHandlers;
  ObjectHeader* npe = Heap::newObjectOrNull(known(KnownClass::NullPointerException));
  const uint32_t cases[][2] = {{0x150, 1}, {0x350, 3}, {0x250, 0}};
  for (const auto& [pc, handler] : cases) {
    const ExceptionTableEntry* found = Unwinder::handlerFor(word, pc, npe);
    EXPECT_EQ(found == nullptr ? 0 : found->handler, handler) << std::hex << pc;
  }
}

TEST_F(ThrowTest, HandlersMatchByClassAndLetOthersPass) {
  test_outer_catch_class = known(KnownClass::RuntimeException);
  EXPECT_TRUE(is(outer(0), KnownClass::NullPointerException));  // a subclass at depth 3
  // When the handler does not match, outer returns null and the exception is in escaped.
  EXPECT_EQ(outer(3), nullptr);                                  // java.lang.Error passes by
  EXPECT_TRUE(is(escaped, KnownClass::Error));
  test_outer_catch_class = known(KnownClass::ArrayIndexOutOfBoundsException);  // depth 5
  EXPECT_TRUE(is(outer(2), KnownClass::ArrayIndexOutOfBoundsException));
  EXPECT_EQ(outer(1), nullptr);
  EXPECT_TRUE(is(escaped, KnownClass::ArithmeticException));
}

ObjectHeader* released = nullptr;
bool owned = true;
// Stands for the monitor release: it records the object, and its result tells the unwinder whether
// the thread owned the monitor.
bool recordRelease(ObjectHeader* monitor) {
  released = monitor;
  return owned;
}

TEST_F(ThrowTest, LeavingASynchronizedFrameReleasesItsMonitor) {
  ObjectHeader* lock = Heap::newObjectOrNull(known(KnownClass::Object));
  // The word has no handler flag, so the exception only passes through test_middle on its way to
  // test_outer, and the release must happen in passing.
  test_middle_word = frame::kSynchronized;
  test_middle_monitor = lock;
  Unwinder::setMonitorRelease(&recordRelease);
  released = nullptr;
  owned = true;
  EXPECT_TRUE(is(outer(1), KnownClass::ArithmeticException));
  EXPECT_EQ(released, lock);
  // A release that reports false replaces the exception in flight, so test_outer catches the spare
  // error instead of the ArithmeticException.
  owned = false;  // the thread lost the monitor somehow
  EXPECT_EQ(outer(1), Throw::spareMonitorStateError());
}

TEST_F(ThrowTest, StackOverflowIsCaughtAndTheReserveClosesAgain) {
  uint32_t here = reinterpret_cast<uint32_t>(__builtin_frame_address(0));
  // Puts the limit 64 KiB below this frame, which recursion with a count of 0xffffffff is sure to
  // reach.
  StackLimit::setStack(here - 64 * 1024);
  uint32_t limit = StackLimit::current();
  // The second round overflows again to show that the first left the limit and the reserve as they
  // were; both get the same error object.
  for (int round = 0; round < 2; round++) {
    uint32_t caught = 0;
    ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_outer_recurse), 0xffffffff, 0, 0, 0, &caught), nullptr);
    EXPECT_EQ(reinterpret_cast<ObjectHeader*>(caught), Throw::stackOverflowError());
    EXPECT_EQ(StackLimit::current(), limit);
    EXPECT_FALSE(StackLimit::reserveOpen());
  }
  StackLimit::setUnlimited();
}

TEST_F(ThrowTest, ASecondOverflowInsideTheReserveIsFatal) {
  uint32_t here = reinterpret_cast<uint32_t>(__builtin_frame_address(0));
  StackLimit::setStack(here - 64 * 1024);
  // With the reserve already open, an overflow has nothing further to fall back on and stops the
  // VM.
  StackLimit::openReserve();
  EXPECT_DEATH(callJava(reinterpret_cast<CodeAddress>(&test_outer_recurse), 0xffffffff), "stack reserve");
  // EXPECT_DEATH runs its statement in a child process, so the limit is still in force here and
  // has to be lifted.
  StackLimit::setUnlimited();
}

TEST_F(ThrowTest, BacktracesFollowEveryFrameAcrossChunks) {
  uint32_t caught = 0;
  // A count of 9 makes nine recursive calls before the trap. The backtrace then has 12 pcs: the
  // trap, nine recursions, the outer call and the catch primitive's call, with 0 at index 12.
  ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_outer_recurse), 9, 0, 0, 0, &caught), nullptr);
  auto* e = reinterpret_cast<ObjectHeader*>(caught);
  ASSERT_TRUE(is(e, KnownClass::NullPointerException));
  EXPECT_EQ(Backtrace::pcAt(e, 0), at(test_recurse_call) - 8);  // the trapping BL
  for (int i = 1; i <= 9; i++) EXPECT_EQ(Backtrace::pcAt(e, i), at(test_recurse_call)) << i;
  EXPECT_EQ(Backtrace::pcAt(e, 10), at(test_outer_recurse_call));
  EXPECT_NE(Backtrace::pcAt(e, 11), 0u) << "the catch primitive's call";
  EXPECT_EQ(Backtrace::pcAt(e, 12), 0u);
}

TEST_F(ThrowTest, UnknownKindsAndUncaughtExceptionsStopTheVm) {
  EXPECT_DEATH(Throw::newByKind(4, 0, 0), "unknown exception type");
  EXPECT_DEATH(Throw::newByKind(8, 0, 0), "unknown exception type");
  // There is no Java frame below the test, so raise finds no handler.
  EXPECT_DEATH(Throw::raise(KnownClass::Error), "Uncaught exception");
}

// A native routine: raises from C++, which unwinds into its compiled caller.
extern "C" uint32_t nativeThatThrows(uint32_t) { Throw::raise(KnownClass::IOException); }

// A native routine that calls Java (test_inner trapping) and rethrows what
// comes back, as natives do.
extern "C" uint32_t nativeThatCallsJava(uint32_t) {
  // The 2 selects the array index trap in test_inner. callJava hands the exception back as its
  // result, and athrow sends it on into the compiled caller of this routine.
  ObjectHeader* e = callJava(reinterpret_cast<CodeAddress>(&test_inner), 0, 2);
  Throw::athrow(e);
}

// Runs as a native under test_call_native, because outermostFrame gives 0 without Java on the
// stack.
extern "C" uint32_t nativeFindingTheOutermostFrame(uint32_t) { return Throw::outermostFrame(); }

TEST_F(ThrowTest, TheOutermostFrameEndsTheChain) {
  EXPECT_EQ(Throw::outermostFrame(), 0u) << "no Java below the host";
  uint32_t slot = 0;
  ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_call_native), 0,
                     reinterpret_cast<uint32_t>(&nativeFindingTheOutermostFrame), 0, 0, &slot),
            nullptr);
  ASSERT_NE(slot, 0u);
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(slot), 0u) << "the catch primitive's frame ends the chain";
  // The catch primitive is entered straight from this test, so its frame must not lie more than
  // 4096 bytes below this one.
  EXPECT_GT(slot, reinterpret_cast<uint32_t>(__builtin_frame_address(0)) - 4096);
}

TEST_F(ThrowTest, ExceptionsFromNativeCodeReachTheCompiledCaller) {
  uint32_t* levelTop = NativeCalls::top();
  uint32_t caught = 0;
  ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_call_native), 0,
                     reinterpret_cast<uint32_t>(&nativeThatThrows), 0, 0, &caught),
            nullptr);
  auto* e = reinterpret_cast<ObjectHeader*>(caught);
  ASSERT_TRUE(is(e, KnownClass::IOException));
  EXPECT_EQ(Backtrace::pcAt(e, 0), at(test_native_call)) << "made at the native call site";
  EXPECT_EQ(NativeCalls::top(), levelTop);

  ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_call_native), 0,
                     reinterpret_cast<uint32_t>(&nativeThatCallsJava), 0, 0, &caught),
            nullptr);
  e = reinterpret_cast<ObjectHeader*>(caught);
  ASSERT_TRUE(is(e, KnownClass::ArrayIndexOutOfBoundsException));
  // The backtrace runs from the trap through the upcall into the caller of the native.
  EXPECT_EQ(Backtrace::pcAt(e, 0), at(&test_inner_traps[2]));
  bool seenNativeCall = false;
  // The frames of the upcall lie between the trap and the native call, so the loop looks for that
  // call at indexes 1 to 5 rather than at a fixed one.
  for (int i = 1; i < 6; i++) seenNativeCall |= Backtrace::pcAt(e, i) == at(test_native_call);
  EXPECT_TRUE(seenNativeCall);
  EXPECT_EQ(NativeCalls::top(), levelTop);
}

// The installed lambdas capture nothing, so they report through these globals.
int yields = 0;
ObjectHeader* entered = nullptr;
ObjectHeader* exited = nullptr;

TEST_F(ThrowTest, MonitorAndYieldEntriesReachTheirOperations) {
  MonitorEntries::installYield([] {
    yields++;
    volatile uint32_t clobber[8] = {};  // the C++ side may use every scratch register
    (void)clobber;
  });
  MonitorEntries::install([](ObjectHeader* o) { entered = o; }, [](ObjectHeader* o) { exited = o; });
  uint32_t sum = 0;
  ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_yield), 0, 0, 0, 0, &sum), nullptr);
  EXPECT_EQ(sum, 15u) << "r0-r3 and ip survive a yield point";
  EXPECT_EQ(yields, 1);
  ObjectHeader* lock = Heap::newObjectOrNull(known(KnownClass::Object));
  lock->lock = lockTableWord(0);  // not a free thin lock: the entries take the C++ road
  EXPECT_EQ(callJava(reinterpret_cast<CodeAddress>(&vylo_monitor_enter), reinterpret_cast<uint32_t>(lock)), nullptr);
  EXPECT_EQ(entered, lock);
  EXPECT_EQ(callJava(reinterpret_cast<CodeAddress>(&vylo_monitor_exit), reinterpret_cast<uint32_t>(lock)), nullptr);
  EXPECT_EQ(exited, lock);
  lock->lock = 0;
  // A null object must come back as an exception from the entry itself.
  EXPECT_TRUE(is(callJava(reinterpret_cast<CodeAddress>(&vylo_monitor_enter), 0), KnownClass::NullPointerException));
  // The installed functions outlive the test, and the TearDown of ThrowTest resets only the
  // monitor release.
  MonitorEntries::install(nullptr, nullptr);
  MonitorEntries::installYield(nullptr);
}

}  // namespace
}  // namespace vylo::testing
