// The application manager's channel ring: run-state requests and the
// manager's own events (channel 111) come through it.
#include "vm/ams_channel.h"

#include <atomic>

#include "vm/event_ring.h"

namespace {
constexpr int32_t kChannelWords = 1032;
std::atomic<NativeEventRing*> channel{nullptr};
}  // namespace

extern "C" {

// Opens the ring once; later calls answer the same ring.
void* OPL_ams_openChannel() {
  if (NativeEventRing* ring = channel.load(std::memory_order_acquire)) return ring;
  NativeEventRing* ring = Vylo_createEventQueue(kChannelWords, 0);
  channel.store(ring, std::memory_order_release);
  return ring;
}

void OPL_ams_closeChannel() { Vylo_freeEventQueue(channel.exchange(nullptr, std::memory_order_acq_rel)); }

void* OPL_ams_getChannel() { return channel.load(std::memory_order_acquire); }

}  // extern "C"
