/*
 * Posts records into native event rings and reads them back with takeRecord, checking word layout,
 * refusal when full, concurrent posting and the list of rings. A record is four header words
 * followed by its items, and a post returns 1 when accepted and 0 when it does not fit. The Ring
 * helper creates a ring and frees it at the end of its scope, so each test leaves the shared list
 * as it found it.
 */
#include "vm/event_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/unit/ring_records.h"

namespace {

using vylo::test::takeRecord;

struct Ring {
  explicit Ring(int32_t words, int32_t priority = 50) : ring(Vylo_createEventQueue(words, priority)) {}
  ~Ring() { Vylo_freeEventQueue(ring); }
  NativeEventRing* ring;
};

TEST(EventRing, RecordsHoldEveryItemKind) {
  Ring r(64);
  const int32_t ints[] = {5, -6};
  const uint16_t text[] = {'h', 0xe9, 'y'};
  ASSERT_EQ(Vylo_postEvent(r.ring, 9, 301, 2, "iIsqa", 77, ints, 2, text, 3, "ab"), 1);
  // Each item starts with a length word: minus (count + 1) for ints, so 77 follows -2 and the pair
  // follows -3; count + 1 for text, so three characters follow 4. Characters are packed two to a
  // word, the first in the low half.
  std::vector<int32_t> expected = {4, 9, 301, 2, -2, 77, -3, 5, -6, 4, 0x00e90068, 0x79, 3, 0x00620061};
  EXPECT_EQ(takeRecord(r.ring), expected);
  EXPECT_TRUE(takeRecord(r.ring).empty());
}

// Records that do not fit, with the free space in one piece and wrapped.
TEST(EventRing, APostThatDoesNotFitLeavesTheRingAsItWas) {
  // An empty record takes 4 words, so 3 of them move the start to word 12 and 5 move it to word 4.
  // The 8-word record then wraps, or leaves wrapped free space.
  for (int32_t consumed : {0, 3, 5}) {
    Ring r(16);
    for (int32_t i = 0; i < consumed; i++) {
      ASSERT_EQ(Vylo_postEvent(r.ring, 0, 1, i, ""), 1);
      takeRecord(r.ring);
    }
    ASSERT_EQ(Vylo_postEvent(r.ring, 0, 1, 0, "ii", 1, 2), 1);  // 8 of the 15 usable words
    std::vector<uint32_t> before(r.ring->data, r.ring->data + 16);
    int32_t read = r.ring->read, committed = r.ring->committed;
    EXPECT_EQ(Vylo_postEvent(r.ring, 0, 1, 0, "ii", 3, 4), 0) << consumed;
    EXPECT_EQ(std::vector<uint32_t>(r.ring->data, r.ring->data + 16), before) << consumed;
    EXPECT_EQ(r.ring->read, read);
    EXPECT_EQ(r.ring->committed, committed);
    EXPECT_EQ(r.ring->working, -1);
    EXPECT_EQ(Vylo_postEvent(r.ring, 0, 1, 0, "i", 3), 1) << "7 words still fit";
  }
}

// Four posters at once into one small ring while a reader drains it: every
// accepted record comes out once, whole and in order per poster.
TEST(EventRing, PostersOnFourThreadsShareARing) {
  Ring r(64);
  constexpr int kPosters = 4, kEach = 20000;
  std::atomic<int> refused{0}, running{kPosters};
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; p++) {
    posters.emplace_back([&, p] {
      for (int seq = 0; seq < kEach; seq++) {
        if (Vylo_postEvent(r.ring, p, 7, seq, "ii", p, seq) == 0) refused++;
      }
      running--;
    });
  }
  int last[kPosters] = {-1, -1, -1, -1};
  int received = 0, bad = 0;
  while (bad == 0) {
    // Read before draining: once it is true no more records can arrive, so the drain below is
    // complete. Read afterwards, it could miss records posted in between.
    bool done = running.load() == 0;
    for (std::vector<int32_t> w = takeRecord(r.ring, 2); bad == 0 && !w.empty(); w = takeRecord(r.ring, 2)) {
      int p = w.size() == 8 ? w[1] : -1;
      // The size test makes p -1 for a wrong length, so the later indexes stay in range. Sequence
      // numbers need only grow, since refused posts leave gaps.
      if (p < 0 || p >= kPosters || w[5] != p || w[7] != w[3] || w[3] <= last[p]) {
        bad++;  // a torn record: the rest of the ring cannot be trusted
        break;
      }
      last[p] = w[3];
      received++;
    }
    if (done) break;
  }
  for (std::thread& t : posters) t.join();
  EXPECT_EQ(bad, 0);
  // Each of the 80000 attempts was either received or refused; a lost record would make the sum
  // too small.
  EXPECT_EQ(received + refused.load(), kPosters * kEach);
}

TEST(EventRing, RingsAreListedByPriorityAndPendingWhileTheyHoldRecords) {
  Ring late(8, 40), first(8, 30), tie(8, 40);
  std::vector<NativeEventRing*> order;
  for (NativeEventRing* ring = vylo::EventRings::first(); ring != nullptr; ring = ring->next) {
    if (ring == late.ring || ring == first.ring || ring == tie.ring) order.push_back(ring);
  }
  // Lower priority numbers come first, and of two equal ones the ring created later does.
  EXPECT_EQ(order, (std::vector<NativeEventRing*>{first.ring, tie.ring, late.ring}));
  EXPECT_FALSE(Vylo_hasPendingEvents());
  ASSERT_EQ(Vylo_postEvent(late.ring, 0, 1, 1, ""), 1);
  EXPECT_TRUE(Vylo_hasPendingEvents());
  takeRecord(late.ring);
  EXPECT_FALSE(Vylo_hasPendingEvents());
  EXPECT_EQ(Vylo_createEventQueue(1, 0), nullptr);
}

}  // namespace
