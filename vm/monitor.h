// Monitors: Java object locking for green threads.
// A lock taken once and released without contention is one store of the owning
// VMThread into the object's lock word (a thin lock); re-entry, contention and
// wait inflate it into a Monitor, which stays for the object's life. ROM
// objects keep their lock value in the LockTable entry their odd lock word
// names.
//
// A thread blocked entering a monitor raises the effective priority of its
// owner, and of the owner of the monitor that owner is blocked on, and so
// on; the raise is undone when the raising monitor is released.
// No atomics: threads switch only where these routines block or yield.
#pragma once

#include <cstdint>

#include "layout/thread_layout.h"

namespace vylo {

class Monitors {
 public:
  static void init();  // records the Monitor class's vtable
  static Monitor* allocate();  // a free monitor; throws OutOfMemoryError

  // monitorenter / monitorexit: null throws NullPointerException; a lock
  // not held throws IllegalMonitorStateException.
  static void lock(ObjectHeader* object);
  static void unlock(ObjectHeader* object);
  static bool holdsLock(ObjectHeader* object);
  // The object's monitor; when not inflated, inflates it if create is set,
  // else null.
  static Monitor* find(ObjectHeader* object, bool create);
  static Monitor* inflate(ObjectHeader* object);

  static void acquire(Monitor* m, VMThread* thread);
  static void enterInflated(Monitor* m);
  static void exitInflated(Monitor* m);
  static bool exitIfOwner(Monitor* m);
  static void release(Monitor* m);
  // The unwinder leaving a synchronized frame: one level released, without
  // throwing; false when the thread did not hold the lock.
  static bool releaseForUnwind(ObjectHeader* object);

  // timeoutMicros 0 waits without limit. An interruptible wait of an
  // interrupted thread returns at once; the caller reports the interrupt.
  static void wait(Monitor* m, int64_t timeoutMicros, bool interruptible);
  static void notify(Monitor* m);
  static void notifyAll(Monitor* m);
  static bool hasWaiters(const Monitor* m) { return m != nullptr && m->waitSet != nullptr; }

  // java.lang.Object's wait (microseconds, 0: no limit), notify and
  // notifyAll: IllegalMonitorStateException unless the lock is held;
  // wait throws InterruptedException when interrupted.
  static void objectWait(ObjectHeader* object, int64_t timeoutMicros);
  static void objectNotify(ObjectHeader* object);
  static void objectNotifyAll(ObjectHeader* object);

  // The scheduler's side.
  static VMThread* takeFirstWaiter(Monitor* m);
  static void leaveWaitSet(VMThread* thread);
  static void resort(VMThread* thread);  // after its effective priority changed
};

}  // namespace vylo
