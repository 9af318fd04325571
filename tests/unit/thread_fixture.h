// Green threads for the kernel tests: thread bodies are C++ functions run
// by a test subclass of java.lang.Thread whose run method is laid out as
// compiled code, and the test plays the host, lending the processor to the
// Java threads until the run ends.
#pragma once

#include <time.h>

#include <functional>
#include <vector>

#include "tests/unit/kernel_fixture.h"
#include "vm/monitor.h"
#include "vm/scheduler.h"
#include "vm/vm_thread.h"

extern "C" void test_thread_run();

namespace vylo::testing {

class ThreadTest : public KernelTest {
 protected:
  struct TestThread {
    JavaThread base;
    uint32_t (*run)(void*);  // byte 20, called by test_thread_run
    int32_t body;            // index into bodies
  };

  void SetUp() override {
    KernelTest::SetUp();
    threadClass = classes.define("TestThread", known(KnownClass::Thread), sizeof(TestThread));
    threadClass->vtable->slots[layout::Thread::slot_run] = reinterpret_cast<CodeAddress>(&test_thread_run);
    Scheduler::init();
    Scheduler::setUncaughtHandler([](ObjectHeader* e) { ADD_FAILURE() << "uncaught exception in a thread"; (void)e; });
    bodies().clear();
  }
  void TearDown() override {
    Scheduler::shutdown();
    KernelTest::TearDown();
  }
  uint32_t heapSize() const override { return 4u << 20; }

  static std::vector<std::function<void()>>& bodies() {
    static std::vector<std::function<void()>> all;
    return all;
  }
  static uint32_t runBody(void* thread) {
    bodies()[static_cast<TestThread*>(thread)->body]();
    return 0;
  }

  // A constructed thread (not started) that will run body; priority 0
  // keeps the inherited one. Null when construction threw.
  VMThread* newThread(std::function<void()> body, int32_t priority = 0) {
    VMThread* t = nullptr;
    ObjectHeader* e = thrownBy([&] {
      auto* object = reinterpret_cast<TestThread*>(Heap::newObject(threadClass));
      object->run = &runBody;
      object->body = static_cast<int32_t>(bodies().size());
      bodies().push_back(std::move(body));
      t = VMThreads::create(&object->base.header, nullptr, nullptr);
      if (priority != 0) Scheduler::setPriority(t, priority);
    });
    lastError = e;
    return t;
  }
  VMThread* startThread(std::function<void()> body, int32_t priority = 0) {
    VMThread* t = newThread(std::move(body), priority);
    if (t != nullptr) {
      EXPECT_EQ(thrownBy([&] { VMThreads::start(t, false); }), nullptr);
    }
    return t;
  }

  // The host loop: lends the processor until the run ends; the last
  // result of runForHost (kForever when every thread is stuck).
  int32_t runAll() {
    for (;;) {
      int32_t r = Scheduler::runForHost(100);
      if (r == Scheduler::kRunEnded || r == Scheduler::kForever) return r;
      if (r > 0) sleepMillis(r);
    }
  }
  static void sleepMillis(int32_t ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
  }
  static int64_t millisSince(int64_t startMicros) { return (Scheduler::now() - startMicros) / 1000; }

  ClassDescriptor* threadClass = nullptr;
  ObjectHeader* lastError = nullptr;
};

}  // namespace vylo::testing
