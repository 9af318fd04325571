// Clocks of the platform. The monotonic microsecond clock serves the
// scheduler, native deadlines and the host's waits; the tick count and the wall
// clock feed the host's millisecond clock behind System.currentTimeMillis.
#pragma once

#include <cstdint>

namespace vylo::platform {

int64_t monotonicMicros();
int64_t wallClockMillis();  // milliseconds since 1970-01-01 UTC
uint32_t tickCountMillis(); // milliseconds since an arbitrary start, wrapping

}  // namespace vylo::platform
