/*
 * Passes int codes from a posting thread to a draining one through a ring that needs no lock. post
 * stores the code, publishes it by moving the write index and wakes the sync; waitForEvent sleeps
 * on that sync, and poll takes the code and frees its slot by moving the read index. init must
 * have given the queue its ring before any of these run.
 */
#include "vm/event_queue.h"

#include "vm/heap.h"
#include "vm/monitor.h"
#include "vm/native_call_state.h"
#include "vm/scheduler.h"
#include "vm/thread_sync.h"
#include "vm/throw.h"

namespace vylo {

EventQueue* EventQueues::system_ = nullptr;

namespace {

int32_t* slots(EventQueue* queue) {
  if (queue->ringAddress != 0) return reinterpret_cast<int32_t*>(queue->ringAddress);
  // An unpinned queue's ring may move, so its data address is worked out on each use.
  return reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(queue->ring) + array::kData);
}

}  // namespace

EventQueue* EventQueues::createPinned() {
  Heap::pinNextAllocation();
  auto* queue = reinterpret_cast<EventQueue*>(Heap::newObjectOrNull(KnownClasses::get(KnownClass::EventQueue)));
  if (queue == nullptr) Throw::throwWithTrace(Heap::outOfMemoryError());
  queue->sync.monitor = Monitors::allocate();  // the queue is pinned: no root needed
  init(queue);
  return queue;
}

void EventQueues::init(EventQueue* queue) {
  bool pinned = (queue->sync.header.hashAndFlags & obj::kPinned) != 0;
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&queue));
  if (pinned) Heap::pinNextAllocation();
  ArrayObject* ring = Heap::newArrayOrNull(kSlots, KnownClass::IntArray);
  NativeCalls::restoreTop(top);
  if (ring == nullptr) Throw::throwWithTrace(Heap::outOfMemoryError());
  queue->ring = ring;
  queue->ringAddress = pinned ? reinterpret_cast<uint32_t>(ring) + array::kData : 0;
  queue->write = 0;
  queue->read = 0;
}

void EventQueues::post(EventQueue* queue, int32_t code) {
  int32_t write = __atomic_load_n(&queue->write, __ATOMIC_RELAXED);
  // With write at 255, next is (255 + 1) & 255 = 0; one slot stays empty so a full ring differs
  // from an empty one.
  int32_t next = (write + 1) & (kSlots - 1);
  if (next == __atomic_load_n(&queue->read, __ATOMIC_ACQUIRE)) return;  // full
  __atomic_store_n(&slots(queue)[write], code, __ATOMIC_RELAXED);
  // Release pairs with the acquire in poll: a drainer that sees the new index also sees the code.
  __atomic_store_n(&queue->write, next, __ATOMIC_RELEASE);
  ThreadSyncs::wake(&queue->sync);
}

int32_t EventQueues::poll(EventQueue* queue) {
  int32_t read = queue->read;
  if (read == __atomic_load_n(&queue->write, __ATOMIC_ACQUIRE)) return kEmpty;
  int32_t code = __atomic_load_n(&slots(queue)[read], __ATOMIC_RELAXED);
  __atomic_store_n(&queue->read, (read + 1) & (kSlots - 1), __ATOMIC_RELEASE);
  return code;
}

bool EventQueues::isEmpty(const EventQueue* queue) {
  return __atomic_load_n(&queue->read, __ATOMIC_RELAXED) == __atomic_load_n(&queue->write, __ATOMIC_ACQUIRE);
}

bool EventQueues::waitForEvent(EventQueue* queue, int64_t micros) {
  if (!isEmpty(queue)) return true;
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&queue));
  int64_t deadline = Scheduler::now() + micros;
  int64_t left = micros;
  bool queued = false;
  // A signal left by a code drained earlier ends a wait with nothing queued:
  // wait again for what is left of the time.
  while (ThreadSyncs::waitTimed(&queue->sync, left)) {
    queued = !isEmpty(queue);
    if (queued) break;
    if (micros != 0) {
      left = deadline - Scheduler::now();
      // 0 would mean a wait without limit, so the loop must end before passing it on.
      if (left <= 0) break;
    }
  }
  // Catches a code posted just as the wait timed out.
  queued = queued || !isEmpty(queue);
  NativeCalls::restoreTop(top);
  return queued;
}

}  // namespace vylo
