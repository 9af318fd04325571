// Object locks between green threads: thin locks and inflation, the lock
// table of ROM objects, wait and notify, priority inheritance, and the
// identity hash.
#include <string>

#include "tests/unit/thread_fixture.h"
#include "vm/compiled_frame.h"
#include "vm/identity_hash.h"
#include "vm/lock_table.h"

extern "C" {
// These two are entered by address through the Java call helpers, never called directly as C++
// functions. C linkage keeps their names unmangled.
void test_outer();
void test_locked_sum();
// The unwinding test sets these three globals before it enters test_outer.
extern vylo::ClassDescriptor* test_outer_catch_class;
extern uint32_t test_middle_word;
extern vylo::ObjectHeader* test_middle_monitor;
}

namespace vylo::testing {
namespace {

class MonitorTest : public ThreadTest {
 protected:
  // Allocation can throw a Java exception, so it runs inside thrownBy. A failure is recorded but
  // does not stop the test, and the caller then gets null.
  ObjectHeader* newObject() {
    ObjectHeader* o = nullptr;
    EXPECT_EQ(thrownBy([&] { o = Heap::newObject(known(KnownClass::Object)); }), nullptr);
    return o;
  }
  // An unchecked cast: the word points to a Monitor only once the lock has inflated. While the
  // lock is thin the same word holds the owning thread's address.
  static Monitor* monitorOf(uint32_t lockValue) { return reinterpret_cast<Monitor*>(lockValue); }
  static uint32_t word(const void* p) { return reinterpret_cast<uint32_t>(p); }
};

TEST_F(MonitorTest, ASecondLockInflatesAndTheMonitorStays) {
  ObjectHeader* o = newObject();
  VMThread* self = Scheduler::currentThread();
  ASSERT_EQ(thrownBy([&] { Monitors::lock(o); }), nullptr);
  EXPECT_EQ(o->lock, word(self)) << "a thin lock";
  ASSERT_EQ(thrownBy([&] { Monitors::lock(o); }), nullptr);
  Monitor* m = monitorOf(o->lock);
  // The vtable tells an inflated lock word from a thin one. This is an ASSERT because the lines
  // below would otherwise read a thread as if it were a monitor.
  ASSERT_EQ(m->header.vtable, known(KnownClass::Monitor)->vtable);
  EXPECT_EQ(m->owner, self);
  // The count holds re-entries beyond the first lock, so two locks give 1, and the last level is
  // held with count 0.
  EXPECT_EQ(m->count, 1);
  EXPECT_TRUE(Monitors::holdsLock(o));
  // The first unlock takes the count from 1 to 0 and the second gives up ownership.
  ASSERT_EQ(thrownBy([&] {
              Monitors::unlock(o);
              Monitors::unlock(o);
            }),
            nullptr);
  EXPECT_EQ(o->lock, word(m)) << "inflated for good";
  EXPECT_EQ(m->owner, nullptr);
  EXPECT_EQ(m->flags & monitor::kOwned, 0);
  EXPECT_EQ(self->ownedMonitors, nullptr);
}

TEST_F(MonitorTest, LocksNotHeldAreIllegalMonitorStates) {
  ObjectHeader* o = newObject();
  auto illegal = [&](auto f) { return is(thrownBy(f), KnownClass::IllegalMonitorStateException); };
  EXPECT_TRUE(illegal([&] { Monitors::unlock(o); }));
  EXPECT_TRUE(illegal([&] { Monitors::objectWait(o, 0); }));
  EXPECT_TRUE(illegal([&] { Monitors::objectNotify(o); }));
  EXPECT_TRUE(illegal([&] { Monitors::objectNotifyAll(o); }));
  EXPECT_TRUE(is(thrownBy([] { Monitors::lock(nullptr); }), KnownClass::NullPointerException));
  // Held by another thread, thin and inflated.
  ObjectHeader* inflated = newObject();
  bool held = false;
  // The body takes one lock once, so it stays thin, and the other twice, so it inflates. The
  // illegal-state checks thus meet both forms under a foreign owner.
  startThread([&] {
    Monitors::lock(o);
    Monitors::lock(inflated);
    Monitors::lock(inflated);
    // Set only after all three locks, so the ASSERT below proves that both objects are held before
    // the host tries them.
    held = true;
    VMThreads::sleepMicros(1000 * 1000 * 1000);  // until the end of the test
  });
  Scheduler::runForHost(0);
  ASSERT_TRUE(held);
  EXPECT_TRUE(illegal([&] { Monitors::unlock(o); }));
  EXPECT_TRUE(illegal([&] { Monitors::unlock(inflated); }));
  EXPECT_TRUE(illegal([&] { Monitors::objectNotify(inflated); }));
  // Owned: notify with nobody waiting does nothing.
  ObjectHeader* mine = newObject();
  EXPECT_EQ(thrownBy([&] {
              Monitors::lock(mine);
              Monitors::objectNotify(mine);
              Monitors::objectNotifyAll(mine);
              Monitors::unlock(mine);
            }),
            nullptr);
}

// ROM objects are never written: their lock lives in the lock table, and
// objects that share entry 0 share one lock.
TEST_F(MonitorTest, RomObjectsLockThroughTheirSharedLockTableEntry) {
  LockTable::reset(4);
  ObjectHeader* a = newObject();
  ObjectHeader* b = newObject();
  for (ObjectHeader* o : {a, b}) {
    // An ordinary heap object is dressed up as a ROM object: the permanent flag goes in beside a
    // ready-made hash, and the shared lock word sends locking to the table.
    o->hashAndFlags = withIdentityHash(obj::kPermanent, 77);
    o->lock = kSharedRomLockWord;
  }
  // Fetched after the reset, so it points into the table that the locks below use.
  uint32_t* entry = LockTable::entryFor(kSharedRomLockWord);
  ASSERT_EQ(thrownBy([&] { Monitors::lock(a); }), nullptr);
  EXPECT_EQ(*entry, word(Scheduler::currentThread()));
  // Only a was locked, yet b counts as held, because both objects resolve to the same entry.
  EXPECT_TRUE(Monitors::holdsLock(b));
  ASSERT_EQ(thrownBy([&] { Monitors::lock(b); }), nullptr) << "a re-entry";
  Monitor* m = monitorOf(*entry);
  // Locking a and then b is two levels on one monitor, hence one re-entry.
  EXPECT_EQ(m->count, 1);

  // Another thread contends for b while the host holds a.
  bool got = false;
  startThread([&] {
    Monitors::lock(b);
    got = true;
    Monitors::unlock(b);
  });
  Scheduler::runForHost(0);
  EXPECT_FALSE(got) << "blocked by the shared entry";
  // Both unlocks work on the same monitor: the first removes the re-entry, the second frees it for
  // the blocked thread.
  ASSERT_EQ(thrownBy([&] {
              Monitors::unlock(b);
              Monitors::unlock(a);
            }),
            nullptr);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(got);
  // The objects' own words are unchanged after locking, inflation and contention, since all of
  // that went to the table entry.
  EXPECT_EQ(a->lock, kSharedRomLockWord);
  EXPECT_EQ(b->lock, kSharedRomLockWord);
  EXPECT_EQ(m->owner, nullptr);
}

TEST_F(MonitorTest, ProducerAndConsumerHandOverThroughWaitAndNotify) {
  constexpr int kItems = 200;
  // Far smaller than kItems, so neither side can finish without the other making room or supplying
  // items.
  constexpr int kCapacity = 3;
  ObjectHeader* lock = newObject();
  int buffer[kCapacity];
  int count = 0;
  int head = 0;
  std::vector<int> received;
  startThread([&] {
    EXPECT_EQ(thrownBy([&] {
                // The condition is tested again after every wake-up, because a notified thread
                // must first get the lock back and the buffer may have changed by then.
                for (int i = 1; i <= kItems; i++) {
                  Monitors::lock(lock);
                  while (count == kCapacity) Monitors::objectWait(lock, 0);
                  // head is the oldest item and count the number stored, so the free slot lies
                  // count places on. With head 2 and count 1 the item goes to slot (2 + 1) % 3 =
                  // 0, and count becomes 2.
                  buffer[(head + count++) % kCapacity] = i;
                  Monitors::objectNotifyAll(lock);
                  Monitors::unlock(lock);
                }
              }),
              nullptr);
  });
  startThread([&] {
    EXPECT_EQ(thrownBy([&] {
                // The size is read without the lock, which works because only this thread appends
                // to received.
                while (received.size() < kItems) {
                  Monitors::lock(lock);
                  while (count == 0) Monitors::objectWait(lock, 0);
                  received.push_back(buffer[head]);
                  head = (head + 1) % kCapacity;
                  count--;
                  Monitors::objectNotifyAll(lock);
                  Monitors::unlock(lock);
                }
              }),
              nullptr);
  });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  ASSERT_EQ(received.size(), static_cast<size_t>(kItems));
  for (int i = 0; i < kItems; i++) EXPECT_EQ(received[i], i + 1);
}

// Low holds a lock that High wants while Medium is ready: Low runs at
// High's priority until it releases the lock, so High is not held up by
// Medium.
TEST_F(MonitorTest, PriorityInheritanceResolvesAnInversion) {
  // The thread bodies capture this variable by reference, so it may be filled in later, as long as
  // that happens before low starts.
  ObjectHeader* lock = nullptr;
  std::string log;
  int32_t raisedTo = 0;
  VMThread* high = newThread([&] {
    Monitors::lock(lock);
    log += "H";
    Monitors::unlock(lock);
  }, 8);
  VMThread* medium = newThread([&] { log += "M"; }, 5);
  VMThread* low = newThread([&] {
    Monitors::lock(lock);
    VMThreads::start(medium, false);  // ready, and ahead of Low
    VMThreads::start(high, true);  // runs at once and blocks on the lock
    // Read while High is blocked on the lock and Low still owns it, the only span in which the
    // raise applies.
    raisedTo = Scheduler::currentThread()->effectivePriority;
    log += "L";
    Monitors::unlock(lock);
    log += "l";
  }, 2);
  lock = newObject();
  ASSERT_EQ(thrownBy([&] { VMThreads::start(low, false); }), nullptr);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_EQ(raisedTo, 8);
  // Low logs L at priority 8, its unlock lets High in, then Medium at 5 goes ahead of Low, which
  // is back at 2. Without the raise, M would come first.
  EXPECT_EQ(log, "LHMl");
  EXPECT_EQ(low->effectivePriority, 2) << "back to its own once released";
}

// The raise follows the chain: High waits for B held by Mid, which waits
// for A held by Low; Low runs at High's priority.
TEST_F(MonitorTest, PriorityInheritanceFollowsTheChainOfOwners) {
  ObjectHeader* a = newObject();
  ObjectHeader* b = newObject();
  int32_t lowRaised = 0;
  std::string log;
  VMThread* high = newThread([&] {
    Monitors::lock(b);
    log += "H";
    Monitors::unlock(b);
  }, 9);
  VMThread* mid = newThread([&] {
    Monitors::lock(b);
    Monitors::lock(a);  // blocks: Low has it
    log += "m";
    Monitors::unlock(a);
    Monitors::unlock(b);
  }, 4);
  VMThread* busy = newThread([&] { log += "B"; }, 6);
  startThread([&] {
    Monitors::lock(a);
    // Mid runs at once, takes b and blocks on a, so the chain is in place before High arrives.
    VMThreads::start(mid, true);
    VMThreads::start(busy, false);
    VMThreads::start(high, true);
    lowRaised = Scheduler::currentThread()->effectivePriority;
    log += "L";
    Monitors::unlock(a);
  }, 2);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_EQ(lowRaised, 9);
  // High's 9 passes through Mid to Low, so Low logs first, ahead of Busy at 6. Mid then gets a and
  // still runs at 9 until it releases b, which lets High in; Busy comes last.
  EXPECT_EQ(log, "LmHB");
}

// A notified waiter of higher priority runs as soon as the notifier has
// left the monitor, ahead of the rest of the notifier's work.
TEST_F(MonitorTest, ANotifiedWaiterOfHigherPriorityRunsOnceTheNotifierLeaves) {
  ObjectHeader* o = newObject();
  std::string log;
  // The waiter must be waiting before the notifier locks: a notify with nobody waiting is lost,
  // and a timeout of 0 would then never end the wait.
  startThread([&] {
    EXPECT_EQ(thrownBy([&] {
                Monitors::lock(o);
                Monitors::objectWait(o, 0);
                Monitors::unlock(o);
              }),
              nullptr);
    log += "H";
  }, 8);
  startThread([&] {
    EXPECT_EQ(thrownBy([&] {
                Monitors::lock(o);
                Monitors::objectNotify(o);
                // The notify alone does not let the waiter go on, since it has to retake the
                // monitor, which is still owned until this unlock.
                Monitors::unlock(o);
              }),
              nullptr);
    log += "L";
  }, 3);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_EQ(log, "HL");
}

TEST_F(MonitorTest, ATimedWaitEndsNotBeforeItsTimeAndHoldsTheLockAgain) {
  ObjectHeader* o = newObject();
  // Both results start at -1, so the checks at the end fail if the body never gets past the wait.
  int64_t waited = -1;
  int16_t countAfter = -1;
  startThread([&] {
    EXPECT_EQ(thrownBy([&] {
                Monitors::lock(o);
                // The second level shows that the wait gives up the whole lock and afterwards
                // restores the same depth, a count of 1.
                Monitors::lock(o);
                int64_t start = Scheduler::now();
                Monitors::objectWait(o, 30 * 1000);
                waited = millisSince(start);
                countAfter = monitorOf(o->lock)->count;
                EXPECT_TRUE(Monitors::holdsLock(o));
                Monitors::unlock(o);
                Monitors::unlock(o);
              }),
              nullptr);
  });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_GE(waited, 30);
  // The upper bound is loose, three seconds over, so that a slow host does not fail the test.
  EXPECT_LT(waited, 30 + 3000);
  EXPECT_EQ(countAfter, 1);
}

TEST_F(MonitorTest, InterruptEndsAWait) {
  ObjectHeader* o = newObject();
  ObjectHeader* thrown = nullptr;
  ObjectHeader* thrownAtOnce = nullptr;
  bool heldAfter = false;
  VMThread* waiter = startThread([&] {
    thrown = thrownBy([&] {
      Monitors::lock(o);
      Monitors::objectWait(o, 0);
    });
    // The wait takes the lock back before its exception gets out, so this thread still owns o and
    // has to unlock it below.
    heldAfter = Monitors::holdsLock(o);
    // The interrupt is already pending when the next wait begins. That wait has no timeout, so it
    // must throw rather than block.
    VMThreads::interrupt(Scheduler::currentThread());
    thrownAtOnce = thrownBy([&] { Monitors::objectWait(o, 0); });
    Monitors::unlock(o);
  });
  startThread([&] { VMThreads::interrupt(waiter); }, 4);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(is(thrown, KnownClass::InterruptedException));
  EXPECT_TRUE(heldAfter);
  EXPECT_TRUE(is(thrownAtOnce, KnownClass::InterruptedException));
}

TEST_F(MonitorTest, UnwindingASynchronizedFrameReleasesOneLevel) {
  ObjectHeader* o = newObject();
  ASSERT_EQ(thrownBy([&] {
              Monitors::lock(o);
              Monitors::lock(o);
            }),
            nullptr);
  // With no class to catch, the exception leaves the call and arrives through the out parameter.
  test_outer_catch_class = nullptr;
  // Marks the middle frame as synchronized on o, so unwinding through it has to release one level
  // of that monitor.
  test_middle_word = frame::kSynchronized;
  test_middle_monitor = o;
  uint32_t exception = 0;
  EXPECT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_outer), 1, 0, 0, 0, &exception), nullptr);
  // Cleared again so that later calls do not unwind with this test's object.
  test_middle_word = 0;
  test_middle_monitor = nullptr;
  EXPECT_TRUE(is(reinterpret_cast<ObjectHeader*>(exception), KnownClass::ArithmeticException));
  Monitor* m = monitorOf(o->lock);
  EXPECT_EQ(m->owner, Scheduler::currentThread());
  // The host locked twice, a count of 1. Unwinding took one level off, leaving the host as owner
  // with no re-entry.
  EXPECT_EQ(m->count, 0);
}

