// Natives of com.vylo.vm.EventQueue and SystemEventQueue over the kernel's
// event queues, and the host's hand-over of the system queue.
#include <cstdint>

#include "host/host_loop.h"
#include "vm/event_queue.h"
#include "vm/throw.h"

using namespace vylo;

extern "C" {

void vylo_native_EventQueue_init(EventQueue* self) { EventQueues::init(self); }

EventQueue* vylo_native_EventQueue_createSystem() {
  EventQueue* queue = EventQueues::createPinned();
  EventQueues::setSystem(queue);
  return queue;
}

EventQueue* vylo_native_EventQueue_system() { return EventQueues::system(); }

void vylo_native_EventQueue_post(EventQueue* queue, int32_t code) {
  if (queue != nullptr) EventQueues::post(queue, code);
}

void vylo_native_EventQueue_postNative(int32_t code) { EventQueues::postSystem(code); }

int32_t vylo_native_EventQueue_poll(EventQueue* self) { return EventQueues::poll(self); }

int32_t vylo_native_EventQueue_isEmpty(EventQueue* self) { return EventQueues::isEmpty(self) ? 1 : 0; }

int32_t vylo_native_EventQueue_waitForEvent(EventQueue* self, uint32_t low, uint32_t high) {
  int64_t micros = static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
  if (micros < 0) Throw::raise(KnownClass::IllegalArgumentException);
  return EventQueues::waitForEvent(self, micros) ? 1 : 0;
}

void vylo_native_SystemEventQueue_attachHost(EventQueue* queue) { OPL_os_createWakeupEvent(queue); }

void vylo_native_SystemEventQueue_detachHost() { OPL_os_clearEventQueue(); }

}  // extern "C"
