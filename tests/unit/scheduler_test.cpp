// The scheduler with real green threads: order by priority, the slice
// rule, sleeps and time-outs, interrupts, joins, the thread table and the
// host's share of the processor.
#include <pthread.h>

#include <string>

#include "tests/unit/thread_fixture.h"
#include "vm/backtrace.h"
#include "vm/native_stack.h"
#include "vm/slice_timer.h"
#include "vm/thread_stack.h"
#include "vm/thread_sync.h"

extern "C" {
uint32_t test_yield();
void test_call_bridged();
}

namespace vylo::testing {
namespace {

using SchedulerTest = ThreadTest;

// Nothing runs until runAll, so all four are ready together: the two at 7 go first in the order
// they were started (b, d), then c at 5 and a at 3.
TEST_F(SchedulerTest, ReadyThreadsRunByPriorityFirstInFirstOutAmongEquals) {
  std::string log;
  startThread([&] { log += 'a'; }, 3);
  startThread([&] { log += 'b'; }, 7);
  startThread([&] { log += 'c'; }, 5);
  startThread([&] { log += 'd'; }, 7);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_EQ(log, "bdca");
  EXPECT_EQ(Scheduler::activeCount(), 0);
}

TEST_F(SchedulerTest, ThreadsNeverStartedDoNotKeepTheRunAlive) {
  VMThread* idle = newThread([] { ADD_FAILURE() << "never started"; });
  bool ran = false;
  VMThread* worker = startThread([&] { ran = true; });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(VMThreads::isAlive(worker));
  EXPECT_FALSE(VMThreads::isAlive(idle));
  EXPECT_EQ(idle->state, thread_state::kNew);
  EXPECT_EQ(idle->tableIndex, -1) << "it never took a table slot";
}

// Thread objects never started take no slot of the table: after 100 of
// them every slot is still there for threads that start.
TEST_F(SchedulerTest, UnstartedThreadsLeaveEverySlotToThoseThatStart) {
  for (int i = 0; i < 100; i++) ASSERT_NE(newThread([] { ADD_FAILURE() << "never started"; }), nullptr) << i;
  int ran = 0;
  for (int i = 0; i < Scheduler::kTableSize; i++) ASSERT_NE(startThread([&] { ran++; }), nullptr) << i;
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_EQ(ran, Scheduler::kTableSize);
}

// Each busy thread polls 14 times with the slice run out.
TEST_F(SchedulerTest, ARunningThreadGivesWayOnlyToItsEqualsAndOnlyAfterTenSlices) {
  struct Case {
    int32_t first, second;
    const char* order;
  } cases[] = {
      {5, 5, "aaaaaaaaaaabbbbbbbbbbbaaabbb"},  // 11 slices each, then the rest
      {6, 5, "aaaaaaaaaaaaaabbbbbbbbbbbbbb"},  // the lower one waits for the end
  };
  for (const Case& c : cases) {
    std::string log;
    auto busy = [&log](char id) {
      return [&log, id] {
        for (int i = 0; i < 14; i++) {
          log += id;
          // Marks the slice as run out, so each poll counts as one slice. Between equals the first
          // ten polls return to the same thread and the eleventh gives way: 11 a, 11 b, then the
          // remaining 3 and 3. The letter is logged before the poll, so the eleventh still belongs
          // to the thread that gives way.
          Scheduler::setSliceExpired();
          Scheduler::checkReschedule();
        }
      };
    };
    startThread(busy('a'), c.first);
    startThread(busy('b'), c.second);
    EXPECT_EQ(runAll(), Scheduler::kRunEnded);
    EXPECT_EQ(log, c.order) << c.first << " and " << c.second;
  }
}

// The first thread logs a1 and sleeps 0 ms, the second logs b1 and yields, the first logs a2 and
// yields, the second logs b2 and ends, the first logs a3. A sleep of zero thus gives way just as a
// yield does.
TEST_F(SchedulerTest, SleepZeroAndYieldLetAnEqualThreadRun) {
  std::string log;
  startThread([&] {
    log += "a1";
    EXPECT_EQ(thrownBy([] { VMThreads::sleepMillis(0); }), nullptr);
    log += "a2";
    VMThreads::yield();
    log += "a3";
  });
  startThread([&] {
    log += "b1";
    VMThreads::yield();
    log += "b2";
  });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_EQ(log, "a1b1a2b2a3");
}

TEST_F(SchedulerTest, SleepEndsNotBeforeItsTime) {
  int64_t slept = -1;
  startThread([&] {
    int64_t start = Scheduler::now();
    EXPECT_EQ(thrownBy([] { VMThreads::sleepMillis(60); }), nullptr);
    slept = millisSince(start);
  });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_GE(slept, 60);
  EXPECT_LT(slept, 60 + 3000) << "qemu is slow, but not that slow";
}

TEST_F(SchedulerTest, InterruptEndsASleepAtOnceAndMakesTheNextSleepThrow) {
  int64_t slept = -1;
  ObjectHeader* during = nullptr;
  ObjectHeader* before = nullptr;
  VMThread* sleeper = startThread([&] {
    int64_t start = Scheduler::now();
    // Left alone, this sleep would last 20 s; the limit of 10 s below tells an interrupted sleep
    // from a full one even on a slow machine.
    during = thrownBy([] { VMThreads::sleepMillis(20000); });
    slept = millisSince(start);
    // The thread interrupts itself while running, so the interrupt is pending when the second
    // sleep starts and that sleep throws instead of waiting.
    VMThreads::interrupt(Scheduler::currentThread());
    before = thrownBy([] { VMThreads::sleepMillis(20000); });
  });
  startThread([&] { VMThreads::interrupt(sleeper); }, 4);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(is(during, KnownClass::InterruptedException));
  EXPECT_TRUE(is(before, KnownClass::InterruptedException));
  EXPECT_LT(slept, 10000);
  EXPECT_FALSE(sleeper->interrupted) << "reported, then cleared";
}

// An interrupted sleep leaves no timed entry behind that would end a later
// wait without a time-out.
TEST_F(SchedulerTest, AnInterruptedSleepDoesNotEndALaterUntimedWait) {
  ObjectHeader* lock = nullptr;
  ASSERT_EQ(thrownBy([&] { lock = Heap::newObject(known(KnownClass::Object)); }), nullptr);
  bool notified = false;
  bool sawNotify = false;
  VMThread* sleeper = startThread([&] {
    EXPECT_TRUE(is(thrownBy([] { VMThreads::sleepMillis(150); }), KnownClass::InterruptedException));
    EXPECT_EQ(thrownBy([&] {
                Monitors::lock(lock);
                Monitors::objectWait(lock, 0);
                // Copies the flag at the moment the wait returns. A left-over timed entry would
                // end the wait about 150 ms after the sleep began, while notified is set only
                // after 500 ms, so false here means that something other than the notify woke the
                // thread.
                sawNotify = notified;
                Monitors::unlock(lock);
              }),
              nullptr);
  });
  startThread([&] {
    VMThreads::interrupt(sleeper);
    EXPECT_EQ(thrownBy([&] {
                VMThreads::sleepMillis(500);  // well past the sleeper's old wake-up time
                Monitors::lock(lock);
                notified = true;
                Monitors::objectNotify(lock);
                Monitors::unlock(lock);
              }),
              nullptr);
  }, 4);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(sawNotify);
}

TEST_F(SchedulerTest, JoinWaitsForTheEndOrItsTimeOut) {
  bool endedFirst = false;
  int64_t waited = -1;
  VMThread* worker = startThread([] { EXPECT_EQ(thrownBy([] { VMThreads::sleepMillis(30); }), nullptr); });
  startThread([&] {
    EXPECT_EQ(thrownBy([&] { VMThreads::joinForever(worker); }), nullptr);
    endedFirst = !VMThreads::isAlive(worker);
  });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(endedFirst);

  // A thread blocked for ever: the join gives up after its time.
  ObjectHeader* lock = nullptr;
  ASSERT_EQ(thrownBy([&] { lock = Heap::newObject(known(KnownClass::Object)); }), nullptr);
  VMThread* forever = startThread([&] {
    // Nobody notifies this lock, so the thread stays blocked and never ends. A time-out of 0 means
    // none.
    thrownBy([&] {
      Monitors::lock(lock);
      Monitors::objectWait(lock, 0);
    });
  });
  startThread([&] {
    int64_t start = Scheduler::now();
    EXPECT_EQ(thrownBy([&] { VMThreads::join(forever, 40, 0); }), nullptr);
    waited = millisSince(start);
    EXPECT_TRUE(VMThreads::isAlive(forever));
    // The milliseconds must not be negative and the nanoseconds must stay below 1000000; both
    // calls are just outside the range.
    EXPECT_TRUE(is(thrownBy([&] { VMThreads::join(forever, -1, 0); }), KnownClass::IllegalArgumentException));
    EXPECT_TRUE(is(thrownBy([&] { VMThreads::join(forever, 0, 1000000); }), KnownClass::IllegalArgumentException));
  });
  EXPECT_EQ(runAll(), Scheduler::kForever) << "only the waiting thread is left";
  EXPECT_GE(waited, 40);
  EXPECT_LT(waited, 40 + 3000);
}

TEST_F(SchedulerTest, SixtyFourThreadsRunAtOnceAndTheSixtyFifthIsAnError) {
  ObjectHeader* lock = nullptr;
  ASSERT_EQ(thrownBy([&] { lock = Heap::newObject(known(KnownClass::Object)); }), nullptr);
  int arrived = 0;
  int left = 0;
  // Every thread waits until all 64 are inside.
  auto body = [&] {
    EXPECT_EQ(thrownBy([&] {
                Monitors::lock(lock);
                // The last thread to arrive wakes the other 63 and skips the wait itself. If fewer
                // than 64 could be inside together, arrived would never reach the table size and
                // the run would not end.
                if (++arrived == Scheduler::kTableSize) Monitors::objectNotifyAll(lock);
                while (arrived < Scheduler::kTableSize) Monitors::objectWait(lock, 0);
                left++;
                Monitors::unlock(lock);
              }),
              nullptr);
  };
  for (int i = 0; i < Scheduler::kTableSize; i++) ASSERT_NE(startThread(body), nullptr) << i;
  // The sixty-fifth is made, but its start is refused: it stays new and
  // keeps nothing but the Error the start throws.
  VMThread* refused = newThread(body);
  ASSERT_NE(refused, nullptr);
  // Each throw records its own frames (a throw from the same place would
  // share the last one's).
  Backtrace::forget();
  // The cost of the refused start is measured as lost free memory and compared with that of a
  // plain throw of the same Error. Both begin with a forgotten backtrace, so both allocate their
  // frames; equal costs mean that the refusal kept no heap memory of its own.
  uint32_t before = Heap::freeMemory();
  EXPECT_TRUE(is(thrownBy([&] { VMThreads::start(refused, false); }), KnownClass::Error));
  EXPECT_EQ(refused->state, thread_state::kNew);
  uint32_t usedByRefusal = before - Heap::freeMemory();
  Backtrace::forget();
  before = Heap::freeMemory();
  EXPECT_TRUE(is(thrownBy([] { Throw::raise(KnownClass::Error); }), KnownClass::Error));
  EXPECT_EQ(usedByRefusal, before - Heap::freeMemory());
  EXPECT_EQ(Scheduler::activeCount(), Scheduler::kTableSize);
  int records = 0;
  Scheduler::forEachThread([&](VMThread*) { records++; });
  EXPECT_EQ(records, Scheduler::kTableSize + 1) << "the host as well";
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_EQ(left, Scheduler::kTableSize);
  EXPECT_NE(startThread([] {}), nullptr) << "ended threads free their slots";
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
}

TEST_F(SchedulerTest, TheHostLearnsWhenTheNextThreadWakes) {
  ObjectHeader* lock = nullptr;
  ASSERT_EQ(thrownBy([&] { lock = Heap::newObject(known(KnownClass::Object)); }), nullptr);
  startThread([&] { thrownBy([] { VMThreads::sleepMillis(300); }); });
  // Even with 0 ms to use, the ready thread runs up to its sleep; the result is the number of
  // milliseconds until it wakes, at most 300.
  int32_t r = Scheduler::runForHost(0);
  EXPECT_GT(r, 0);
  EXPECT_LE(r, 300);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);

