/*
 * Answers the time as a synchronised base plus the ticks since then, and compares that sum with
 * the system time once at least 1000 ms have passed since the last check. One process-wide clock
 * serves the three OPL_os calls.
 */
#include "host/host_clock.h"

#include "platform/clock.h"

namespace vylo::host {

int64_t HostClock::read() {
  bool ticking = base_ != 0;
  int64_t tickValue = 0;
  if (ticking) {
    uint32_t now = sources_.tickMillis();
    int32_t d = static_cast<int32_t>(now - tickStart_);
    if (d < 0) {  // wrapped, or unread for 2^31 ms
      // Adding d as unsigned keeps time moving forward: d = -1 adds 4294967295 ms.
      base_ += static_cast<uint32_t>(d);
      tickStart_ = now;
      tickValue = base_;
    } else {
      tickValue = base_ + d;
    }
    if (tickValue - mark_ < 1000) return tickValue;
  }
  int64_t system = sources_.systemMillis();
  int64_t result;
  int64_t gap = tickValue - system;
  // With a tick value of 11200 and a system time of 12000 the gap is -800, so 11200 stands.
  if (ticking && gap <= 2000 && gap >= -2000) {
    result = tickValue;
  } else {
    base_ = system;
    tickStart_ = sources_.tickMillis();
    result = system;
  }
  mark_ = result;
  return result;
}

}  // namespace vylo::host

namespace {
constexpr vylo::host::HostClock::Sources kPlatformSources = {vylo::platform::tickCountMillis,
                                                             vylo::platform::wallClockMillis};
vylo::host::HostClock clock(kPlatformSources);
}  // namespace

void vylo::host::useClockSourcesForTests(const HostClock::Sources* sources) {
  clock = HostClock(sources != nullptr ? *sources : kPlatformSources);
}

int64_t OPL_os_readClock() { return clock.read(); }
int64_t OPL_os_currentTimeMillis() { return clock.read(); }
int64_t OPL_os_currentTimeMicros() { return clock.read() * 1000; }
