/*
 * Implements Java locking on one lock value per object, which is zero when free, the owning
 * thread's address when held thinly, or a Monitor's address once inflated. Locking tries the plain
 * store first and otherwise goes through inflate and acquire, which queues a blocked thread by
 * priority. Release passes ownership straight to the first queued thread, so that thread wakes up
 * already owning the monitor. Wait gives the monitor up whatever its depth and regains it through
 * the same entry queue. The vtable recorded by init must be set before any lock value is tested.
 */
#include "vm/monitor.h"

#include "vm/heap.h"
#include "vm/lock_table.h"
#include "vm/native_call_state.h"
#include "vm/scheduler.h"
#include "vm/throw.h"
#include "vm/vm_thread.h"

namespace vylo {

namespace {
const VTable* monitorVTable = nullptr;

// Reads the value's first word as a vtable pointer, so it must be given a lock value taken from
// lockSlot, never an odd table index.
bool isMonitor(uint32_t value) {
  return value != 0 && reinterpret_cast<const ObjectHeader*>(value)->vtable == monitorVTable;
}
Monitor* asMonitor(uint32_t value) { return reinterpret_cast<Monitor*>(value); }
uint32_t word(const void* p) { return reinterpret_cast<uint32_t>(p); }

// Where the object's lock value lives: its lock word, or its table entry.
uint32_t* lockSlot(ObjectHeader* o) {
  return isLockTableIndex(o->lock) ? LockTable::entryFor(o->lock) : &o->lock;
}

void checkNotNull(ObjectHeader* o) {
  if (o == nullptr) Throw::throwKindAt(static_cast<int>(TrapKind::NullPointer));
}

[[noreturn]] void illegalMonitorState() { Throw::raise(KnownClass::IllegalMonitorStateException); }

// ---------------------------------------------------------------- priority-ordered queues

using Link = VMThread* VMThread::*;

// The >= places a thread behind those of equal priority, so equals are served in arrival order:
// inserting 5 into 7, 5, 3 gives 7, 5, 5, 3 with the new one third.
void insertByPriority(VMThread** head, VMThread* t, Link next) {
  while (*head != nullptr && (*head)->effectivePriority >= t->effectivePriority) head = &((*head)->*next);
  t->*next = *head;
  *head = t;
}

bool unlink(VMThread** head, VMThread* t, Link next) {
  for (; *head != nullptr; head = &((*head)->*next)) {
    if (*head == t) {
      *head = t->*next;
      t->*next = nullptr;
      return true;
    }
  }
  return false;
}

// The monitor becomes the thread's.
void take(Monitor* m, VMThread* t) {
  m->flags |= monitor::kOwned;
  m->owner = t;
  // Every owned Monitor must be on this list, because inheritedPriority finds the remaining
  // waiters through it. Thin locks are not on it; inflate adds them when it calls here.
  m->nextOwned = t->ownedMonitors;
  t->ownedMonitors = m;
}

void unlinkOwned(Monitor* m, VMThread* t) {
  for (Monitor** link = &t->ownedMonitors; *link != nullptr; link = &(*link)->nextOwned) {
    if (*link == m) {
      *link = m->nextOwned;
      m->nextOwned = nullptr;
      return;
    }
  }
}

// The owner's priority once a raising monitor is gone: its base, or the
// first waiter of a monitor it still owns, whichever is higher.
int32_t inheritedPriority(const VMThread* t) {
  // The entry queue is sorted, so looking at its head is enough. With base 3 and another owned
  // monitor whose first waiter has 6, a thread raised to 8 drops to 6, not 3.
  int32_t p = t->basePriority;
  for (const Monitor* m = t->ownedMonitors; m != nullptr; m = m->nextOwned) {
    if (m->entryQueue != nullptr && m->entryQueue->effectivePriority > p) p = m->entryQueue->effectivePriority;
  }
  return p;
}

// Blocks the current thread until a release hands it the monitor; the
// monitor's address afterwards (kept in place while this thread waited).
Monitor* acquireSlow(Monitor* m, VMThread* t) {
  if ((m->flags & monitor::kOwned) == 0) {
    take(m, t);
    return m;
  }
  // Walks from owner to the monitor that owner is blocked on, stopping at the first owner that
  // already runs at this priority or above. If t has 8, its owner 3 and the next owner 5, both
  // become 8 and both monitors are flagged, so each release recomputes its own owner's priority.
  for (Monitor* chain = m; chain != nullptr && chain->owner != nullptr &&
                           chain->owner->effectivePriority < t->effectivePriority;
       chain = chain->owner->blockedOn) {
    chain->flags |= monitor::kRaised;
    Scheduler::changePriority(chain->owner, t->effectivePriority);
  }
  insertByPriority(&m->entryQueue, t, &VMThread::entryNext);
  t->blockedOn = m;
  uint32_t* top = NativeCalls::top();
  // Registering the local as a root lets a collection during the block update it if the Monitor
  // moves; the loop and the return then use the current address.
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&m));
  while (m->owner != t) Scheduler::blockCurrent();
  NativeCalls::restoreTop(top);
  return m;
}
}  // namespace

