// The display event loop's tick clock and the threads' application context
// (com.vylo.midp.lcdui.EventLoop, com.vylo.midp.MIDletMap).
#include <cstdint>
#include <cstdlib>

#include "host/host_clock.h"
#include "vm/scheduler.h"

using namespace vylo;

namespace {

// VYLO_TICKS_START (a number, decimal or 0x hex) starts the clock there, so
// that a run can cross the wrap of the 32-bit tick count.
bool offsetRead = false;
int32_t offset = 0;

int32_t rawTicks() { return static_cast<int32_t>(static_cast<uint64_t>(OPL_os_currentTimeMicros()) >> 16); }

}  // namespace

extern "C" {

int32_t vylo_native_EventLoop_ticks() {
  if (!offsetRead) {
    offsetRead = true;
    if (const char* start = std::getenv("VYLO_TICKS_START"); start != nullptr && *start != '\0') {
      const auto wanted = static_cast<uint32_t>(std::strtoul(start, nullptr, 0));
      offset = static_cast<int32_t>(wanted - static_cast<uint32_t>(rawTicks()));
    }
  }
  return static_cast<int32_t>(static_cast<uint32_t>(rawTicks()) + static_cast<uint32_t>(offset));
}

ObjectHeader* vylo_native_MIDletMap_getThreadContext() { return Scheduler::getThreadContext(); }

void vylo_native_MIDletMap_setThreadContext(ObjectHeader* context) { Scheduler::setThreadContext(context); }

}  // extern "C"
