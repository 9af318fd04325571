// Scheduler: switches between green threads on the one VM thread.
// Every Java thread runs on the one VM thread, switched only when the running
// thread blocks, sleeps, waits or yields, and at the first yield point after
// its time slice ran out.
//
//  - Ready queue: doubly linked from the queue head, ordered by effective
//    priority (highest first, first in first out among equals). The running
//    thread stays at its front while it runs. The host thread (the VM
//    thread's own C stack, priority 0) is behind every Java thread (1-10);
//    it is always ready, so the queue is never empty.
//  - Timed list: unordered, scanned whole at every reschedule.
//  - Thread table: 64 slots for started, unended threads.
//  - Slice rule: a running thread moves behind ready threads of its own
//    priority only after 10 reschedules while it ran.
// Only the VM thread runs this code; other native threads only store the
// reschedule flag (slice timer) and the signal flag (ThreadSync wakes).
#pragma once

#include <cstdint>

#include "vm/heap.h"
#include "layout/thread_layout.h"

namespace vylo {

class Scheduler {
 public:
  static constexpr int32_t kForever = 2147483647;  // host: wait until woken
  static constexpr int32_t kRunEnded = -3;         // runForHost: the run is over
  static constexpr int32_t kTimeUsed = -1;         // runForHost: the host's time ran out
  static constexpr int32_t kHostWoken = -4;        // iterate: a Java thread woke the host
  static constexpr int32_t kMaxHostMillis = 2147483;
  static constexpr int kTableSize = root::kRomThreadTableSize;
  static constexpr int kSliceRotation = 10;

  // VM start: queue head, host record (current), thread table, clock, and
  // the monitor and yield hooks of compiled code. Then start() arms the slice.
  static void init();
  static void start();
  // Drops every thread (VM shutdown, tests).
  static void shutdown();

  static VMThread* currentThread() { return current_; }
  // The word compiled code reads the running thread from.
  static VMThread** currentThreadWord() { return &current_; }
  static VMThread* hostThread() { return host_; }
  static ThreadSync* currentThreadSync() { return current_->threadSync; }
  static int64_t now();

  // Thread table, at a thread's start: false when all 64 slots are taken.
  static bool registerThread(VMThread* thread);
  // The number of a new thread ("Thread-N" when it has no name).
  static int32_t nextSerial() { return ++serial_; }
  static void removeFromTable(VMThread* thread);
  static int32_t activeCount();
  // Started and not ended: the run lasts while one exists.
  static void threadStarted() { runningThreads_++; }
  static void threadEnded() { runningThreads_--; }

  // Kernel use: sets base, effective and reported priority (1-10, else
  // IllegalArgumentException).
  static void setPriority(VMThread* thread, int32_t priority);
  // A new effective priority, re-sorted into every list the thread is in.
  static void changePriority(VMThread* thread, int32_t priority);

  // A ready thread of higher effective priority than the current Java thread.
  static bool higherPriorityReady();
  static bool tableFull() { return tableHint_ >= kTableSize; }

  static void makeReady(VMThread* thread);
  static void removeReady(VMThread* thread);
  static void requeue(VMThread* thread);  // behind its equals
  static void addTimed(VMThread* thread);
  static void removeTimed(VMThread* thread);
  // Wake-up at now + us (the largest time on overflow); enters the timed list.
  static void sleepMicros(VMThread* thread, int64_t micros);

  // Every thread in the monitor's wait set becomes ready.
  static void wakeThread(Monitor* monitor);

  static void block();         // reschedule; the current thread stays ready
  static void blockCurrent();  // leave the ready queue (state 2) and the processor
  static void yield();         // reschedule and resume when picked again
  static void preempt();       // the slice ran out
  static void checkReschedule();  // a yield point
  static void setSliceExpired();

  // The host lends the processor to Java threads for at most ms: the ms
  // until the next timed wake-up (kForever when none), kTimeUsed, or
  // kRunEnded when no started thread is left or exit was requested.
  static int32_t runForHost(int32_t ms);
  static int32_t iterate(int32_t ms);
  static void wakeHost();
  static void requestExit() { exitRequested_ = 1; }

  // ThreadSync wakes (any native thread): picked up at the next reschedule.
  static void noteSignal();
  static void watchSignal(ThreadSync* sync);
  static void unwatchSignal(ThreadSync* sync);

  static ObjectHeader* getThreadContext() { return current_->appContext; }
  static void setThreadContext(ObjectHeader* context) { current_->appContext = context; }

  using UncaughtHandler = void (*)(ObjectHeader* exception);
  static void setUncaughtHandler(UncaughtHandler handler) { uncaught_ = handler; }
  [[noreturn]] static void threadEntry();
  // Leaves the processor for good (the current thread has ended).
  [[noreturn]] static void switchAwayForever();

  static void visitRoots(Heap::RootVisitor visit, void* context);
  // The host and every thread in the table: the collectors scan each
  // one's stack (suspended ones from their saved sp) and its own
  // native-call state area.
  template <typename Visit>
  static void forEachThread(Visit visit);

 private:
  static VMThread* newRecord();
  static ObjectHeader* newHostJavaThread(VMThread* host);
  static void reschedule();
  static void scanTimed(bool& hostDue);
  static void scanSignals();
  static void rotateSlice(VMThread* running);
  static void switchTo(VMThread* next);
  static int32_t millisToEarliestWakeUp();

  static VMThread* queueHead_;
  // Named for the assembly fast paths of the thin locks (kernel_shims.S).
  static VMThread* current_ asm("vylo_current_thread");
  static VMThread* host_;
  static ArrayObject* table_;
  static int tableHint_;
  static int tableCount_;
  static int runningThreads_;
  static int32_t serial_;
  static int64_t clock_;
  static ThreadSync* watchHead_;
  static uint8_t hostWake_;
  static uint8_t exitRequested_;
  static UncaughtHandler uncaught_;
};

template <typename Visit>
void Scheduler::forEachThread(Visit visit) {
  if (host_ == nullptr) return;
  visit(host_);
  if (table_ == nullptr) return;  // during start-up
  VMThread** slots = arrayData<VMThread*>(table_);
  for (int i = 0; i < kTableSize; i++) {
    if (slots[i] != nullptr) visit(slots[i]);
  }
}

}  // namespace vylo