void Monitors::init() { monitorVTable = KnownClasses::get(KnownClass::Monitor)->vtable; }

Monitor* Monitors::allocate() {
  ObjectHeader* m = Heap::newObjectOrNull(KnownClasses::get(KnownClass::Monitor));
  if (m == nullptr) Throw::throwWithTrace(Heap::outOfMemoryError());
  return reinterpret_cast<Monitor*>(m);
}

// ---------------------------------------------------------------- objects

void Monitors::lock(ObjectHeader* o) {
  checkNotNull(o);
  VMThread* self = Scheduler::currentThread();
  if (o->lock == 0) {
    o->lock = word(self);
    return;
  }
  uint32_t* slot = lockSlot(o);
  uint32_t value = *slot;
  if (value == 0) {
    *slot = word(self);  // a free lock-table entry
  } else if (isMonitor(value)) {
    acquire(asMonitor(value), self);
  } else {
    // The value is a thread's address, this thread's or another's. On re-entry inflate makes this
    // thread the owner with count 0 and acquire raises it to 1, so two unlocks are needed to free
    // it.
    acquire(inflate(o), self);
  }
}

void Monitors::unlock(ObjectHeader* o) {
  checkNotNull(o);
  VMThread* self = Scheduler::currentThread();
  if (o->lock == word(self)) {
    o->lock = 0;
    return;
  }
  uint32_t* slot = lockSlot(o);
  uint32_t value = *slot;
  // A thin lock in the object's own word was already released above, so only the table entry can
  // still name this thread.
  if (isLockTableIndex(o->lock) && value == word(self)) {
    *slot = 0;
  } else if (isMonitor(value)) {
    exitInflated(asMonitor(value));
  } else {
    illegalMonitorState();
  }
}

// Says nothing about depth: a thin lock counts as held just like a Monitor entered several times.
bool Monitors::holdsLock(ObjectHeader* o) {
  checkNotNull(o);
  VMThread* self = Scheduler::currentThread();
  uint32_t value = *lockSlot(o);
  return value == word(self) || (isMonitor(value) && asMonitor(value)->owner == self);
}

Monitor* Monitors::find(ObjectHeader* o, bool create) {
  uint32_t value = *lockSlot(o);
  if (isMonitor(value)) return asMonitor(value);
  return create ? inflate(o) : nullptr;
}

Monitor* Monitors::inflate(ObjectHeader* o) {
  uint32_t value = *lockSlot(o);
  if (isMonitor(value)) return asMonitor(value);
  uint32_t* top = NativeCalls::top();
  // Allocation may run a collection that moves the object, so o is registered as a root and its
  // slot is looked up again afterwards.
  NativeCalls::pushRoot(&o);
  Monitor* m = allocate();
  NativeCalls::restoreTop(top);
  uint32_t* slot = lockSlot(o);  // the object may have moved
  if (*slot != 0) take(m, reinterpret_cast<VMThread*>(*slot));  // the thin owner keeps it
  *slot = word(m);
  return m;
}

// ---------------------------------------------------------------- inflated locks

void Monitors::acquire(Monitor* m, VMThread* t) {
  // The count holds the entries beyond the first, so a lock taken three times has count 2.
  if (m->owner == t) {
    m->count++;
    return;
  }
  // The count is reset because a thread that went into wait may have left its own depth in it.
  acquireSlow(m, t)->count = 0;
}

void Monitors::enterInflated(Monitor* m) { acquire(m, Scheduler::currentThread()); }

// Gives the monitor up completely without looking at count; exitInflated calls it only at count 0,
// while wait saves the count first. The owner must not be null.
void Monitors::release(Monitor* m) {
  VMThread* self = m->owner;
  // Must come before inheritedPriority, or the waiters of this monitor would keep the owner's
  // priority raised.
  unlinkOwned(m, self);
  if ((m->flags & monitor::kRaised) != 0) {
    m->flags &= ~monitor::kRaised;
    int32_t p = inheritedPriority(self);
    if (p != self->effectivePriority) Scheduler::changePriority(self, p);
  }
  // The new owner is recorded before the thread is made ready, since acquireSlow keeps blocking
  // until it sees itself as owner. The threads left in the queue have no higher priority than the
  // one chosen, so it needs no raise.
  if (VMThread* next = m->entryQueue) {
    m->entryQueue = next->entryNext;
    next->entryNext = nullptr;
    next->blockedOn = nullptr;
    m->owner = nullptr;
    take(m, next);
    Scheduler::makeReady(next);
  } else {
    m->owner = nullptr;
    m->flags &= ~monitor::kOwned;
  }
}

void Monitors::exitInflated(Monitor* m) {
  VMThread* self = Scheduler::currentThread();
  if (m->owner != self) illegalMonitorState();
  if (m->count > 0) {
    m->count--;
    return;
  }
  // Must be read before release, which takes the first thread off the queue.
  bool handedOver = m->entryQueue != nullptr;
  release(m);
  // A thread of higher priority that received the monitor runs first, and
  // so does one that is ready ahead of this thread now (a notified waiter,
  // or one this thread's dropped priority lets by).
  if (handedOver || Scheduler::higherPriorityReady()) Scheduler::block();
}

