// The main window's codes into the system event queue whose address the
// host was given, while that queue is still the VM's: a run that ended
// without stopping its queue took the queue's heap with it.
#include "host/host_neighbours.h"
#include "vm/event_queue.h"

namespace vylo::host {

void postSystemEvent(void* queue, int32_t code) {
  if (queue == EventQueues::system()) EventQueues::post(static_cast<EventQueue*>(queue), code);
}

}  // namespace vylo::host