// Compiled code blocked inside monitorenter keeps its register-save record
// while other threads go through kernel entries: each thread has its own
// native-call state.
TEST_F(MonitorTest, CompiledCodeBlockedInMonitorEnterResumesWithItsRegisters) {
  ObjectHeader* contended = newObject();
  ObjectHeader* other = newObject();
  auto lockedSum = [](ObjectHeader* o) {
    // The object is passed as the first argument and must come back in result[1], which shows that
    // a register value survived the blocking monitorenter.
    JavaCall call = {reinterpret_cast<CodeAddress>(&test_locked_sum), {reinterpret_cast<uint32_t>(o), 0, 0, 0},
                     {0, 0}, nullptr};
    EXPECT_EQ(vylo_call_java(&call), nullptr);
    EXPECT_EQ(call.result[0], 35u);
    EXPECT_EQ(call.result[1], reinterpret_cast<uint32_t>(o));
  };
  std::string log;
  VMThread* blocked = newThread([&] {
    lockedSum(contended);
    log += "B";
  }, 6);
  startThread([&] {
    EXPECT_EQ(thrownBy([&] {
                Monitors::lock(contended);
                VMThreads::start(blocked, true);  // runs at once, blocks in monitorenter
              }),
              nullptr);
    log += "A";
    // Runs compiled code through the same entry while the other thread is still blocked inside it.
    // Save records shared between threads would be overwritten here.
    lockedSum(other);  // this thread's own records, where its closed level was
    Monitors::unlock(contended);
    log += "a";
  });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  // The blocked thread can log B only after the unlock, and it then runs ahead of the rest of this
  // thread.
  EXPECT_EQ(log, "ABa");
}

