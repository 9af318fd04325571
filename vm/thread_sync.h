// ThreadSyncs: the operations on ThreadSync, a signal one thread waits on and anyone may set.
// Native threads (timers, asynchronous calls) set it too, through the upcall
// stubs. A wake only stores bytes and words (signalled, then the scheduler's
// signal flag); the waiter becomes ready at the next reschedule.
#pragma once

#include <cstdint>

#include "layout/thread_layout.h"

namespace vylo {

class ThreadSyncs {
 public:
  // Pinned, with its monitor; throws OutOfMemoryError.
  static ThreadSync* create();
  // Waits up to micros (0: without limit, not interruptible); true when
  // signalled, which is then cleared. java.lang.Error when another thread
  // already waits on it.
  static bool waitTimed(ThreadSync* sync, int64_t micros);
  static bool wait(ThreadSync* sync) { return waitTimed(sync, 0); }

  // From any thread.
  static void wake(ThreadSync* sync);
  static void wakeWithValue(ThreadSync* sync, int32_t value);
  static void wakeWithValue2(ThreadSync* sync, int32_t value);
};

}  // namespace vylo
