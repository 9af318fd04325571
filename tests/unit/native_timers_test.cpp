// Native timers served by the host step, on a clock the test sets, and what
// they make the host step wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_loop.h"
#include "host/host_neighbours.h"
#include "host/host_run_state.h"
#include "vm/host_vm_hooks.h"
#include "vm/native_timers.h"

namespace vylo {
namespace {

int64_t testNow = 1000000;
int64_t testClock() { return testNow; }

struct Probe {
  TimerRecord timer{};
  std::string name;
  std::string* log = nullptr;
  int calls = 0;
  uint32_t seen = 0;
  uint32_t stateAfter = timer_state::kIdle;  // what the callback leaves
  int32_t result = 0;
  void (*during)(Probe*) = nullptr;
};

int32_t probeCallback(TimerRecord* timer, int32_t user) {
  auto* p = reinterpret_cast<Probe*>(user);
  EXPECT_EQ(timer, &p->timer);
  EXPECT_EQ(AsyncCalls::current(), &timer->record) << "the timer's record is the current one while it runs";
  p->calls++;
  p->seen = timer->record.words[async_word::kState];
  timer->record.words[async_word::kState] = p->stateAfter;
  if (p->log != nullptr) *p->log += p->name;
  if (p->during != nullptr) p->during(p);
  return p->result;
}

AsyncCallRecord* arm(Probe& p) { return Vylo_addTimer(&p.timer, &probeCallback, reinterpret_cast<int32_t>(&p)); }

class NativeTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeTimers::clear();
    NativeTimers::setClock(&testClock);
  }
  void TearDown() override {
    NativeTimers::clear();
    NativeTimers::setClock(nullptr);  // later tests run on the host's clock
    // The host step's test leaves no run state, callback or hooks behind.
    Vylo_initRunState(0, nullptr, nullptr);
    host::useVmHooks(nullptr);
  }
};

constexpr int64_t kNoDeadline = 0;

// One timer per row, set up after a first run left it idle (or armed).
TEST_F(NativeTimersTest, WhatARunCallsAndWhatItAnswers) {
  struct Row {
    const char* what;
    uint32_t state;       // before the run
    uint32_t timeout;     // stored before the run
    int64_t deadline;     // relative to now; kNoDeadline none
    bool signal;
    uint32_t stateAfter;  // left by the callback
    int calls;
    uint32_t seen;
    int32_t answer;
  } rows[] = {
      {"armed, nothing pending", timer_state::kArmed, 0, kNoDeadline, false, timer_state::kArmed, 1, 2, 50},
      {"idle", timer_state::kIdle, 0, kNoDeadline, false, timer_state::kIdle, 0, 0, NativeTimers::kNone},
      {"idle with a time-out", timer_state::kIdle, 100, kNoDeadline, false, timer_state::kIdle, 0, 0, 100},
      {"deadline passed", timer_state::kIdle, 0, -5, false, timer_state::kIdle, 1, 4, NativeTimers::kNone},
      {"deadline reached now", timer_state::kIdle, 0, 1, false, timer_state::kIdle, 1, 4, NativeTimers::kNone},
      {"deadline ahead", timer_state::kIdle, 0, 30, false, timer_state::kIdle, 0, 0, 30},
      {"signalled before its deadline", timer_state::kIdle, 0, 30, true, timer_state::kIdle, 1, 3, 30},
      {"deadline beyond the answer's range", timer_state::kIdle, 0, 3000000000LL, false, timer_state::kIdle, 0, 0,
       NativeTimers::kNone},
      {"armed, the callback goes idle", timer_state::kArmed, 0, kNoDeadline, false, timer_state::kIdle, 1, 2,
       NativeTimers::kNone},
  };
  for (const Row& row : rows) {
    NativeTimers::clear();
    Probe p;
    AsyncCallRecord* record = arm(p);
    record->words[async_word::kState] = row.state;
    record->words[async_word::kTimeout] = row.timeout;
    // "deadline reached now" is 1 ms ahead, then the clock moves on.
    p.timer.deadline = row.deadline == kNoDeadline ? 0 : testNow + row.deadline;
    if (row.deadline == 1) testNow += 1;
    if (row.signal) Vylo_completeWait(record);
    p.stateAfter = row.stateAfter;
    EXPECT_EQ(Vylo_runTimers(), row.answer) << row.what;
    EXPECT_EQ(p.calls, row.calls) << row.what;
    if (row.calls > 0) {
      EXPECT_EQ(p.seen, row.seen) << row.what;
    }
    EXPECT_EQ(p.timer.signalFlag, 0) << row.what;
    EXPECT_EQ(record->words[async_word::kTimeout], 0u) << row.what;
  }
}