TEST_F(MonitorTest, IdentityHashesComeFromTheShiftRegister) {
  // The expected sequence matches only if no hash has been drawn since the generator was seeded.
  uint32_t s = IdentityHash::kSeed;
  for (int i = 0; i < 40; i++) {
    ObjectHeader* o = newObject();
    // One step shifts left and feeds bit 13 XOR bit 22 of the old state into bit 0. Forty steps
    // push every seed bit out of the 32-bit word.
    s = (s << 1) | (((s >> 13) ^ (s >> 22)) & 1);
    // Keeps the low 24 bits and extends bit 23 as the sign: 0x00800000 becomes -8388608.
    int32_t expected = static_cast<int32_t>(s << 8) >> 8;
    EXPECT_EQ(IdentityHash::of(o), expected);
    // A second request must not step the register, or the next object's expected value would no
    // longer match.
    EXPECT_EQ(IdentityHash::of(o), expected) << "kept";
    // The hash shares this word with the flags, so a negative one must not spill into the flag
    // bits.
    EXPECT_EQ(o->hashAndFlags & obj::kFlagBits, 0u);
  }
  ObjectHeader* rom = newObject();
  // A negative hash checks that the sign survives packing beside the permanent flag and reading
  // back.
  rom->hashAndFlags = withIdentityHash(obj::kPermanent, -5);
  EXPECT_EQ(IdentityHash::of(rom), -5);
  EXPECT_EQ(IdentityHash::state(), s) << "a ROM object's hash costs no step";
}

}  // namespace
}  // namespace vylo::testing
