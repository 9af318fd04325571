// HostClock: the millisecond clock of Java.
// It is the tick count carried forward from the last synchronisation with the
// system time, so a small correction of the system clock (up to 2 s) does not
// make time jump, while a larger change is followed within a second.
#pragma once

#include <cstdint>

extern "C" {
int64_t OPL_os_readClock();
int64_t OPL_os_currentTimeMillis();
int64_t OPL_os_currentTimeMicros();
}

namespace vylo::host {

class HostClock {
 public:
  struct Sources {
    uint32_t (*tickMillis)();     // wrapping ms counter
    int64_t (*systemMillis)();    // ms since 1970, 0 when unreadable
  };
  explicit HostClock(Sources sources) : sources_(sources) {}
  int64_t read();

 private:
  Sources sources_;
  int64_t base_ = 0;        // system time at the last synchronisation, 0 before
  uint32_t tickStart_ = 0;  // tick count at that time
  int64_t mark_ = 0;        // last result checked against the system time
};

// Tests: the clock behind OPL_os_readClock reads these sources from now on,
// from a fresh state; null goes back to the platform's tick and wall clock.
void useClockSourcesForTests(const HostClock::Sources* sources);

}  // namespace vylo::host
