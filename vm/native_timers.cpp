#include "vm/native_timers.h"

#include <algorithm>

#include "platform/clock.h"

namespace vylo {

namespace {
int64_t hostMillis() { return platform::monotonicMicros() / 1000; }

void signalTimer(AsyncCallRecord* record) {
  auto* timer = reinterpret_cast<TimerRecord*>(reinterpret_cast<uint8_t*>(record) - offsetof(TimerRecord, record));
  __atomic_store_n(&timer->signalFlag, 1, __ATOMIC_RELEASE);
}

uint32_t& word(TimerRecord* timer, int i) { return timer->record.words[i]; }
}  // namespace

TimerRecord* NativeTimers::head_ = nullptr;
TimerRecord* NativeTimers::runNext_ = nullptr;
NativeTimers::Clock NativeTimers::clock_ = &hostMillis;

void NativeTimers::setClock(Clock clock) { clock_ = clock != nullptr ? clock : &hostMillis; }

void NativeTimers::add(TimerRecord* timer) {
  if (contains(timer)) return;
  TimerRecord** link = &head_;
  while (*link != nullptr) link = &(*link)->next;
  timer->next = nullptr;
  *link = timer;
}

void NativeTimers::remove(TimerRecord* timer) {
  for (TimerRecord** link = &head_; *link != nullptr; link = &(*link)->next) {
    if (*link == timer) {
      *link = timer->next;
      if (runNext_ == timer) runNext_ = timer->next;  // a callback took its successor off
      timer->next = nullptr;
      return;
    }
  }
}

bool NativeTimers::contains(const TimerRecord* timer) {
  for (TimerRecord* t = head_; t != nullptr; t = t->next) {
    if (t == timer) return true;
  }
  return false;
}

void NativeTimers::clear() {
  head_ = nullptr;
  runNext_ = nullptr;
}

int32_t NativeTimers::run() {
  int64_t now = clock_();
  for (TimerRecord* timer = head_; timer != nullptr; timer = runNext_) {
    runNext_ = timer->next;
    uint32_t timeout = word(timer, async_word::kTimeout);
    if (timeout != 0) {
      timer->deadline = now + timeout;
      word(timer, async_word::kTimeout) = 0;
    }
    if (__atomic_exchange_n(&timer->signalFlag, 0, __ATOMIC_ACQ_REL) != 0) {
      word(timer, async_word::kState) = timer_state::kSignalled;
    } else {
      if (timer->deadline != 0 && now >= timer->deadline) {
        word(timer, async_word::kState) = timer_state::kExpired;
        timer->deadline = 0;
      }
      if (word(timer, async_word::kState) == timer_state::kIdle) continue;
    }
    if (timer->callback == nullptr) continue;  // armed by hand, never through Vylo_addTimer
    AsyncCallRecord* saved = AsyncCalls::current();
    AsyncCalls::setCurrent(&timer->record);
    int32_t result = timer->callback(timer, timer->user);
    AsyncCalls::setCurrent(saved);
    if (result != 0) remove(timer);
  }
  runNext_ = nullptr;
  return nextWaitAt(now);
}

int32_t NativeTimers::nextWait() { return nextWaitAt(clock_()); }

int32_t NativeTimers::nextWaitAt(int64_t now) {
  int32_t wait = kNone;
  for (TimerRecord* timer = head_; timer != nullptr; timer = timer->next) {
    if (__atomic_load_n(&timer->signalFlag, __ATOMIC_ACQUIRE) != 0) return 0;
    uint32_t timeout = word(timer, async_word::kTimeout);
    if (timeout != 0) wait = static_cast<int32_t>(std::min<uint32_t>(static_cast<uint32_t>(wait), timeout));
    if (timer->deadline != 0) {
      int64_t left = timer->deadline - now;
      if (left >= 0 && left < kNone) wait = std::min(wait, static_cast<int32_t>(left));
    }
    if (word(timer, async_word::kState) != timer_state::kIdle) wait = std::min(wait, kPollMillis);
  }
  return wait;
}

}  // namespace vylo

using namespace vylo;

AsyncCallRecord* Vylo_addTimer(TimerRecord* timer, TimerCallback callback, int32_t user) {
  NativeTimers::add(timer);
  timer->user = user;
  timer->callback = callback;
  timer->record.words[async_word::kCompletion] = reinterpret_cast<uint32_t>(&signalTimer);
  __atomic_store_n(&timer->signalFlag, 0, __ATOMIC_RELEASE);
  timer->record.words[async_word::kState] = timer_state::kArmed;
  timer->record.words[async_word::kTimeout] = 0;
  timer->deadline = 0;
  return &timer->record;
}

void Vylo_removeTimer(TimerRecord* timer) { NativeTimers::remove(timer); }

int32_t Vylo_runTimers() { return NativeTimers::run(); }

int32_t Vylo_nextTimerWait() { return NativeTimers::nextWait(); }
