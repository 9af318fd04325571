// The host step's side of the native event rings.
#include "host/host_neighbours.h"
#include "vm/event_ring.h"

namespace vylo::host {

bool anyEventPending() { return Vylo_hasPendingEvents(); }

}  // namespace vylo::host
