// The system queue in a VM run over the ROM image of this binary: the
// class library's handler thread drains it in compiled Java while another
// native thread posts through the host; every code reaches the forward
// queue, in order, and the stop code ends the run.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>

#include "host/host_loop.h"
#include "host/host_properties.h"
#include "vm/event_queue.h"
#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/native_call_state.h"
#include "vm/scheduler.h"
#include "layout/thread_layout.h"
#include "vm/upcalls.h"
#include "vm/vm_start.h"
#include "vm/vm_thread.h"

namespace vylo {
namespace {

constexpr int32_t kCodes = 30000;

struct Poster {
  std::atomic<int32_t> forwarded{0};
  std::atomic<bool> giveUp{false};

  // Bursts of kind-5 codes, each as soon as the last one came through.
  static void* run(void* self) {
    auto* p = static_cast<Poster*>(self);
    uint32_t seed = 777;
    int32_t posted = 0;
    while (posted < kCodes && !p->giveUp) {
      seed = seed * 1103515245 + 12345;
      int32_t burst = 1 + static_cast<int32_t>((seed >> 16) % 200);
      for (int32_t i = 0; i < burst && posted < kCodes; i++) OPL_os_postEvent(posted++ << 4 | 5);
      while (p->forwarded.load() < posted && !p->giveUp) sched_yield();
    }
    OPL_os_postEvent(EventQueues::kStopCode);  // ends the handler thread, then the run
    return nullptr;
  }
};

// What SystemEventQueue.startOwner and setForward do, by hand: a handler
// forwarding into a pinned queue the host drains, on its own thread.
VMThread* startHandler(EventQueue* forward) {
  ObjectHeader* handler = Heap::newObject(KnownClasses::get(KnownClass::SystemEventHandler));
  *reinterpret_cast<EventQueue**>(reinterpret_cast<uint8_t*>(handler) + layout::SystemEventHandler::forward) = forward;
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&handler);
  ObjectHeader* thread = Heap::newObject(KnownClasses::get(KnownClass::Thread));
  reinterpret_cast<JavaThread*>(thread)->target = handler;
  VMThread* t = VMThreads::create(thread, handler, nullptr);
  NativeCalls::restoreTop(top);
  VMThreads::start(t, false);
  return t;
}

TEST(SystemEventHandler, ForwardsEveryCodeAnotherThreadPostsWhileJavaRuns) {
  // The manager runs an empty Thread and ends; the handler's thread keeps the run.
  OPL_os_setProperty("com.vylo.ams.Main.program", "java.lang.Thread");
  ASSERT_EQ(Vylo_StartVM(0, nullptr), 0);
  EventQueue* system = EventQueues::createPinned();
  EventQueue* forward = EventQueues::createPinned();
  EventQueues::setSystem(system);
  ASSERT_NE(startHandler(forward), nullptr);
  OPL_os_createWakeupEvent(system);

  Poster poster;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, nullptr, &Poster::run, &poster), 0);
  int32_t wrong = -1;
  int32_t result = 0;
  for (int i = 0; i < 30000 && result != Scheduler::kRunEnded; i++) {
    result = Vylo_RunScheduler(10);
    for (int32_t code = EventQueues::poll(forward); code != EventQueues::kEmpty; code = EventQueues::poll(forward)) {
      int32_t n = poster.forwarded.load();
      if (code != (n << 4 | 5) && wrong < 0) wrong = n;
      poster.forwarded.store(n + 1);
    }
    if (result != Scheduler::kRunEnded) OPL_os_waitForWakeup(1);
  }
  poster.giveUp = true;
  pthread_join(thread, nullptr);
  OPL_os_clearEventQueue();
  EXPECT_EQ(result, Scheduler::kRunEnded) << "the stop code ends the handler thread";
  EXPECT_EQ(poster.forwarded.load(), kCodes);
  EXPECT_EQ(wrong, -1) << "first code out of order";
  Vylo_ShutdownVM();
  OPL_os_setProperty("com.vylo.ams.Main.program", "");
}

}  // namespace
}  // namespace vylo
