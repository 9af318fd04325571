// Natives of the EventRings test program: posters into a ring of its own, on
// threads of their own or on the VM thread.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "vm/event_ring.h"

namespace {

constexpr int32_t kRingWords = 4096;

NativeEventRing* testRing() {
  static NativeEventRing* ring = Vylo_createEventQueue(kRingWords, 5);
  return ring;
}

std::vector<std::thread> posters;
std::atomic<int32_t> refused{0};
std::atomic<int32_t> running{0};

}  // namespace

extern "C" {

// Each poster sends its sequence numbers 0..count-1 as code = poster, one
// "i" item; a refused post is counted and not retried.
void vylo_test_EventRings_startPosters(int32_t channel, int32_t threads, int32_t count) {
  NativeEventRing* ring = testRing();
  refused = 0;
  running = threads;
  for (int32_t p = 0; p < threads; p++) {
    posters.emplace_back([=] {
      for (int32_t seq = 0; seq < count; seq++) {
        if (Vylo_postEvent(ring, 0, channel, p, "i", seq) == 0) {
          refused++;
          std::this_thread::yield();
        }
      }
      running--;
    });
  }
}

// -1 while posters run, then the posts they had refused.
int32_t vylo_test_EventRings_pollPosters() {
  if (running.load() > 0) return -1;
  for (std::thread& t : posters) t.join();
  posters.clear();
  return refused.load();
}

// One record of each shape, codes 0..4.
void vylo_test_EventRings_postShapes(int32_t channel) {
  NativeEventRing* ring = testRing();
  static const int32_t ints[] = {10, 20, 30};
  static const uint16_t text[] = {'h', 0xe9, 'l', 'l', 'o'};
  Vylo_postEvent(ring, 0, channel, 0, "");
  Vylo_postEvent(ring, 0, channel, 1, "i", 7);
  Vylo_postEvent(ring, 0, channel, 2, "ii", 1, 2);
  Vylo_postEvent(ring, 0, channel, 3, "Is", ints, 3, text, 5);
  Vylo_postEvent(ring, 0, channel, 4, "xa", "ascii");
}

// Posts n "i" records on the VM thread; the number the ring took.
int32_t vylo_test_EventRings_postMany(int32_t channel, int32_t n) {
  int32_t posted = 0;
  for (int32_t i = 0; i < n; i++) posted += Vylo_postEvent(testRing(), 0, channel, 0, "i", i);
  return posted;
}

int32_t vylo_test_EventRings_ringHoldsRecords() {
  NativeEventRing* ring = testRing();
  return ring->read.load() != ring->committed.load();
}

int32_t vylo_test_EventRings_droppedInDrain() { return static_cast<int32_t>(vylo::EventRings::droppedInDrain()); }

}  // extern "C"
