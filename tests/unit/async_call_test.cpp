// Asynchronous native calls on green threads: test natives that return
// -100, completers on pthreads, the host's idle wait on "vylowakeup", late
// completions, end callbacks and the throw hook.
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include "host/host_loop.h"
#include "platform/event.h"
#include "tests/unit/thread_fixture.h"
#include "vm/async_call.h"
#include "vm/exit_status.h"
#include "vm/listener_waits.h"
#include "vm/thread_sync.h"
#include "vm/throw.h"

namespace vylo::testing {
namespace {

using Native = std::function<int32_t(AsyncCallRecord*)>;

uint32_t& stateOf(AsyncCallRecord* r) { return r->words[async_word::kState]; }

// A completer on its own pthread: completes the wait it was given the tag of.
struct Completer {
  AsyncCallRecord* record;
  uint32_t tag;
  int32_t delayMillis;
  pthread_t thread;
  bool started = false;

  void start(AsyncCallRecord* r, int32_t delay) {
    record = r;
    tag = Vylo_waitTag(r);
    delayMillis = delay;
    started = pthread_create(&thread, nullptr, &run, this) == 0;
  }
  void join() {
    if (started) pthread_join(thread, nullptr);
    started = false;
  }
  static void* run(void* self) {
    auto* c = static_cast<Completer*>(self);
    timespec t{0, c->delayMillis * 1000000L};
    nanosleep(&t, nullptr);
    Vylo_completeTaggedWait(c->record, c->tag);
    return nullptr;
  }
};

class AsyncCallTest : public ThreadTest {
 protected:
  void SetUp() override {
    ThreadTest::SetUp();
    host::createWakeupEvent();
    platform::Event::find("vylowakeup")->reset();
  }

  // The Java wrapper of an asynchronous native.
  int32_t callAsync(const Native& native) {
    int32_t result = -1;
    for (;;) {
      bool again = false;
      EXPECT_EQ(thrownBy([&] { again = AsyncCalls::step(); }), nullptr);
      if (!again) return result;
      result = native(Vylo_currentAsyncRecord());
    }
  }

