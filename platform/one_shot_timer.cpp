#include "platform/one_shot_timer.h"

#include <ctime>

#include "platform/clock.h"
#include "platform/monotonic_cond.h"

namespace vylo::platform {

OneShotTimer::OneShotTimer(Callback callback, void* user) : callback_(callback), user_(user) {
  pthread_mutex_init(&mutex_, nullptr);
  initMonotonicCond(&cond_);
  pthread_create(&thread_, nullptr, run, this);
}

OneShotTimer::~OneShotTimer() {
  pthread_mutex_lock(&mutex_);
  stopping_ = true;
  pthread_cond_signal(&cond_);
  pthread_mutex_unlock(&mutex_);
  pthread_join(thread_, nullptr);
  pthread_cond_destroy(&cond_);
  pthread_mutex_destroy(&mutex_);
}

void OneShotTimer::arm(uint32_t ms) {
  pthread_mutex_lock(&mutex_);
  deadlineMicros_ = monotonicMicros() + static_cast<int64_t>(ms) * 1000;
  pthread_cond_signal(&cond_);
  pthread_mutex_unlock(&mutex_);
}

void OneShotTimer::cancel() {
  pthread_mutex_lock(&mutex_);
  deadlineMicros_ = -1;
  pthread_cond_signal(&cond_);
  pthread_mutex_unlock(&mutex_);
}

void* OneShotTimer::run(void* arg) {
  auto* self = static_cast<OneShotTimer*>(arg);
  pthread_mutex_lock(&self->mutex_);
  while (!self->stopping_) {
    if (self->deadlineMicros_ < 0) {
      pthread_cond_wait(&self->cond_, &self->mutex_);
      continue;
    }
    int64_t now = monotonicMicros();
    if (now < self->deadlineMicros_) {
      timespec until{static_cast<time_t>(self->deadlineMicros_ / 1000000),
                     static_cast<long>(self->deadlineMicros_ % 1000000 * 1000)};
      pthread_cond_timedwait(&self->cond_, &self->mutex_, &until);
      continue;  // re-read: the timer may have been moved, cancelled or stopped
    }
    self->deadlineMicros_ = -1;
    pthread_mutex_unlock(&self->mutex_);
    self->callback_(self->user_);
    pthread_mutex_lock(&self->mutex_);
  }
  pthread_mutex_unlock(&self->mutex_);
  return nullptr;
}

}  // namespace vylo::platform
