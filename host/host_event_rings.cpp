// The host step's side of the native event rings.
#include "host/host_neighbours.h"
#include "vm/event_ring.h"

namespace vylo::host {

namespace {
constexpr int32_t kStateChannel = 111;
constexpr int32_t kRunStateRequest = 5;
}  // namespace

bool anyEventPending() { return Vylo_hasPendingEvents(); }

// From any thread: the ring's poster lock keeps concurrent requests apart.
void postRunStateRequest(void* channel, int32_t state) {
  Vylo_postEvent(static_cast<NativeEventRing*>(channel), -1, kStateChannel, kRunStateRequest, "i", state);
}

}  // namespace vylo::host
