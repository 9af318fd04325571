// Events that native threads set to wake a waiting thread: auto-reset (a set
// releases one wait, then clears) or manual-reset (stays set until reset).
// Named events ("vylowakeup", "vyloclose") are shared within the process.
// Waits measure time on the monotonic clock, so a wall-clock change never
// stretches or cuts them.
#pragma once

#include <pthread.h>

#include <cstdint>

namespace vylo::platform {

class Event {
 public:
  static constexpr int32_t kInfinite = -1;

  Event(bool autoReset, bool initiallySet);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void set();
  void reset();
  // True when the event was set within the time (ms; kInfinite waits for ever).
  bool wait(int32_t ms);

  // The process-wide event of that name, created on first use with the given
  // kind; null when the name table is full.
  static Event* named(const char* name, bool autoReset, bool initiallySet);
  // The named event if it exists, else null.
  static Event* find(const char* name);

 private:
  pthread_mutex_t mutex_;
  pthread_cond_t cond_;
  bool autoReset_;
  bool set_;
};

}  // namespace vylo::platform
