// EventQueues: rings of 255 int codes inside a ThreadSync, which the thread
// that drains a queue waits on. The system queue takes the main window's
// codes from the UI thread (through the host) and the Vylo_Post* entries;
// its handler thread drains it in Java.
//
// Invariants:
//  - read == write: empty; a post that would make them equal is dropped.
//  - One thread posts into a queue at a time; the thread that drains it
//    reads the write index before the code it guards.
//  - A pinned queue has a pinned ring, and ringAddress holds its first
//    element from creation on, so other threads may post through it.
//  - Every accepted post signals the sync, whatever the queue held: a
//    poster that found codes queued could otherwise race the drain of the
//    last one and leave the drainer asleep with its code queued.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layout/thread_layout.h"

namespace vylo {

struct EventQueue {
  ThreadSync sync;
  ArrayObject* ring;     // int[256]
  uint32_t ringAddress;  // the ring's first element; 0 until cached
  int32_t write;
  int32_t read;
};

static_assert(offsetof(EventQueue, ring) == layout::EventQueue::ring);
static_assert(offsetof(EventQueue, ringAddress) == layout::EventQueue::ringAddress);
static_assert(offsetof(EventQueue, write) == layout::EventQueue::write);
static_assert(offsetof(EventQueue, read) == layout::EventQueue::read);
static_assert(sizeof(EventQueue) == layout::EventQueue::kInstanceSize);

class EventQueues {
 public:
  static constexpr int32_t kSlots = 256;
  static constexpr int32_t kEmpty = -1;
  static constexpr int32_t kStopCode = 6;

  // A pinned queue with its pinned ring; throws OutOfMemoryError.
  static EventQueue* createPinned();
  // Gives the queue its ring (pinned, with its address cached, when the
  // queue is pinned); throws OutOfMemoryError.
  static void init(EventQueue* queue);

  // From any thread for a pinned queue, from the VM thread for any queue;
  // no allocation, no lock. A full queue drops the code.
  static void post(EventQueue* queue, int32_t code);
  // The next code, or -1 when empty (VM thread).
  static int32_t poll(EventQueue* queue);
  static bool isEmpty(const EventQueue* queue);
  // True when a code is queued, at once or after waiting up to micros
  // (0: without limit).
  static bool waitForEvent(EventQueue* queue, int64_t micros);

  // The system queue, or null before its first start or after the run.
  static EventQueue* system() { return system_; }
  static void setSystem(EventQueue* queue) { system_ = queue; }
  static void postSystem(int32_t code) {
    if (EventQueue* q = system_) post(q, code);
  }

 private:
  static EventQueue* system_;  // pinned; the Java static of SystemEventQueue keeps it
};

// The codes of the system queue: the kind in the low four bits.
namespace event_code {
constexpr int32_t kPointer = 0;
constexpr int32_t kPenDown = 1;
constexpr int32_t kPenUp = 2;
constexpr int32_t kKeyDown = 3;
constexpr int32_t kKeyUp = 4;
constexpr int32_t kChannel = 8;

constexpr int32_t withValue(int32_t kind, int32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) << 4 | static_cast<uint32_t>(kind));
}
// x and y cut to 13 bits each, the button (pen codes) to 2 bits.
constexpr int32_t position(int32_t kind, int32_t x, int32_t y, int32_t button) {
  return static_cast<int32_t>((static_cast<uint32_t>(x) & 0x1fff) << 19 | (static_cast<uint32_t>(y) & 0x1fff) << 6 |
                              (static_cast<uint32_t>(button) & 3) << 4 | static_cast<uint32_t>(kind));
}
constexpr int32_t channel(int32_t channel, int32_t subChannel, int32_t value) {
  return static_cast<int32_t>((static_cast<uint32_t>(channel) & 15) << 28 |
                              (static_cast<uint32_t>(subChannel) & 15) << 24 |
                              (static_cast<uint32_t>(value) & 0xfffff) << 4 | kChannel);
}
}  // namespace event_code

}  // namespace vylo
