// Events, named events and the one-shot timer of the platform layer, across
// real threads. Bounds on time are loose: only "not before" is exact.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>

#include "platform/clock.h"
#include "platform/event.h"
#include "platform/one_shot_timer.h"

namespace vylo::platform {
namespace {

TEST(PlatformEvent, AutoResetReleasesOneWaitManualResetStays) {
  // The first argument chooses auto-reset and the second the initial state. One successful wait
  // uses up the auto-reset event's signal, while the manual one stays set until reset().
  Event autoReset(true, false), manual(false, false);
  EXPECT_FALSE(autoReset.wait(0));
  autoReset.set();
  EXPECT_TRUE(autoReset.wait(0));
  EXPECT_FALSE(autoReset.wait(0));
  manual.set();
  EXPECT_TRUE(manual.wait(0));
  EXPECT_TRUE(manual.wait(0));
  manual.reset();
  EXPECT_FALSE(manual.wait(0));
}

TEST(PlatformEvent, TimedWaitEndsNotBeforeItsTime) {
  Event e(true, false);
  int64_t start = monotonicMicros();
  EXPECT_FALSE(e.wait(30));
  int64_t waited = monotonicMicros() - start;
  EXPECT_GE(waited, 30000);
  // The wait is given in milliseconds and the clock in microseconds. The upper bound of five
  // seconds only catches a wait that hangs.
  EXPECT_LT(waited, 5000000);
}

TEST(PlatformEvent, AnotherThreadWakesAnInfiniteWait) {
  Event* wake = Event::named("test-wake", true, false);
  ASSERT_EQ(Event::named("test-wake", false, true), wake);  // the first creation decides the kind
  EXPECT_EQ(Event::find("no-such-event"), nullptr);
  pthread_t setter;
  pthread_create(&setter, nullptr, [](void*) -> void* {
    Event::find("test-wake")->set();
    return nullptr;
  }, nullptr);
  // The order of the threads doesn't matter: a set() that comes before the wait is kept until the
  // wait takes it.
  EXPECT_TRUE(wake->wait(Event::kInfinite));
  pthread_join(setter, nullptr);
}

TEST(PlatformTimer, FiresOnceAfterArmingAndNotWhenCancelled) {
  std::atomic<int> fired{0};
  Event done(true, false);
  struct Context {
    std::atomic<int>* fired;
    Event* done;
  } context{&fired, &done};
  // A lambda used as a plain callback can't capture, so its state travels through the user
  // pointer. The timer is declared last and so is destroyed before the context and event it uses.
  OneShotTimer timer([](void* user) {
    auto* c = static_cast<Context*>(user);
    c->fired->fetch_add(1);
    c->done->set();
  }, &context);

  int64_t start = monotonicMicros();
  timer.arm(10);
  ASSERT_TRUE(done.wait(5000));
  EXPECT_GE(monotonicMicros() - start, 10000);
  // An auto-reset event would be set again by a second firing, so this wait must run out.
  EXPECT_FALSE(done.wait(50));
  EXPECT_EQ(fired.load(), 1);

  timer.arm(40);
  timer.cancel();
  // Waits well past the 40 ms of the cancelled arming.
  EXPECT_FALSE(done.wait(100));
  EXPECT_EQ(fired.load(), 1);
}

}  // namespace
}  // namespace vylo::platform
