// VMThreads: the operations on thread records behind java.lang.Thread.
// Construction (a table slot), start (stack and first frame), termination,
// sleep, yield, join, interrupt, priorities and names. They run on the VM
// thread as kernel code called from compiled code: the ones that throw need the
// caller's register-save record, as every kernel entry has.
#pragma once

#include <cstdint>

#include "layout/thread_layout.h"

namespace vylo {

class VMThreads {
 public:
  static constexpr int64_t kMaxSleepMillis = 9223372036854775LL;  // largest long / 1000

  // The record of a new java.lang.Thread: priority of its creator (5 when
  // that is the host), a table slot (java.lang.Error when all 64 are
  // taken). name may be null.
  static VMThread* create(ObjectHeader* javaThread, ObjectHeader* target, ObjectHeader* name);
  // IllegalThreadStateException unless new; with block set, a new thread
  // of higher priority runs at once.
  static void start(VMThread* thread, bool block);
  // Wakes joiners, drops the stack, leaves every list; never returns when
  // the thread is the current one.
  static void terminate(VMThread* thread);

  static bool isAlive(const VMThread* thread);
  // java.lang.Thread.setPriority: only what getPriority reports.
  static void setReportedPriority(VMThread* thread, int32_t priority);
  static void interrupt(VMThread* thread);
  static bool testAndClearInterrupt(VMThread* thread);

  // The current thread sleeps, interruptibly (returns early when interrupted).
  static void sleepMicros(int64_t micros);
  // java.lang.Thread.sleep: IllegalArgumentException for ms < 0,
  // InterruptedException when interrupted before or during the sleep.
  static void sleepMillis(int64_t ms);
  // java.lang.Thread.yield: behind the current thread's equals.
  static void yield();
  // Waits up to ms and ns (both 0: for ever) for the thread to end,
  // interruptibly; IllegalArgumentException for bad times.
  static void join(VMThread* thread, int64_t ms, int32_t ns);
  // java.lang.Thread.join: without limit, then InterruptedException when interrupted.
  static void joinForever(VMThread* thread);

  static ThreadSync* getThreadSync(VMThread* thread);  // made pinned on first use
  static ObjectHeader* currentJavaThread();
  // The given name, else "Thread-" and the serial number (then kept).
  static ObjectHeader* name(VMThread* thread);
};

}  // namespace vylo
