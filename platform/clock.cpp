/*
 * Reads a POSIX clock as 64-bit nanoseconds and divides down to the unit asked for, dropping the
 * fraction.
 */
#include "platform/clock.h"

#include <ctime>

namespace vylo::platform {

namespace {
int64_t read(clockid_t clock, int64_t unitNanos) {
  timespec ts;
  clock_gettime(clock, &ts);
  return (static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec) / unitNanos;
}
}  // namespace

int64_t monotonicMicros() { return read(CLOCK_MONOTONIC, 1000); }
int64_t wallClockMillis() { return read(CLOCK_REALTIME, 1000000); }
// The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
uint32_t tickCountMillis() { return static_cast<uint32_t>(read(CLOCK_MONOTONIC, 1000000)); }

}  // namespace vylo::platform
