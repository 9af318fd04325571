// The posting entries of native code: thin calls into the system event
// queue, safe from any thread (they store words and signal).
#include "vm/event_queue.h"
#include "vm/upcalls.h"

using namespace vylo;

// The unnamed first argument is ignored and the code is posted unchanged, just as in
// Vylo_PostRawEvent.
void Vylo_PostSystemEvent(uint32_t, int32_t code) { EventQueues::postSystem(code); }
void Vylo_PostRawEvent(uint32_t, int32_t code) { EventQueues::postSystem(code); }

void Vylo_PostQueueEvent(EventQueue* queue, int32_t code) {
  // With a null queue the event is dropped, not sent to the system queue instead.
  if (queue != nullptr) EventQueues::post(queue, code);
}

void Vylo_PostKeyDown(uint32_t, int32_t keyCode) {
  EventQueues::postSystem(event_code::withValue(event_code::kKeyDown, keyCode));
}
void Vylo_PostKeyUp(uint32_t, int32_t keyCode) {
  EventQueues::postSystem(event_code::withValue(event_code::kKeyUp, keyCode));
}

void Vylo_PostPenDown(uint32_t, int32_t button, int32_t x, int32_t y) {
  // The order changes here: button arrives before x and y, but position takes it last.
  EventQueues::postSystem(event_code::position(event_code::kPenDown, x, y, button));
}
void Vylo_PostPenUp(uint32_t, int32_t button, int32_t x, int32_t y) {
  EventQueues::postSystem(event_code::position(event_code::kPenUp, x, y, button));
}
void Vylo_PostPointer(uint32_t, int32_t x, int32_t y) {
  // Passes 0 in the place where the pen entries pass their button.
  EventQueues::postSystem(event_code::position(event_code::kPointer, x, y, 0));
}

void Vylo_PostChannelEvent(uint32_t, int32_t channel, int32_t subChannel, int32_t value) {
  EventQueues::postSystem(event_code::channel(channel, subChannel, value));
}

void Vylo_PostKindEvent(uint32_t, int32_t kind, int32_t value) {
  // Other kinds are dropped without a report: 10 and 15 are posted, 9 and 16 are not.
  if (kind >= 10 && kind <= 15) EventQueues::postSystem(event_code::withValue(kind, value));
}
