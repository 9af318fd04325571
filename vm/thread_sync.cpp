/*
 * Lets one green thread block until a flag is set, possibly by a native thread. The waiter works
 * under the sync's monitor, while wakers take no lock and use only atomic stores. The flag is
 * sticky: a wake before the wait makes it return at once, and several wakes before it is consumed
 * count as one.
 */
#include "vm/thread_sync.h"

#include "vm/heap.h"
#include "vm/monitor.h"
#include "vm/native_call_state.h"
#include "vm/scheduler.h"
#include "vm/throw.h"

namespace vylo {

ThreadSync* ThreadSyncs::create() {
  Heap::pinNextAllocation();
  auto* sync = reinterpret_cast<ThreadSync*>(Heap::newObjectOrNull(KnownClasses::get(KnownClass::ThreadSync)));
  if (sync == nullptr) Throw::throwWithTrace(Heap::outOfMemoryError());
  Monitor* m = Monitors::allocate();  // the sync is pinned: no root needed
  sync->monitor = m;
  return sync;
}

bool ThreadSyncs::waitTimed(ThreadSync* sync, int64_t micros) {
  // A sync made in Java may move, and its monitor may: both are read afresh
  // after blocking. A throw restores the root top.
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&sync));
  Monitors::enterInflated(sync->monitor);
  if (sync->waiting) {
    // Released first because raise does not return; waiting stays set, as it belongs to the other
    // thread.
    Monitors::exitInflated(sync->monitor);
    Throw::raise(KnownClass::Error);
  }
  sync->waiting = 1;
  if (__atomic_load_n(&sync->signalled, __ATOMIC_ACQUIRE) == 0) {
    Scheduler::watchSignal(sync);
    Monitors::wait(sync->monitor, micros, false);
  }
  Scheduler::unwatchSignal(sync);
  sync->waiting = 0;
  // The flag decides the result, so a wake that arrives just as the time runs out still counts.
  bool signalled = __atomic_exchange_n(&sync->signalled, 0, __ATOMIC_ACQ_REL) != 0;
  Monitors::exitInflated(sync->monitor);
  NativeCalls::restoreTop(top);
  return signalled;
}

void ThreadSyncs::wake(ThreadSync* sync) {
  __atomic_store_n(&sync->signalled, 1, __ATOMIC_RELEASE);
  Scheduler::noteSignal();
}

void ThreadSyncs::wakeWithValue(ThreadSync* sync, int32_t value) {
  // Stored before signalled, so a waiter that sees the signal also sees the value.
  __atomic_store_n(&sync->result1, value, __ATOMIC_RELEASE);
  wake(sync);
}

void ThreadSyncs::wakeWithValue2(ThreadSync* sync, int32_t value) {
  __atomic_store_n(&sync->result2, value, __ATOMIC_RELEASE);
  wake(sync);
}

}  // namespace vylo
