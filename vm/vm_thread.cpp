#include "vm/vm_thread.h"

#include <cstdio>

#include "vm/heap.h"
#include "vm/java_string.h"
#include "vm/monitor.h"
#include "vm/native_call_state.h"
#include "vm/scheduler.h"
#include "vm/thread_stack.h"
#include "vm/thread_sync.h"
#include "vm/throw.h"

namespace vylo {

namespace {
ObjectHeader* orThrowOutOfMemory(ObjectHeader* object) {
  if (object == nullptr) Throw::throwWithTrace(Heap::outOfMemoryError());
  return object;
}
}  // namespace

// A thread takes its table slot when it starts: thread objects never
// started cost only their memory, which goes with them.
VMThread* VMThreads::create(ObjectHeader* javaThread, ObjectHeader* target, ObjectHeader* name) {
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&javaThread);
  NativeCalls::pushRoot(&target);
  NativeCalls::pushRoot(&name);
  // Pinned: thin lock words, the scheduler's lists and suspended kernel
  // frames hold the record's address.
  Heap::pinNextAllocation();
  auto* t = reinterpret_cast<VMThread*>(
      orThrowOutOfMemory(Heap::newObjectOrNull(KnownClasses::get(KnownClass::VMThread))));
  NativeCalls::restoreTop(top);
  t->tableIndex = -1;
  t->thread = javaThread;
  t->runnable = target != nullptr ? target : javaThread;
  t->name = name;
  VMThread* creator = Scheduler::currentThread();
  t->creator = creator;
  t->appContext = creator->appContext;
  int32_t inherited = creator->effectivePriority;
  if (creator == Scheduler::hostThread() || inherited < vmthread::kMinPriority || inherited > vmthread::kMaxPriority) {
    inherited = vmthread::kNormPriority;
  }
  t->basePriority = t->effectivePriority = t->reportedPriority = inherited;
  t->state = thread_state::kNew;
  t->serial = Scheduler::nextSerial();
  reinterpret_cast<JavaThread*>(javaThread)->vmThread = t;
  return t;
}

void VMThreads::start(VMThread* t, bool block) {
  if (t->state != thread_state::kNew) Throw::raise(KnownClass::IllegalThreadStateException);
  // Refused before the stack is allocated; the thread stays new.
  if (Scheduler::tableFull()) Throw::raise(KnownClass::Error);
  ThreadStacks::allocate(t);
  Scheduler::registerThread(t);
  t->state = thread_state::kStarted;
  Scheduler::threadStarted();
  Scheduler::makeReady(t);
  if (block) Scheduler::block();
}

void VMThreads::terminate(VMThread* t) {
  if (t->state == thread_state::kEnded) return;
  bool wasStarted = t->state != thread_state::kNew;
  if (t->joinMonitor != nullptr) Scheduler::wakeThread(t->joinMonitor);
  ThreadStacks::checkCanary(t);
  t->stack = nullptr;
  t->state = thread_state::kEnded;
  Scheduler::removeReady(t);
  Scheduler::removeTimed(t);
  Scheduler::removeFromTable(t);
  if (wasStarted) Scheduler::threadEnded();
  if (t == Scheduler::currentThread()) Scheduler::switchAwayForever();
}

bool VMThreads::isAlive(const VMThread* t) {
  return t->state != thread_state::kNew && t->state != thread_state::kEnded;
}

void VMThreads::setReportedPriority(VMThread* t, int32_t priority) {
  if (priority < vmthread::kMinPriority || priority > vmthread::kMaxPriority) {
    Throw::raise(KnownClass::IllegalArgumentException);
  }
  t->reportedPriority = priority;
}

void VMThreads::interrupt(VMThread* t) {
  t->interrupted = 1;
  if (!t->interruptibleWait || t->state != thread_state::kBlocked) return;
  Monitors::leaveWaitSet(t);
  // Its timed entry goes too: left behind, it would end a later untimed wait.
  Scheduler::removeTimed(t);
  Scheduler::makeReady(t);
}

bool VMThreads::testAndClearInterrupt(VMThread* t) {
  bool was = t->interrupted != 0;
  t->interrupted = 0;
  return was;
}

void VMThreads::sleepMicros(int64_t micros) {
  VMThread* self = Scheduler::currentThread();
  if (self->interrupted) return;
  self->interruptibleWait = 1;
  Scheduler::sleepMicros(self, micros);
  Scheduler::blockCurrent();
  self->interruptibleWait = 0;
  Scheduler::removeTimed(self);
}

void VMThreads::sleepMillis(int64_t ms) {
  if (ms < 0) Throw::raise(KnownClass::IllegalArgumentException);
  if (ms > kMaxSleepMillis) ms = kMaxSleepMillis;
  sleepMicros(ms * 1000);
  if (testAndClearInterrupt(Scheduler::currentThread())) Throw::raise(KnownClass::InterruptedException);
}

void VMThreads::yield() {
  Scheduler::requeue(Scheduler::currentThread());
  Scheduler::block();
}

void VMThreads::join(VMThread* t, int64_t ms, int32_t ns) {
  if (ms < 0 || ns < 0 || ns > 999999) Throw::raise(KnownClass::IllegalArgumentException);
  if (!isAlive(t)) return;
  if (t->joinMonitor == nullptr) t->joinMonitor = Monitors::allocate();
  // The record is pinned; the monitor is read from it again after each
  // block, since it may have moved meanwhile.
  Monitors::enterInflated(t->joinMonitor);
  if (ms > kMaxSleepMillis) ms = kMaxSleepMillis;
  if (isAlive(t)) Monitors::wait(t->joinMonitor, ms * 1000 + ns / 1000, true);
  Monitors::exitInflated(t->joinMonitor);
}

void VMThreads::joinForever(VMThread* t) {
  join(t, 0, 0);
  if (testAndClearInterrupt(Scheduler::currentThread())) Throw::raise(KnownClass::InterruptedException);
}

ThreadSync* VMThreads::getThreadSync(VMThread* t) {
  if (t->threadSync == nullptr) t->threadSync = ThreadSyncs::create();
  return t->threadSync;
}

ObjectHeader* VMThreads::currentJavaThread() { return Scheduler::currentThread()->thread; }

ObjectHeader* VMThreads::name(VMThread* t) {
  if (t->name == nullptr) {
    char text[24];
    std::snprintf(text, sizeof text, "Thread-%d", static_cast<int>(t->serial));
    StringObject* s = JavaString::fromAsciiOrNull(text);
    if (s == nullptr) Throw::throwWithTrace(Heap::outOfMemoryError());
    t->name = &s->header;
  }
  return t->name;
}

}  // namespace vylo