  // The host loop as the run loop drives it: idle waits on "vylowakeup"
  // (at most capMillis each, so a missed wake-up fails instead of hanging).
  // The longest idle wait that was asked for without limit.
  int64_t hostLoop(int32_t capMillis = 3000) {
    int64_t longestUnlimited = 0;
    for (;;) {
      int32_t r = Scheduler::runForHost(host::kStepMillis);
      if (r == Scheduler::kRunEnded) return longestUnlimited;
      if (r <= 0) continue;
      int64_t start = Scheduler::now();
      OPL_os_waitForWakeup(std::min(r, capMillis));
      if (r == Scheduler::kForever) longestUnlimited = std::max(longestUnlimited, millisSince(start));
    }
  }
};

TEST_F(AsyncCallTest, ANativeThatFinishesAtOnceIsCalledOnce) {
  int calls = 0;
  int32_t result = 0;
  uint32_t seen = 0;
  startThread([&] {
    result = callAsync([&](AsyncCallRecord* r) {
      calls++;
      seen = stateOf(r);
      return 7;
    });
  });
  hostLoop();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, async_state::kRunning);
  EXPECT_EQ(result, 7);
}

// Each case: the native waits with a time-out; a pthread completes it after
// a delay (-1: never). What the native sees when it is called again.
TEST_F(AsyncCallTest, WaitsEndByCompletionFromAnotherThreadOrByTimeOut) {
  struct Case {
    int32_t timeoutMillis, completeAfterMillis;
    uint32_t seen;
    int32_t atLeastMillis;
  } cases[] = {
      {0, 40, async_state::kSignalled, 40},   // without limit: only the completion ends it
      {50, -1, async_state::kTimedOut, 50},   // nothing completes it
      {2000, 20, async_state::kSignalled, 20},
  };
  for (const Case& c : cases) {
    Completer completer;
    uint32_t seen = 0;
    int calls = 0;
    int64_t elapsed = 0;
    uint8_t* buffer = nullptr;
    bool bufferKept = false;
    startThread([&] {
      int64_t start = Scheduler::now();
      int32_t result = callAsync([&](AsyncCallRecord* r) {
        calls++;
        if (stateOf(r) == async_state::kRunning) {
          buffer = static_cast<uint8_t*>(Vylo_waitBuffer(r));
          std::fill(buffer, buffer + Vylo_waitBufferSize(), 0x5a);
          if (c.completeAfterMillis >= 0) completer.start(r, c.completeAfterMillis);
          r->words[async_word::kTimeout] = static_cast<uint32_t>(c.timeoutMillis);
          stateOf(r) = async_state::kWaiting;
          return kAsyncPending;
        }
        seen = stateOf(r);
        bufferKept = Vylo_waitBuffer(r) == buffer && std::all_of(buffer, buffer + 128, [](uint8_t b) { return b == 0x5a; });
        return 1;
      });
      EXPECT_EQ(result, 1);
      elapsed = millisSince(start);
    });
    int64_t idle = hostLoop();
    completer.join();
    EXPECT_EQ(calls, 2) << c.timeoutMillis;
    EXPECT_EQ(seen, c.seen) << c.timeoutMillis;
    EXPECT_GE(elapsed, c.atLeastMillis) << c.timeoutMillis;
    EXPECT_TRUE(bufferKept) << "the data area holds the native's state across the wait";
    if (c.timeoutMillis == 0) {
      EXPECT_LT(idle, 1000) << "the completion woke the host's unlimited idle wait";
    }
  }
}

// The late completer kept the tag of a first call that ended (by its
// time-out, or at once without waiting); the next call of the same thread
// waits, and must not take that completion for its own.
TEST_F(AsyncCallTest, ACompletionAfterItsCallEndedLeavesTheNextCallAlone) {
  for (bool firstWaits : {true, false}) {
    uint32_t staleTag = 0;
    AsyncCallRecord* staleRecord = nullptr;
    uint32_t first = 0, second = 0;
    startThread([&] {
      callAsync([&](AsyncCallRecord* r) {
        if (stateOf(r) != async_state::kRunning) return static_cast<int32_t>(first = stateOf(r));
        staleRecord = r;
        staleTag = Vylo_waitTag(r);
        if (!firstWaits) return static_cast<int32_t>(first = stateOf(r));  // the result was there after all
        r->words[async_word::kTimeout] = 10;
        stateOf(r) = async_state::kWaiting;
        return kAsyncPending;
      });
      callAsync([&](AsyncCallRecord* r) {
        if (stateOf(r) != async_state::kRunning) return static_cast<int32_t>(second = stateOf(r));
        Vylo_completeTaggedWait(staleRecord, staleTag);  // arrives while this call starts its wait
        r->words[async_word::kTimeout] = 60;
        stateOf(r) = async_state::kWaiting;
        return kAsyncPending;
      });
    });
    hostLoop();
    EXPECT_EQ(first, firstWaits ? async_state::kTimedOut : async_state::kRunning);
    EXPECT_EQ(second, async_state::kTimedOut) << "the stale completion signalled the next call; first waits " << firstWaits;
  }
}

// The second half of a completion (its signal) on a pthread, held back
// until the thread's next call waits, or for at most a tenth of a second:
// only a wait's end that took the signal itself goes on before that.
struct LateSignal {
  AsyncCallRecord* record = nullptr;
  std::atomic<bool> nextCallWaits{false};
  pthread_t thread;
  bool started = false;