bool Monitors::exitIfOwner(Monitor* m) {
  if (m->owner != Scheduler::currentThread()) return false;
  exitInflated(m);
  return true;
}

bool Monitors::releaseForUnwind(ObjectHeader* o) {
  if (o == nullptr) return false;
  VMThread* self = Scheduler::currentThread();
  uint32_t* slot = lockSlot(o);
  if (*slot == word(self)) {
    *slot = 0;
    return true;
  }
  // The inflated path goes through exitInflated, so it may switch threads before returning.
  return isMonitor(*slot) && exitIfOwner(asMonitor(*slot));
}

// ---------------------------------------------------------------- wait and notify

void Monitors::wait(Monitor* m, int64_t timeoutMicros, bool interruptible) {
  VMThread* self = Scheduler::currentThread();
  if (m->owner != self) illegalMonitorState();
  // Other threads change the count while this one waits, so the depth is kept here and put back at
  // the end: a lock entered three times has count 2 before and after.
  int16_t count = m->count;
  // The monitor is still held on this early return and nothing has been queued.
  if (interruptible && self->interrupted) return;
  self->interruptibleWait = interruptible ? 1 : 0;
  // The thread joins the wait set while it still owns the monitor, so no notify can come between
  // the release and the wait.
  insertByPriority(&m->waitSet, self, &VMThread::waitNext);
  self->waitingOn = m;
  if (timeoutMicros != 0) Scheduler::sleepMicros(self, timeoutMicros);
  release(m);
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&m));
  Scheduler::blockCurrent();
  // Notified, timed out or interrupted: leave whatever is left behind, so
  // no stale entry ends a later wait.
  leaveWaitSet(self);
  Scheduler::removeTimed(self);
  acquireSlow(m, self);
  NativeCalls::restoreTop(top);
  self->interruptibleWait = 0;
  m->count = count;
}

VMThread* Monitors::takeFirstWaiter(Monitor* m) {
  VMThread* t = m->waitSet;
  if (t == nullptr) return nullptr;
  m->waitSet = t->waitNext;
  t->waitNext = nullptr;
  // Clearing this makes the later leaveWaitSet call of a notified thread return at once.
  t->waitingOn = nullptr;
  return t;
}

void Monitors::notify(Monitor* m) {
  VMThread* self = Scheduler::currentThread();
  if (m->owner != self) illegalMonitorState();
  VMThread* t = takeFirstWaiter(m);
  if (t == nullptr) return;
  // The woken thread still has to get the monitor back, so a notifier of lower priority is raised
  // now; the flag makes release recompute its priority.
  if (t->effectivePriority > self->effectivePriority) {
    m->flags |= monitor::kRaised;
    Scheduler::changePriority(self, t->effectivePriority);
  }
  // Cancels the timeout, so it cannot wake the thread again after the notification.
  Scheduler::removeTimed(t);
  if (!t->keepWaiting) Scheduler::makeReady(t);
}

void Monitors::notifyAll(Monitor* m) {
  if (m->owner != Scheduler::currentThread()) illegalMonitorState();
  while (m->waitSet != nullptr) notify(m);
}

void Monitors::leaveWaitSet(VMThread* t) {
  if (t->waitingOn == nullptr) return;
  unlink(&t->waitingOn->waitSet, t, &VMThread::waitNext);
  t->waitingOn = nullptr;
}

// A changed priority breaks the queue order, so the thread is taken out and inserted again, behind
// its equals. It is reinserted only if it was found, which keeps it from being queued twice.
void Monitors::resort(VMThread* t) {
  if (Monitor* m = t->blockedOn) {
    if (unlink(&m->entryQueue, t, &VMThread::entryNext)) insertByPriority(&m->entryQueue, t, &VMThread::entryNext);
  }
  if (Monitor* m = t->waitingOn) {
    if (unlink(&m->waitSet, t, &VMThread::waitNext)) insertByPriority(&m->waitSet, t, &VMThread::waitNext);
  }
}

void Monitors::objectWait(ObjectHeader* o, int64_t timeoutMicros) {
  if (!holdsLock(o)) illegalMonitorState();
  // Waiting needs a Monitor for its wait set, so a thin lock is inflated here.
  wait(find(o, true), timeoutMicros, true);
  // Runs with the lock held again, so the exception leaves the caller still owning it.
  if (VMThreads::testAndClearInterrupt(Scheduler::currentThread())) Throw::raise(KnownClass::InterruptedException);
}

void Monitors::objectNotify(ObjectHeader* o) {
  if (!holdsLock(o)) illegalMonitorState();
  // A lock that was never inflated has no wait set, hence nobody to notify.
  if (Monitor* m = find(o, false)) notify(m);
}

void Monitors::objectNotifyAll(ObjectHeader* o) {
  if (!holdsLock(o)) illegalMonitorState();
  if (Monitor* m = find(o, false)) notifyAll(m);
}

}  // namespace vylo
