// SliceTimer: the time slice, a one-shot timer that sets the reschedule flag.
// The timer runs on its own thread and sets the flag when a slice has run out;
// compiled code polls the flag at yield points and the scheduler re-arms the
// timer at each preemption. While no Java code polls, the flag stays set and
// the timer stays idle.
#pragma once

#include <atomic>
#include <cstdint>

// Read by compiled code as a plain word (non-zero: reschedule).
extern "C" std::atomic<uint32_t> vylo_reschedule_flag;

namespace vylo {

class SliceTimer {
 public:
  // Slice length from microseconds (root slot 28); enables the slice.
  static void setTimeSlice(uint32_t micros);
  static void start();    // the timer thread, armed for one slice
  static void restart();  // re-arm after a preemption
  static void stop();     // ends the timer thread; the flag is cleared
  static void setEnabled(bool on) { enabled_.store(on ? 1 : 0, std::memory_order_release); }

  static bool expired() { return vylo_reschedule_flag.load(std::memory_order_acquire) != 0; }
  static void setExpired() { vylo_reschedule_flag.store(1, std::memory_order_release); }
  static void clearExpired() { vylo_reschedule_flag.store(0, std::memory_order_release); }

 private:
  static void fired(void* user);  // on the timer thread: only the flag word
  static std::atomic<int> enabled_;
  static uint32_t sliceMs_;
};

}  // namespace vylo
