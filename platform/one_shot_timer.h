// A timer on its own thread that calls a callback once, a given time after it
// was armed. Re-arming before it fires moves the deadline. The time slice of
// the scheduler runs on one: the callback only stores a flag word.
#pragma once

#include <pthread.h>

#include <cstdint>

namespace vylo::platform {

class OneShotTimer {
 public:
  using Callback = void (*)(void* user);

  OneShotTimer(Callback callback, void* user);
  ~OneShotTimer();
  OneShotTimer(const OneShotTimer&) = delete;
  OneShotTimer& operator=(const OneShotTimer&) = delete;

  void arm(uint32_t ms);
  void cancel();

 private:
  static void* run(void* self);

  Callback callback_;
  void* user_;
  pthread_t thread_;
  pthread_mutex_t mutex_;
  pthread_cond_t cond_;
  int64_t deadlineMicros_ = -1;  // -1: not armed
  bool stopping_ = false;
};

}  // namespace vylo::platform