  startThread([&] {
    thrownBy([&] {
      Monitors::lock(lock);
      Monitors::objectWait(lock, 0);
    });
  });
  EXPECT_EQ(Scheduler::runForHost(0), Scheduler::kForever) << "every thread blocked, nothing timed";
}

TEST_F(SchedulerTest, AJavaThreadCanWakeTheHostEarly) {
  bool resumed = false;
  startThread([&] {
    // The switch to the host happens inside this call, so the assignment after it runs only when
    // the host lends the processor again.
    Scheduler::wakeHost();
    resumed = true;
  });
  EXPECT_EQ(Scheduler::runForHost(Scheduler::kMaxHostMillis), Scheduler::kTimeUsed);
  EXPECT_FALSE(resumed) << "the host ran next";
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(resumed);
}

TEST_F(SchedulerTest, ThreadErrorsAreJavaExceptions) {
  VMThread* t = newThread([] {});
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(is(thrownBy([&] { Scheduler::setPriority(t, 11); }), KnownClass::IllegalArgumentException));
  EXPECT_TRUE(is(thrownBy([&] { VMThreads::setReportedPriority(t, 0); }), KnownClass::IllegalArgumentException));
  EXPECT_TRUE(is(thrownBy([] { VMThreads::sleepMillis(-1); }), KnownClass::IllegalArgumentException));
  // The thread has not run yet when it is started again below: having been started is enough to
  // make a second start illegal.
  EXPECT_EQ(thrownBy([&] { VMThreads::start(t, false); }), nullptr);
  EXPECT_TRUE(is(thrownBy([&] { VMThreads::start(t, false); }), KnownClass::IllegalThreadStateException));
  ObjectHeader* offHost = nullptr;
  startThread([&] { offHost = thrownBy([] { Scheduler::iterate(0); }); });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(is(offHost, KnownClass::RuntimeException)) << "only the host lends the processor";
}

// At file scope because the handler is a lambda without captures and can reach no local of the
// test.
ObjectHeader* uncaught = nullptr;

TEST_F(SchedulerTest, AnExceptionEscapingRunGoesToTheUncaughtHandlerAndEndsTheThread) {
  Scheduler::setUncaughtHandler([](ObjectHeader* e) { uncaught = e; });
  uncaught = nullptr;
  bool after = false;
  VMThread* t = startThread([&] {
    Throw::raise(KnownClass::ArithmeticException);
    after = true;
  });
  bool joined = false;
  // The joiner shows that a thread ended by an exception wakes those waiting for it, as a normal
  // end does.
  startThread([&] {
    EXPECT_EQ(thrownBy([&] { VMThreads::joinForever(t); }), nullptr);
    joined = true;
  }, 6);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(is(uncaught, KnownClass::ArithmeticException));
  EXPECT_FALSE(after);
  EXPECT_TRUE(joined);
  EXPECT_EQ(t->state, thread_state::kEnded);
  EXPECT_EQ(t->stack, nullptr);
}

TEST_F(SchedulerTest, ReportedPriorityAndNames) {
  int32_t effective = 0;
  VMThread* t = startThread([&] {
    VMThreads::setReportedPriority(Scheduler::currentThread(), 10);
    effective = Scheduler::currentThread()->effectivePriority;
  }, 4);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_EQ(t->reportedPriority, 10);
  EXPECT_EQ(effective, 4) << "scheduling keeps the effective priority";
  ObjectHeader* name = nullptr;
  ASSERT_EQ(thrownBy([&] { name = VMThreads::name(t); }), nullptr);
  auto* s = reinterpret_cast<StringObject*>(name);
  std::string text(stringChars(s), stringChars(s) + s->count);
  EXPECT_EQ(text, "Thread-" + std::to_string(t->serial));
}

// Compiled code's yield point keeps r0-r3 and ip across a real switch.
TEST_F(SchedulerTest, TheYieldPointKeepsArgumentRegistersAcrossASwitch) {
  uint32_t sum = 0;
  bool otherRan = false;
  // Made here but started from inside the running thread, so that it becomes ready while that
  // thread holds the processor and the switch falls on the yield point.
  VMThread* other = newThread([&] { otherRan = true; }, 6);
  startThread([&] {
    EXPECT_EQ(thrownBy([&] { VMThreads::start(other, false); }), nullptr);
    Scheduler::setSliceExpired();
    sum = test_yield();  // the higher-priority thread runs here
    EXPECT_TRUE(otherRan);
  });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(otherRan);
  // The five registers hold 1 to 5, which add up to 15; a single value lost in the switch changes
  // the sum.
  EXPECT_EQ(sum, 1u + 2 + 3 + 4 + 5);
}

// Runs on a pthread outside the scheduler and touches the VM only through wakeWithValue; the 42
// comes back in result1.
void* wakeLater(void* sync) {
  timespec t{0, 20 * 1000000L};
  nanosleep(&t, nullptr);
  ThreadSyncs::wakeWithValue(static_cast<ThreadSync*>(sync), 42);
  return nullptr;
}

TEST_F(SchedulerTest, AThreadSyncIsWokenFromANativeThread) {
  ThreadSync* sync = nullptr;
  ASSERT_EQ(thrownBy([&] { sync = ThreadSyncs::create(); }), nullptr);
  bool timedOut = false;
  bool waitingForEver = false;
  bool signalled = false;
  ObjectHeader* second = nullptr;
  startThread([&] {
    // The limit is in microseconds: 10 * 1000 is 10 ms. Nothing can wake the sync yet, since the
    // waker is created only after waitingForEver is set.
    thrownBy([&] { timedOut = !ThreadSyncs::waitTimed(sync, 10 * 1000); });
    // The thread does not give way between this line and the wait below, so once the host sees the
    // flag, the thread has reached that wait.
    waitingForEver = true;
    thrownBy([&] { signalled = ThreadSyncs::wait(sync); });
  });
  // Runs while the first thread is inside its timed wait.
  startThread([&] { second = thrownBy([&] { ThreadSyncs::wait(sync); }); });
  pthread_t waker;
  bool started = false;
  // The host lends the processor in short turns so that it can start the waker between them. The
  // bound of 1000 rounds keeps a lost wake-up from looping here for ever.
  for (int i = 0; i < 1000 && !signalled; i++) {
    int32_t r = Scheduler::runForHost(10);
    if (r == Scheduler::kRunEnded) break;
    if (!started && waitingForEver) {
      pthread_create(&waker, nullptr, &wakeLater, sync);
      started = true;
    }
    sleepMillis(5);
  }
  // Must hold before the join: waker has no value unless pthread_create was reached.
  ASSERT_TRUE(started);
  pthread_join(waker, nullptr);
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(timedOut) << "nobody woke it within 10 ms";
  EXPECT_TRUE(signalled);
  EXPECT_EQ(sync->result1, 42);
  // A sync takes one waiter at a time; a second wait throws instead of queueing.
  EXPECT_TRUE(is(second, KnownClass::Error));
}

TEST_F(SchedulerTest, TheSliceTimerPreemptsABusyThread) {
  Scheduler::start();
  bool otherRan = false;
  startThread([&] {
    int64_t start = Scheduler::now();
    // Polls like compiled code until the timer has handed the processor over.
    while (!otherRan && millisSince(start) < 30000) Scheduler::checkReschedule();
  });
  startThread([&] { otherRan = true; });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(otherRan);
}

// Native code that runs past the headroom of a Java thread's stack stops
// the VM at the next switch.
TEST_F(SchedulerTest, NativeCodeBelowTheHeadroomIsCaught) {
  // A death test runs its block in a child process, so the damaged stack does not reach the tests
  // that follow.
  EXPECT_DEATH(
      {
        startThread([] {
          VMThread* self = Scheduler::currentThread();
          // What a runaway native does: its frames reach the reserve.
          auto* low = reinterpret_cast<volatile uint32_t*>(self->stackLimitBase - ThreadStacks::kReserve);
          // Overwriting the canary words imitates the overflow without deep recursion; volatile
          // keeps the compiler from dropping the writes. The damage goes unnoticed until the yield
          // below switches away.
          for (uint32_t i = 0; i < ThreadStacks::kCanaryWords; i++) low[i] = 0;
          VMThreads::yield();
        });
        runAll();
      },
      "overflowed the stack headroom");
}

uint64_t nativeThatYields(uint32_t, uint32_t, uint32_t) {
  VMThreads::yield();
  return 0;
}

// One native stack serves every thread: a native method never switches.
TEST_F(SchedulerTest, NoThreadSwitchesWhileANativeRuns) {
  EXPECT_DEATH(
      {
        NativeStack::create();
        startThread([] {
          // The native's address travels as an argument through test_call_bridged. Its yield would
          // hand over to the second thread while its frame is still on the shared native stack,
          // and the NativeStack::inUse check stops the VM instead.
          callJava(reinterpret_cast<CodeAddress>(&test_call_bridged), 0,
                   reinterpret_cast<uint32_t>(&nativeThatYields));
        });
        startThread([] {});  // ready to take over
        runAll();
      },
      "NativeStack::inUse");
}

}  // namespace
}  // namespace vylo::testing
