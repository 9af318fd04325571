// The system event queue's native side: the posting entries' codes, and
// codes posted by another native thread through the host while a green
// thread drains the queue.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <functional>

#include "host/host_loop.h"
#include "tests/unit/thread_fixture.h"
#include "vm/event_queue.h"
#include "vm/upcalls.h"

namespace vylo::testing {
namespace {

class EventQueueTest : public ThreadTest {
 protected:
  // The system queue is emptied and detached before the base fixture tears down, so a later post
  // finds no queue left over from this test.
  void TearDown() override {
    OPL_os_clearEventQueue();
    EventQueues::setSystem(nullptr);
    ThreadTest::TearDown();
  }
  // An exception while creating is recorded as a failure and leaves the queue null, and that null
  // is still installed. A test that reads the queue must check it first.
  EventQueue* newSystemQueue() {
    EventQueue* queue = nullptr;
    EXPECT_EQ(thrownBy([&] { queue = EventQueues::createPinned(); }), nullptr);
    EventQueues::setSystem(queue);
    return queue;
  }
};

TEST_F(EventQueueTest, PostingEntriesLayOutTheirCodes) {
  EventQueue* queue = newSystemQueue();
  ASSERT_NE(queue, nullptr);
  EXPECT_NE(queue->sync.header.hashAndFlags & obj::kPinned, 0u);
  EXPECT_NE(queue->ring->header.hashAndFlags & obj::kPinned, 0u) << "native threads keep its address";
  struct Case {
    std::function<void()> post;
    int32_t code;  // -1: nothing queued
  };
  // The low four bits tell the kind and the arguments are cut to their fields. Pen up: 0x2001
  // keeps 13 bits and becomes 1, 0x3fff becomes 0x1fff, and 6 keeps two bits and becomes 2.
  // Channel event: 0x15 keeps 5 and 0x123456 keeps 0x23456, giving 0x35234568.
  const Case cases[] = {
      {[] { Vylo_PostSystemEvent(0, 0x2069); }, 0x2069},
      {[] { Vylo_PostRawEvent(0, -2); }, -2},
      {[] { Vylo_PostKeyDown(0, -11); }, -11 * 16 + 3},
      {[] { Vylo_PostKeyUp(0, 0x1234567); }, 0x12345674},
      {[] { Vylo_PostPenDown(0, 1, 100, 200); }, 100 << 19 | 200 << 6 | 1 << 4 | 1},
      {[] { Vylo_PostPenUp(0, 6, 0x2001, 0x3fff); }, 1 << 19 | 0x1fff << 6 | 2 << 4 | 2},
      {[] { Vylo_PostPointer(0, 8191, 1); }, static_cast<int32_t>(0xfff80040u)},
      {[] { Vylo_PostChannelEvent(0, 3, 0x15, 0x123456); }, 0x35234568},
      {[] { Vylo_PostKindEvent(0, 12, 'A'); }, 'A' << 4 | 12},
      {[] { Vylo_PostKindEvent(0, 9, 1); }, -1},
      {[] { Vylo_PostKindEvent(0, 16, 1); }, -1},
  };
  for (const Case& c : cases) {
    c.post();
    // Polling an empty queue gives -1, which is how a case that queues nothing passes.
    EXPECT_EQ(EventQueues::poll(queue), c.code);
    EXPECT_TRUE(EventQueues::isEmpty(queue));
  }
  // The first queue is no longer the system queue but still takes codes posted to it by name. A
  // post to a null queue does not fall back to the system queue.
  EventQueue* other = newSystemQueue();
  Vylo_PostQueueEvent(queue, 77);
  Vylo_PostQueueEvent(nullptr, 78);
  EXPECT_EQ(EventQueues::poll(queue), 77);
  EXPECT_TRUE(EventQueues::isEmpty(other));
  EventQueues::setSystem(nullptr);
  Vylo_PostKeyDown(0, 1);  // no system queue: dropped
  EXPECT_TRUE(EventQueues::isEmpty(other));
}

// The UI thread's side: bursts of codes posted through the host, each
// burst as soon as the previous one was drained, so posts keep meeting the
// drain of the last code.
struct Poster {
  static constexpr int32_t kCodes = 60000;
  std::atomic<int32_t> drained{0};
  std::atomic<bool> giveUp{false};

  static void* run(void* self) {
    auto* p = static_cast<Poster*>(self);
    uint32_t seed = 12345;
    int32_t posted = 0;
    while (posted < kCodes && !p->giveUp) {
      // A fixed seed repeats the same bursts in each run; unsigned arithmetic may wrap. The upper
      // bits give 0 to 199, so a burst has 1 to 200 codes.
      seed = seed * 1103515245 + 12345;
      int32_t burst = 1 + static_cast<int32_t>((seed >> 16) % 200);
      for (int32_t i = 0; i < burst && posted < kCodes; i++) OPL_os_postEvent(posted++ << 4 | 5);
      while (p->drained.load() < posted && !p->giveUp) sched_yield();
    }
    return nullptr;
  }
};

TEST_F(EventQueueTest, CodesPostedThroughTheHostByAnotherThreadAreNeverLost) {
  EventQueue* queue = newSystemQueue();
  ASSERT_NE(queue, nullptr);
  OPL_os_createWakeupEvent(queue);
  Poster poster;
  int32_t wrong = -1;
  bool done = false;
  startThread([&] {
    for (int32_t expected = 0; expected < Poster::kCodes;) {
      int32_t code = EventQueues::poll(queue);
      // Being woken is no promise of a code, so the loop polls again after each wait. If a code
      // were lost, the thread would stay here and done would remain false.
      if (code == EventQueues::kEmpty) {
        thrownBy([&] { EventQueues::waitForEvent(queue, 0); });
        continue;
      }
      // Only the first mismatch is kept; the count goes on either way.
      if (code != (expected << 4 | 5) && wrong < 0) wrong = expected;
      poster.drained.store(++expected);
    }
    done = true;
  });
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, nullptr, &Poster::run, &poster), 0);
  int64_t start = Scheduler::now();
  // The scheduler runs in short slices for at most 30 seconds, sleeping a little when a slice ends
  // with time unused.
  while (!done && millisSince(start) < 30000) {
    int32_t r = Scheduler::runForHost(10);
    if (r == Scheduler::kRunEnded) break;
    if (r != Scheduler::kTimeUsed) sleepMillis(1);
  }
  // Must come before the join: a poster still waiting for its burst to be drained would otherwise
  // never return.
  poster.giveUp = true;
  pthread_join(thread, nullptr);
  EXPECT_TRUE(done) << "drained " << poster.drained.load() << " of " << Poster::kCodes;
  EXPECT_EQ(wrong, -1) << "first code out of order";
  EventQueues::setSystem(nullptr);  // as the end of the run does
  OPL_os_postEvent(0x15);
  EXPECT_TRUE(EventQueues::isEmpty(queue)) << "the host posts only into the VM's system queue";
}

}  // namespace
}  // namespace vylo::testing
