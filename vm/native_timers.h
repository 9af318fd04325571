// Native timers: asynchronous work that belongs to no Java thread, served by
// the host step (Vylo_runTimers) on the VM thread.
//
// A TimerRecord is allocated and freed by its native owner and is on one
// global list, in order of addition. Its AsyncCallRecord's completion
// callback only sets the signal flag (one store, from any thread); the next
// timer run turns the flag into state 3 and calls the callback. A time-out
// stored on the record becomes its deadline at the next run; state 4 means
// the deadline passed. A timer in any state but 1 (idle) is called at every
// run; a callback result other than 0 takes the timer off the list.
#pragma once

#include <cstdint>

#include "vm/async_call.h"

namespace vylo {

namespace timer_state {
constexpr uint32_t kIdle = 1;
constexpr uint32_t kArmed = 2;
constexpr uint32_t kSignalled = 3;
constexpr uint32_t kExpired = 4;
}  // namespace timer_state

struct TimerRecord;
using TimerCallback = int32_t (*)(TimerRecord* timer, int32_t user);

struct TimerRecord {
  TimerRecord* next;
  int32_t user;
  TimerCallback callback;
  int64_t deadline;  // host clock ms; 0 none
  AsyncCallRecord record;
  uint8_t dataRest[kWaitBufferSize - 4];  // the data area begins at the record's scratch word
  int32_t signalFlag;
};

class NativeTimers {
 public:
  static constexpr int32_t kNone = 2147483647;
  static constexpr int32_t kPollMillis = 50;  // the wait bound while a timer is called at every run

  // Serves the timers; the ms the host may wait for them (see nextWait).
  static int32_t run();
  // 0 when a signal is pending; else the least of the ms to each deadline,
  // each time-out not yet turned into a deadline, and kPollMillis when a
  // timer will be called at the next run anyway; kNone when nothing waits.
  static int32_t nextWait();

  static void add(TimerRecord* timer);
  static void remove(TimerRecord* timer);
  static bool contains(const TimerRecord* timer);
  static void clear();  // forgets every timer (tests)

  using Clock = int64_t (*)();  // host clock ms
  // Tests: the clock the timers read; null goes back to the host's.
  static void setClock(Clock clock);
  static int64_t now() { return clock_(); }

 private:
  static int32_t nextWaitAt(int64_t now);

  static TimerRecord* head_;
  static TimerRecord* runNext_;  // the successor a run serves next
  static Clock clock_;
};

}  // namespace vylo

extern "C" {
// Arms the timer (state 2, no deadline, no time-out, no signal) and appends it
// to the list unless it is on it; its record's address.
vylo::AsyncCallRecord* Vylo_addTimer(vylo::TimerRecord* timer, vylo::TimerCallback callback, int32_t user);
// Takes it off the list (its owner frees it); also from its own callback.
void Vylo_removeTimer(vylo::TimerRecord* timer);
int32_t Vylo_runTimers();
// nextWait after Java ran: a time-out stored meanwhile shortens the host's wait.
int32_t Vylo_nextTimerWait();
}
