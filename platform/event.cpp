/*
 * Builds events from a flag, a mutex and a condition variable, and keeps a fixed table of named
 * ones. set raises the flag and wakes waiters; wait sleeps until the flag is up or its deadline
 * passes. An auto-reset flag is cleared by the wait that sees it, under the same lock, so one set
 * releases one wait.
 */
#include "platform/event.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/monotonic_cond.h"

namespace vylo::platform {

Event::Event(bool autoReset, bool initiallySet) : autoReset_(autoReset), set_(initiallySet) {
  pthread_mutex_init(&mutex_, nullptr);
  initMonotonicCond(&cond_);
}

Event::~Event() {
  pthread_cond_destroy(&cond_);
  pthread_mutex_destroy(&mutex_);
}

void Event::set() {
  pthread_mutex_lock(&mutex_);
  set_ = true;
  if (autoReset_) pthread_cond_signal(&cond_);
  else pthread_cond_broadcast(&cond_);
  pthread_mutex_unlock(&mutex_);
}

void Event::reset() {
  pthread_mutex_lock(&mutex_);
  set_ = false;
  pthread_mutex_unlock(&mutex_);
}

bool Event::wait(int32_t ms) {
  timespec deadline;
  if (ms != kInfinite) {
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // Whole seconds are carried out of the nanoseconds: with tv_nsec at 900000000, 1200 ms gives
    // 1100000000 here, so tv_sec grows by 2 and tv_nsec becomes 100000000, below the billion that
    // pthread_cond_timedwait demands.
    int64_t nanos = deadline.tv_nsec + static_cast<int64_t>(ms % 1000) * 1000000;
    deadline.tv_sec += ms / 1000 + nanos / 1000000000;
    deadline.tv_nsec = static_cast<long>(nanos % 1000000000);
  }
  pthread_mutex_lock(&mutex_);
  int rc = 0;
  // Tested in a loop because a wake-up can be spurious, or another waiter may have taken the flag
  // first.
  while (!set_ && rc != ETIMEDOUT) {
    rc = ms == kInfinite ? pthread_cond_wait(&cond_, &mutex_)
                         : pthread_cond_timedwait(&cond_, &mutex_, &deadline);
  }
  bool wasSet = set_;
  if (wasSet && autoReset_) set_ = false;
  pthread_mutex_unlock(&mutex_);
  return wasSet;
}

namespace {
struct NamedEvent {
  char name[32];
  Event* event;
};
constexpr int kMaxNamed = 16;
NamedEvent namedEvents[kMaxNamed];
std::mutex namedLock;

Event* lookup(const char* name) {
  for (NamedEvent& n : namedEvents) {
    if (n.event != nullptr && std::strcmp(n.name, name) == 0) return n.event;
  }
  return nullptr;
}
}  // namespace

Event* Event::named(const char* name, bool autoReset, bool initiallySet) {
  std::lock_guard<std::mutex> guard(namedLock);
  // An event that exists is returned as it is; the kind and initial state passed in are then
  // ignored.
  if (Event* e = lookup(name)) return e;
  // The final NUL needs room too, so the longest name has 31 bytes.
  if (std::strlen(name) >= sizeof(NamedEvent::name)) return nullptr;
  for (NamedEvent& n : namedEvents) {
    if (n.event == nullptr) {
      std::strcpy(n.name, name);
      n.event = new Event(autoReset, initiallySet);  // lives as long as the process
      return n.event;
    }
  }
  return nullptr;
}

Event* Event::find(const char* name) {
  std::lock_guard<std::mutex> guard(namedLock);
  return lookup(name);
}

}  // namespace vylo::platform
