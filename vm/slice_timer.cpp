/*
 * Arms a one-shot timer whose callback sets the reschedule flag while slices are enabled; restart
 * does nothing until start has created the timer.
 */
#include "vm/slice_timer.h"

#include "platform/one_shot_timer.h"

extern "C" {
std::atomic<uint32_t> vylo_reschedule_flag{0};
}
static_assert(sizeof(std::atomic<uint32_t>) == 4, "compiled code reads the flag as one word");

namespace vylo {

std::atomic<int> SliceTimer::enabled_{0};
uint32_t SliceTimer::sliceMs_ = 10;

namespace {
platform::OneShotTimer* timer = nullptr;
}

void SliceTimer::setTimeSlice(uint32_t micros) {
  // Whole milliseconds, rounded down but at least 1: 2500 gives 2, 400 gives 1.
  sliceMs_ = micros / 1000 > 0 ? micros / 1000 : 1;
  setEnabled(true);
}

void SliceTimer::start() {
  if (timer == nullptr) timer = new platform::OneShotTimer(&SliceTimer::fired, nullptr);
  timer->arm(sliceMs_);
}

void SliceTimer::restart() {
  if (timer != nullptr) timer->arm(sliceMs_);
}

void SliceTimer::stop() {
  delete timer;
  timer = nullptr;
  setEnabled(false);
  // Comes after the deletion, so a flag set earlier does not outlast the stop.
  clearExpired();
}

void SliceTimer::fired(void*) {
  if (enabled_.load(std::memory_order_acquire) != 0) setExpired();
}

}  // namespace vylo