  void start(AsyncCallRecord* r) {
    record = r;
    started = pthread_create(&thread, nullptr, &run, this) == 0;
  }
  void join() {
    if (started) pthread_join(thread, nullptr);
    started = false;
  }
  static void* run(void* self) {
    auto* s = static_cast<LateSignal*>(self);
    for (int i = 0; i < 100 && !s->nextCallWaits.load(); i++) {
      timespec t{0, 1000000L};
      nanosleep(&t, nullptr);
    }
    Vylo_completeWait(s->record);
    return nullptr;
  }
};

// A completer claimed the wait (made its tag odd) but had not stored its
// signal yet when the wait timed out. The wait's end takes that signal when
// it comes, so the signal never ends the thread's next wait: that one times
// out. A wait's end that did not take it would leave it for the next wait.
TEST_F(AsyncCallTest, ACompletionRacingTheTimeOutLeavesNoSignalBehind) {
  LateSignal late;
  uint32_t first = 0, second = 0;
  startThread([&] {
    callAsync([&](AsyncCallRecord* r) {
      if (stateOf(r) != async_state::kRunning) return static_cast<int32_t>(first = stateOf(r));
      uint32_t tag = Vylo_waitTag(r);
      EXPECT_TRUE(__atomic_compare_exchange_n(&AsyncCalls::syncOf(r)->asyncTag, &tag, tag + 1, false,
                                              __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE));  // the claim
      late.start(r);
      r->words[async_word::kTimeout] = 1;
      stateOf(r) = async_state::kWaiting;
      return kAsyncPending;
    });
    callAsync([&](AsyncCallRecord* r) {
      if (stateOf(r) != async_state::kRunning) return static_cast<int32_t>(second = stateOf(r));
      late.nextCallWaits = true;
      r->words[async_word::kTimeout] = 200;
      stateOf(r) = async_state::kWaiting;
      return kAsyncPending;
    });
  });
  hostLoop();
  late.join();
  EXPECT_EQ(first, async_state::kSignalled) << "the claimed completion is the first call's";
  EXPECT_EQ(second, async_state::kTimedOut) << "its signal ended the next call's wait";
}

std::atomic<int> endRuns{0};
AsyncCallRecord* endRecord = nullptr;
AsyncCallRecord* waitingRecord = nullptr;
AsyncCallRecord* endRecordOf() { return waitingRecord; }
void countEnd(AsyncCallRecord* r) {
  endRuns++;
  endRecord = r;
}

TEST_F(AsyncCallTest, AnAbandonedWaitStaysReachableUntilItsEndCallbackRan) {
  endRuns = 0;
  AsyncCallRecord* record = nullptr;
  startThread([&] {
    callAsync([&](AsyncCallRecord* r) {
      if (stateOf(r) != async_state::kRunning) return 0;
      record = r;
      r->words[async_word::kEnd] = reinterpret_cast<uint32_t>(&countEnd);
      stateOf(r) = async_state::kWaiting;  // without limit, and never completed
      return kAsyncPending;
    });
  });
  while (Scheduler::runForHost(host::kStepMillis) != Scheduler::kForever) {
  }
  ASSERT_NE(record, nullptr);
  waitingRecord = record;
  EXPECT_EQ(AsyncCalls::pendingEndCount(), 1);
  // Roots of the collectors: the pending list holds the sync.
  int found = 0;
  AsyncCalls::visitRoots(
      [](ObjectHeader** slot, void* context) {
        if (*slot == reinterpret_cast<ObjectHeader*>(AsyncCalls::syncOf(endRecordOf()))) (*static_cast<int*>(context))++;
      },
      &found);
  EXPECT_EQ(found, 1);
  // The run ends with the thread still waiting: its completer is told to forget it.
  AsyncCalls::endAll();
  EXPECT_EQ(endRuns, 1);
  EXPECT_EQ(endRecord, record);
  EXPECT_EQ(AsyncCalls::pendingEndCount(), 0);
  EXPECT_EQ(record->words[async_word::kEnd], 0u);
}

TEST_F(AsyncCallTest, AThrowInTheThreadEndsItsCallAndRunsTheEndCallbackOnce) {
  endRuns = 0;
  ObjectHeader* thrown = nullptr;
  uint32_t stateAfter = 99;
  int32_t secondResult = 0;
  startThread([&] {
    thrown = thrownBy([&] {
      callAsync([&](AsyncCallRecord* r) -> int32_t {
        r->words[async_word::kEnd] = reinterpret_cast<uint32_t>(&countEnd);
        Throw::raise(KnownClass::IllegalArgumentException);
      });
    });
    stateAfter = Scheduler::currentThreadSync()->asyncCall.words[async_word::kState];
    secondResult = callAsync([](AsyncCallRecord* r) { return static_cast<int32_t>(stateOf(r)); });
  });
  hostLoop();
  EXPECT_NE(thrown, nullptr);
  EXPECT_EQ(endRuns, 1);
  EXPECT_EQ(stateAfter, async_state::kIdle);
  EXPECT_EQ(secondResult, static_cast<int32_t>(async_state::kRunning)) << "the next call starts afresh";
}

TEST_F(AsyncCallTest, CallAgainRunsTheNativeAfterAYieldWithStateSignalled) {
  std::vector<uint32_t> seen;
  startThread([&] {
    callAsync([&](AsyncCallRecord* r) {
      seen.push_back(stateOf(r));
      if (seen.size() == 1) stateOf(r) = async_state::kCallAgain;
      return 0;
    });
  });
  hostLoop();
  EXPECT_EQ(seen, (std::vector<uint32_t>{async_state::kRunning, async_state::kSignalled}));
}

const uint16_t kInbox[] = {'i', 'n'};

TEST_F(AsyncCallTest, AListenerWakeCompletesTheThreadThatJoined) {
  ListenerEntry* head = nullptr;
  std::vector<int32_t> added;
  uint32_t joinerSaw = 0;
  startThread([&] {  // the owner starts the operation and goes on
    callAsync([&](AsyncCallRecord*) { return added.emplace_back(Vylo_addListenerWait(&head, kInbox, 2, 1)); });
  });
  startThread([&] {
    callAsync([&](AsyncCallRecord* r) {
      if (stateOf(r) != async_state::kRunning) return static_cast<int32_t>(joinerSaw = stateOf(r));
      added.push_back(Vylo_addListenerWait(&head, kInbox, 2, 1));
      stateOf(r) = async_state::kWaiting;  // without limit
      return kAsyncPending;
    });
  });
  while (Scheduler::runForHost(host::kStepMillis) != Scheduler::kForever) {
  }
  Vylo_wakeListeners(&head, 0, 1);  // the operation reports
  hostLoop();
  EXPECT_EQ(added, (std::vector<int32_t>{listener_result::kCreated, listener_result::kJoined}));
  EXPECT_EQ(joinerSaw, async_state::kSignalled);
  EXPECT_EQ(head, nullptr);
}

TEST_F(AsyncCallTest, AListenerWakeLeavesAJoinedWaitThatTimedOut) {
  ListenerEntry* head = nullptr;
  uint32_t first = 0, second = 0;
  startThread([&] {
    AsyncCallRecord owner{};
    owner.words[async_word::kCompletion] = reinterpret_cast<uint32_t>(&countEnd);  // a native-owned record
    AsyncCalls::setCurrent(&owner);
    Vylo_addListenerWait(&head, kInbox, 2, 1);
    AsyncCalls::setCurrent(nullptr);
    callAsync([&](AsyncCallRecord* r) {
      if (stateOf(r) != async_state::kRunning) return static_cast<int32_t>(first = stateOf(r));
      EXPECT_EQ(Vylo_addListenerWait(&head, kInbox, 2, 1), listener_result::kJoined);
      r->words[async_word::kTimeout] = 10;
      stateOf(r) = async_state::kWaiting;
      return kAsyncPending;
    });
    callAsync([&](AsyncCallRecord* r) {
      if (stateOf(r) != async_state::kRunning) return static_cast<int32_t>(second = stateOf(r));
      Vylo_wakeListeners(&head, 0, 1);  // the operation reports late
      r->words[async_word::kTimeout] = 60;
      stateOf(r) = async_state::kWaiting;
      return kAsyncPending;
    });
  });
  hostLoop();
  EXPECT_EQ(first, async_state::kTimedOut);
  EXPECT_EQ(second, async_state::kTimedOut);
  EXPECT_EQ(head, nullptr);
}

TEST_F(AsyncCallTest, AnUndefinedStateStopsTheVm) {
  startThread([&] {
    callAsync([](AsyncCallRecord* r) {
      stateOf(r) = 6;
      return 0;
    });
  });
  EXPECT_EXIT(hostLoop(), ::testing::ExitedWithCode(exit_status::kFatalError), "Undefined asynch state");
}

}  // namespace
}  // namespace vylo::testing
