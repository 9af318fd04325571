// Native event rings: how native threads tell Java about platform events.
// A poster on any thread writes a record into a ring and publishes it with one
// release store of the committed write index; between scheduler runs the host
// step drains every ring, lowest priority number first, on the VM thread and
// hands each record as Java objects to the installed NativeEventDrain (the
// event dispatcher, which passes it to HandleRegistry.dispatchFromNative).
//
// Record (32-bit words): [item count] [word a] [channel] [code] items...
//   "i" int             -2, value
//   "I" n ints          -1 - n, the values
//   "s" n UTF-16 chars  n + 1, the chars two per word (first in the low half)
//   "a" ASCII string    as "s", the bytes widened
// One data word always stays free, so a ring holds capacity - 1 words.
// Posters serialise on the ring's poster lock (several threads may post into
// one ring, as run-state requests do); the reader never takes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "vm/heap.h"
#include "layout/object_layout.h"

struct NativeEventRing {
  NativeEventRing* next;
  int32_t priority;
  std::atomic<int32_t> read;       // written by the reader only
  std::atomic<int32_t> committed;  // written by posters only
  int32_t capacity;                // data words
  int32_t working;                 // -1 when no post is in progress
  int32_t cursor;                  // -1 when no read is in progress
  std::mutex posters;
  uint32_t data[1];                // capacity words
};

struct NativeEventRecord {
  int32_t a;
  int32_t channel;
  int32_t code;
  vylo::ObjectHeader* payload;  // null, a String, an int[] or an Object[] of these
};

extern "C" {
// Null when the size is below 2 words or there is no memory.
NativeEventRing* Vylo_createEventQueue(int32_t capacity, int32_t priority);
void Vylo_freeEventQueue(NativeEventRing* ring);
// Items follow the format: "i" int; "I" const int32_t*, int count;
// "s" const uint16_t*, int count; "a" const char* (zero-terminated).
// 1 posted, 0 the record did not fit and the ring is as before.
int32_t Vylo_postEvent(NativeEventRing* ring, int32_t a, int32_t channel, int32_t code, const char* format, ...);
// VM thread. False when an allocation failed; the record then stays.
bool Vylo_readEvent(NativeEventRing* ring, NativeEventRecord* out);
// VM thread (host step): true when every ring was drained.
int32_t Vylo_dispatchEvents();
bool Vylo_hasPendingEvents();
}

namespace vylo {

// Walks the next committed record word by word; commit() consumes it.
class RingReader {
 public:
  explicit RingReader(NativeEventRing* ring);
  ~RingReader() { ring_->cursor = -1; }
  bool hasRecord() const { return end_ != ring_->read.load(std::memory_order_relaxed); }
  int32_t next();
  void commit() { ring_->read.store(ring_->cursor, std::memory_order_release); }

 private:
  NativeEventRing* ring_;
  int32_t end_;  // the committed index seen at the start
};

class EventRings {
 public:
  // Records the drain handed on that Java did not take (the call threw).
  static uint32_t droppedInDrain() { return droppedInDrain_; }
  static NativeEventRing* first();
  // The NativeEventDrain the records go to; until one is installed they are
  // read and dropped. Forgotten when a run ends.
  static void installDrain(ObjectHeader* drain);
  static void visitRoots(Heap::RootVisitor visit, void* context);

 private:
  friend int32_t(::Vylo_dispatchEvents)();
  static uint32_t droppedInDrain_;
};

}  // namespace vylo
