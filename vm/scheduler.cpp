#include "vm/scheduler.h"

#include <atomic>
#include <cstdio>
#include <limits>

#include "platform/clock.h"
#include "vm/class_init.h"
#include "vm/fatal.h"
#include "vm/identity_hash.h"
#include "vm/java_call.h"
#include "vm/lock_table.h"
#include "vm/monitor.h"
#include "vm/monitor_entries.h"
#include "vm/slice_timer.h"
#include "vm/stack_limit.h"
#include "vm/thread_stack.h"
#include "vm/throw.h"
#include "vm/unwinder.h"
#include "vm/vm_thread.h"

namespace vylo {

VMThread* Scheduler::queueHead_ = nullptr;
VMThread* Scheduler::current_ = nullptr;
VMThread* Scheduler::host_ = nullptr;
ArrayObject* Scheduler::table_ = nullptr;
int Scheduler::tableHint_ = 0;
int Scheduler::tableCount_ = 0;
int Scheduler::runningThreads_ = 0;
int32_t Scheduler::serial_ = 0;
int64_t Scheduler::clock_ = 0;
ThreadSync* Scheduler::watchHead_ = nullptr;
uint8_t Scheduler::hostWake_ = 0;
uint8_t Scheduler::exitRequested_ = 0;
Scheduler::UncaughtHandler Scheduler::uncaught_ = nullptr;

namespace {
// Set by ThreadSync wakes, possibly from another native thread.
std::atomic<uint8_t> signalFlag{0};

VMThread** tableSlots(ArrayObject* table) { return arrayData<VMThread*>(table); }

void printUncaught(ObjectHeader* exception) {
  const ClassDescriptor* cls = exception->vtable->klass;
  const auto* name = reinterpret_cast<const StringObject*>(cls->name);
  std::fprintf(stderr, "Uncaught exception: ");
  for (int32_t i = 0; name != nullptr && i < name->count; i++) std::fputc(stringChars(name)[i] & 0x7f, stderr);
  std::fputc('\n', stderr);
}
}  // namespace

// ---------------------------------------------------------------- start and end

// The host's java.lang.Thread, when the class library has one.
ObjectHeader* Scheduler::newHostJavaThread(VMThread* host) {
  ClassDescriptor* cls = KnownClasses::find(KnownClass::Thread);
  if (cls == nullptr) return nullptr;
  Heap::pinNextAllocation();
  auto* thread = reinterpret_cast<JavaThread*>(Heap::newObjectOrNull(cls));
  if (thread == nullptr) fatalError("heap too small for the scheduler");
  thread->vmThread = host;
  return &thread->header;
}

VMThread* Scheduler::newRecord() {
  Heap::pinNextAllocation();
  auto* t = reinterpret_cast<VMThread*>(Heap::newObjectOrNull(KnownClasses::get(KnownClass::VMThread)));
  if (t == nullptr) fatalError("heap too small for the scheduler");
  t->tableIndex = -1;
  return t;
}

void Scheduler::init() {
  IdentityHash::reset();
  Monitors::init();
  queueHead_ = newRecord();
  queueHead_->basePriority = queueHead_->effectivePriority = std::numeric_limits<int32_t>::max();
  host_ = newRecord();
  host_->state = thread_state::kRunning;
  host_->thread = newHostJavaThread(host_);
  ThreadStacks::adoptCurrentState(host_);
  current_ = host_;
  makeReady(host_);
  Heap::pinNextAllocation();
  table_ = Heap::newArrayOrNull(kTableSize, KnownClass::ObjectArray);
  if (table_ == nullptr) fatalError("heap too small for the thread table");
  tableHint_ = tableCount_ = runningThreads_ = 0;
  serial_ = 0;
  watchHead_ = nullptr;
  hostWake_ = exitRequested_ = 0;
  signalFlag.store(0);
  clock_ = now();
  uncaught_ = &printUncaught;
  MonitorEntries::install(&Monitors::lock, &Monitors::unlock);
  MonitorEntries::installYield(&Scheduler::checkReschedule);
  Unwinder::setMonitorRelease(&Monitors::releaseForUnwind);
  // A second thread reaching a class whose initialiser runs waits for it.
  ClassInit::setClassLock(&Monitors::lock, &Monitors::unlock);
}

void Scheduler::start() {
  SliceTimer::setTimeSlice(root::kRomTimeSliceMicros);
  SliceTimer::start();
}

void Scheduler::shutdown() {
  SliceTimer::stop();
  MonitorEntries::install(nullptr, nullptr);
  MonitorEntries::installYield(nullptr);
  Unwinder::setMonitorRelease(nullptr);
  ClassInit::setClassLock(nullptr, nullptr);
  LockTable::reset(0);
  queueHead_ = current_ = host_ = nullptr;
  table_ = nullptr;
  watchHead_ = nullptr;
}

int64_t Scheduler::now() { return platform::monotonicMicros(); }

void Scheduler::visitRoots(Heap::RootVisitor visit, void* context) {
  if (queueHead_ == nullptr) return;
  visit(reinterpret_cast<ObjectHeader**>(&queueHead_), context);
  visit(reinterpret_cast<ObjectHeader**>(&current_), context);
  visit(reinterpret_cast<ObjectHeader**>(&host_), context);
  visit(reinterpret_cast<ObjectHeader**>(&table_), context);
  visit(reinterpret_cast<ObjectHeader**>(&watchHead_), context);
}

// ---------------------------------------------------------------- thread table

bool Scheduler::registerThread(VMThread* t) {
  if (tableHint_ >= kTableSize) return false;
  VMThread** slots = tableSlots(table_);
  slots[tableHint_] = t;
  t->tableIndex = tableHint_;
  tableCount_++;
  while (tableHint_ < kTableSize && slots[tableHint_] != nullptr) tableHint_++;
  return true;
}

void Scheduler::removeFromTable(VMThread* t) {
  if (t->tableIndex < 0) return;
  tableSlots(table_)[t->tableIndex] = nullptr;
  if (t->tableIndex < tableHint_) tableHint_ = t->tableIndex;
  t->tableIndex = -1;
  tableCount_--;
}

int32_t Scheduler::activeCount() {
  int32_t n = 0;
  for (int i = 0; i < kTableSize; i++) {
    VMThread* t = tableSlots(table_)[i];
    if (t != nullptr && VMThreads::isAlive(t)) n++;
  }
  return n;
}

// ---------------------------------------------------------------- priorities

void Scheduler::setPriority(VMThread* t, int32_t priority) {
  if (priority < vmthread::kMinPriority || priority > vmthread::kMaxPriority) {
    Throw::raise(KnownClass::IllegalArgumentException);
  }
  if (t->basePriority == priority) return;
  t->basePriority = t->reportedPriority = priority;
  changePriority(t, priority);
  if (t->ready) block();
}

void Scheduler::changePriority(VMThread* t, int32_t priority) {
  t->effectivePriority = priority;
  if (t->ready) requeue(t);
  Monitors::resort(t);
}

// ---------------------------------------------------------------- ready queue and timed list

void Scheduler::makeReady(VMThread* t) {
  if (t->ready) return;
  VMThread* after = queueHead_;
  while (after->readyNext != nullptr && after->readyNext->effectivePriority >= t->effectivePriority) {
    after = after->readyNext;
  }
  t->readyNext = after->readyNext;
  t->readyPrev = after;
  if (after->readyNext != nullptr) after->readyNext->readyPrev = t;
  after->readyNext = t;
  t->ready = 1;
}

// Never for the host: it lends the processor only through runForHost.
bool Scheduler::higherPriorityReady() {
  VMThread* first = queueHead_->readyNext;
  return current_ != host_ && first != nullptr && first->effectivePriority > current_->effectivePriority;
}

void Scheduler::removeReady(VMThread* t) {
  if (!t->ready) return;
  t->readyPrev->readyNext = t->readyNext;
  if (t->readyNext != nullptr) t->readyNext->readyPrev = t->readyPrev;
  t->readyNext = t->readyPrev = nullptr;
  t->ready = 0;
}

void Scheduler::requeue(VMThread* t) {
  removeReady(t);
  makeReady(t);
}

void Scheduler::addTimed(VMThread* t) {
  if (t->timed) return;
  t->timedNext = queueHead_->timedNext;
  t->timedPrev = queueHead_;
  if (queueHead_->timedNext != nullptr) queueHead_->timedNext->timedPrev = t;
  queueHead_->timedNext = t;
  t->timed = 1;
}

void Scheduler::removeTimed(VMThread* t) {
  if (!t->timed) return;
  t->timedPrev->timedNext = t->timedNext;
  if (t->timedNext != nullptr) t->timedNext->timedPrev = t->timedPrev;
  t->timedNext = t->timedPrev = nullptr;
  t->timed = 0;
}

void Scheduler::sleepMicros(VMThread* t, int64_t micros) {
  constexpr int64_t kLatest = std::numeric_limits<int64_t>::max();
  int64_t from = now();
  t->wakeUpTime = micros > kLatest - from ? kLatest : from + micros;
  addTimed(t);
}

void Scheduler::wakeThread(Monitor* m) {
  while (VMThread* t = Monitors::takeFirstWaiter(m)) {
    removeTimed(t);
    if (!t->keepWaiting) makeReady(t);
  }
}

// ---------------------------------------------------------------- signals

void Scheduler::noteSignal() { signalFlag.store(1, std::memory_order_release); }

void Scheduler::watchSignal(ThreadSync* s) {
  if (s->watched) return;
  s->next = watchHead_;
  s->previous = nullptr;
  if (watchHead_ != nullptr) watchHead_->previous = s;
  watchHead_ = s;
  s->watched = 1;
}

void Scheduler::unwatchSignal(ThreadSync* s) {
  if (!s->watched) return;
  if (s->previous != nullptr) {
    s->previous->next = s->next;
  } else {
    watchHead_ = s->next;
  }
  if (s->next != nullptr) s->next->previous = s->previous;
  s->next = s->previous = nullptr;
  s->watched = 0;
}

void Scheduler::scanSignals() {
  if (signalFlag.exchange(0, std::memory_order_acq_rel) == 0) return;
  for (ThreadSync* s = watchHead_; s != nullptr;) {
    ThreadSync* next = s->next;
    if (__atomic_load_n(&s->signalled, __ATOMIC_ACQUIRE) != 0) {
      if (Monitors::hasWaiters(s->monitor)) {
        wakeThread(s->monitor);
        unwatchSignal(s);
      } else {
        noteSignal();  // its waiter is not waiting yet: look again next time
      }
    }
    s = next;
  }
}

// ---------------------------------------------------------------- rescheduling

void Scheduler::scanTimed(bool& hostDue) {
  for (VMThread* t = queueHead_->timedNext; t != nullptr;) {
    VMThread* next = t->timedNext;
    if (t->wakeUpTime <= clock_) {
      removeTimed(t);
      makeReady(t);
      if (t == host_) hostDue = true;
    }
    t = next;
  }
}

void Scheduler::rotateSlice(VMThread* running) {
  if (running->sliceCounter < kSliceRotation) {
    running->sliceCounter++;
    return;
  }
  VMThread* behind = running->ready ? running->readyNext : nullptr;
  if (behind != nullptr && behind->effectivePriority == running->effectivePriority) {
    requeue(running);
    running->sliceCounter = 0;
  }
}

// Runs with the current thread about to be suspended (or ended).
void Scheduler::reschedule() {
  clock_ = now();
  bool hostDue = false;
  scanTimed(hostDue);
  scanSignals();
  rotateSlice(current_);
  if (hostDue) {
    int32_t priority = host_->effectivePriority;
    host_->effectivePriority = vmthread::kMaxPriority + 1;
    requeue(host_);
    host_->effectivePriority = priority;
  }
  switchTo(queueHead_->readyNext);
}

void Scheduler::switchTo(VMThread* next) {
  if (next == nullptr) fatalError("no thread is ready to run");
  VMThread* previous = current_;
  current_ = next;
  next->state = thread_state::kRunning;
  clock_ = now();
  if (next != previous) ThreadStacks::switchContext(previous, next);
}

void Scheduler::yield() {
  if (Heap::collecting()) {
    current_->state = thread_state::kRunning;
    return;
  }
  VMThread* self = current_;
  reschedule();
  // Resumed: whoever switched here installed this thread's state.
  VYLO_ASSERT(current_ == self);
}

void Scheduler::block() {
  if (current_->state == thread_state::kRunning) current_->state = thread_state::kYielded;
  yield();
}

void Scheduler::blockCurrent() {
  removeReady(current_);
  current_->state = thread_state::kBlocked;
  yield();
}

void Scheduler::switchAwayForever() {
  reschedule();
  fatalError("an ended thread was resumed");
}

void Scheduler::preempt() {
  SliceTimer::clearExpired();
  SliceTimer::restart();
  block();
}

void Scheduler::checkReschedule() {
  // Cleanup calls of a collection have yield points: they never switch.
  if (SliceTimer::expired() && !Heap::collecting()) preempt();
}

void Scheduler::setSliceExpired() { SliceTimer::setExpired(); }

// ---------------------------------------------------------------- the host

int32_t Scheduler::millisToEarliestWakeUp() {
  VMThread* t = queueHead_->timedNext;
  if (t == nullptr) return kForever;
  int64_t earliest = t->wakeUpTime;
  for (; t != nullptr; t = t->timedNext) {
    if (t->wakeUpTime < earliest) earliest = t->wakeUpTime;
  }
  int64_t ms = (earliest - now()) / 1000;
  if (ms < 0) return 0;
  return ms >= kForever ? kForever : static_cast<int32_t>(ms);
}

int32_t Scheduler::iterate(int32_t ms) {
  if (current_ != host_ || ms > kMaxHostMillis) Throw::raise(KnownClass::RuntimeException);
  hostWake_ = 0;
  requeue(host_);
  if (ms > 0) sleepMicros(host_, static_cast<int64_t>(ms) * 1000);
  yield();
  while (signalFlag.load(std::memory_order_acquire) != 0 && (host_->timed || ms <= 0)) yield();
  int32_t result = hostWake_ ? kHostWoken : kTimeUsed;
  if (host_->timed || ms <= 0) {
    removeTimed(host_);
    result = millisToEarliestWakeUp();
  }
  if (runningThreads_ == 0) exitRequested_ = 1;
  return result;
}

int32_t Scheduler::runForHost(int32_t ms) {
  if (current_ != host_ || ms > kMaxHostMillis) fatalError("xIterate");
  uint32_t savedLimit = vylo_stack_limit;
  ThreadStacks::enterJavaFromHost(host_);
  int32_t result = iterate(ms);
  if (exitRequested_) {
    exitRequested_ = 0;
    result = kRunEnded;
  }
  ThreadStacks::leaveJavaToHost(host_, savedLimit);
  return result == kHostWoken ? kTimeUsed : result;
}

void Scheduler::wakeHost() {
  if (current_ == host_) return;
  hostWake_ = 1;
  removeTimed(host_);
  host_->wakeUpTime = now();
  addTimed(host_);
  yield();
}

// ---------------------------------------------------------------- first frame

void Scheduler::threadEntry() {
  ObjectHeader* thread = current_->thread;
  CodeAddress run = thread->vtable->slots[layout::Thread::slot_run];
  ObjectHeader* exception = callJava(run, reinterpret_cast<uint32_t>(thread));
  if (exception != nullptr && uncaught_ != nullptr) uncaught_(exception);
  VMThreads::terminate(current_);
  fatalError("an ended thread was resumed");
}

}  // namespace vylo

extern "C" [[noreturn]] void vylo_kernel_thread_entry() { vylo::Scheduler::threadEntry(); }
