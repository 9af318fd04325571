// A condition variable whose timed waits run on the monotonic clock.
#pragma once

#include <pthread.h>

namespace vylo::platform {

inline void initMonotonicCond(pthread_cond_t* cond) {
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_init(cond, &attr);
  pthread_condattr_destroy(&attr);
}

}  // namespace vylo::platform