TEST_F(NativeTimersTest, ATimeOutSetByACallbackCountsInTheSameRunsAnswer) {
  Probe p;
  p.during = [](Probe* self) { self->timer.record.words[async_word::kTimeout] = 70; };
  arm(p);
  EXPECT_EQ(Vylo_runTimers(), 70);
  p.during = nullptr;
  EXPECT_EQ(Vylo_runTimers(), 70) << "the next run makes it the deadline";
  EXPECT_EQ(p.calls, 1);
  testNow += 70;
  EXPECT_EQ(Vylo_runTimers(), NativeTimers::kNone);
  EXPECT_EQ(p.calls, 2);
  EXPECT_EQ(p.seen, timer_state::kExpired);
}

TEST_F(NativeTimersTest, ASignalFromAnotherThreadMakesTheAnswerZeroUntilServed) {
  Probe p;
  AsyncCallRecord* record = arm(p);
  EXPECT_EQ(Vylo_runTimers(), NativeTimers::kNone);  // the callback left it idle
  Vylo_completeWait(record);
  EXPECT_EQ(Vylo_nextTimerWait(), 0);
  EXPECT_EQ(Vylo_runTimers(), NativeTimers::kNone);
  EXPECT_EQ(p.seen, timer_state::kSignalled);
}

TEST_F(NativeTimersTest, TimersLeavingTheListDuringARunDoNotStopIt) {
  std::string log;
  Probe a, b, c, d;
  for (auto [p, name] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}, {&d, "d"}}) {
    p->name = name;
    p->log = &log;
    p->stateAfter = timer_state::kArmed;
    arm(*p);
  }
  a.during = [](Probe* self) { Vylo_removeTimer(&self->timer); };  // unlinks itself
  b.result = 1;                                                      // leaves by its result
  static Probe* victim;
  victim = &d;
  c.during = [](Probe*) { Vylo_removeTimer(&victim->timer); };  // takes its successor off
  Vylo_runTimers();
  EXPECT_EQ(log, "abc");
  log.clear();
  Vylo_runTimers();
  EXPECT_EQ(log, "c");
  EXPECT_FALSE(NativeTimers::contains(&a.timer));
  EXPECT_FALSE(NativeTimers::contains(&d.timer));
}

TEST_F(NativeTimersTest, AddingAgainRearmsWithoutAddingTwice) {
  std::string log;
  Probe p;
  p.name = "p";
  p.log = &log;
  AsyncCallRecord* record = arm(p);
  record->words[async_word::kTimeout] = 40;
  Vylo_runTimers();
  ASSERT_NE(p.timer.deadline, 0);
  EXPECT_EQ(arm(p), record);
  EXPECT_EQ(p.timer.deadline, 0);
  EXPECT_EQ(record->words[async_word::kState], timer_state::kArmed);
  log.clear();
  Vylo_runTimers();
  EXPECT_EQ(log, "p") << "once, though added twice";
  EXPECT_EQ(Vylo_waitBuffer(record), &record->words[async_word::kScratch]) << "the inline area";
}

// The host step with a fake VM whose Java time runs `java`.
void (*java)() = nullptr;
void fakeStart(int32_t, const char* const*) {}
int32_t fakeRunForHost(int32_t) {
  if (java != nullptr) java();
  return host::kNoTimer;
}
int32_t fakeExitCode() { return 0; }
void fakeShutdown() {}
constexpr host::VmRunHooks kFakeHooks = {fakeStart, fakeRunForHost, fakeExitCode, fakeShutdown, nullptr};
int32_t ignoreState(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

Probe* stepTimer = nullptr;

TEST_F(NativeTimersTest, TheHostStepWaitsNoLongerThanItsTimersNeed) {
  struct Row {
    const char* what;
    uint32_t stateAfter;  // what the timer's callback leaves at the step's run
    void (*java)();
    int32_t wait;
  } rows[] = {
      {"no timer waits", timer_state::kIdle, nullptr, host::kNoTimer},
      {"an armed timer is polled", timer_state::kArmed, nullptr, NativeTimers::kPollMillis},
      {"a time-out stored while Java ran", timer_state::kIdle,
       [] { stepTimer->timer.record.words[async_word::kTimeout] = 40; }, 40},
      {"a signal while Java ran", timer_state::kIdle, [] { Vylo_completeWait(&stepTimer->timer.record); }, 0},
  };
  host::useVmHooks(&kFakeHooks);
  for (const Row& row : rows) {
    NativeTimers::clear();
    Vylo_initRunState(0, nullptr, &ignoreState);
    Vylo_setRunState(host::kStateRun, 0, nullptr);
    Probe p;
    stepTimer = &p;
    p.stateAfter = row.stateAfter;
    arm(p);
    java = row.java;
    EXPECT_EQ(Vylo_runHostStep(host::kStepMillis), row.wait) << row.what;
    java = nullptr;
  }
}

}  // namespace
}  // namespace vylo
