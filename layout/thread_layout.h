// Layout of the scheduler's heap objects: the thread record (VMThread), the
// inflated lock (Monitor), the waitable signal (ThreadSync) and
// java.lang.Thread. The Java classes of the class library declare the
// layouts; each struct mirrors its class and is checked here, field by field,
// against the offsets generated from the class files (generated/java_layout.h).
//
// Invariants:
//  - VMThread records are pinned: suspended kernel frames, thin lock words
//    and the scheduler's lists hold their addresses.
//  - A thread is in the ready queue iff `ready` is set, in the timed list iff
//    `timed` is set; both lists run through the scheduler's queue head.
//  - A Monitor with `owner` set has the owned bit set and is on its owner's
//    owned-monitors list; its entry queue and wait set are ordered by
//    effective priority, highest first, first in first out among equals.
//  - ThreadSyncs the kernel makes are pinned (native code keeps their
//    address); one made in Java may move and is only used from Java.
#pragma once

#include <cstddef>
#include <cstdint>

#include "generated/java_layout.h"
#include "layout/object_layout.h"

namespace vylo {

struct Monitor;
struct ThreadSync;

namespace thread_state {
constexpr int32_t kNew = 0;
constexpr int32_t kStarted = 1;
constexpr int32_t kBlocked = 2;
constexpr int32_t kRunning = 3;
constexpr int32_t kEnded = 4;
constexpr int32_t kYielded = 5;
}  // namespace thread_state

struct VMThread {
  ObjectHeader header;
  uint32_t stackTop;        // just past the stack's last byte
  uint32_t framesTop;       // the collectors scan from here ...
  uint32_t savedSp;         // ... or from the suspended stack pointer
  uint32_t framesBase;
  uint32_t stackLimitBase;  // first stack byte + the 512-byte reserve
  ArrayObject* stack;       // pinned byte[]; null for the host and once ended
  ArrayObject* callStateArea;  // pinned int[]: this thread's native-call state words
  ObjectHeader* thread;     // java.lang.Thread
  ObjectHeader* runnable;   // the target, or the Thread itself
  Monitor* joinMonitor;
  ObjectHeader* name;       // String, null until set or asked for
  int32_t basePriority;
  int32_t effectivePriority;  // the queues' order; raised by monitors
  int32_t reportedPriority;   // what getPriority answers
  int32_t serial;
  int32_t state;
  int64_t wakeUpTime;       // scheduler-clock microseconds
  uint8_t ready;
  uint8_t timed;
  uint8_t interrupted;
  uint8_t interruptibleWait;
  int32_t sliceCounter;     // reschedules seen while running
  int32_t tableIndex;       // -1 when none
  VMThread* creator;
  VMThread* timedNext;
  VMThread* timedPrev;
  VMThread* readyNext;
  VMThread* readyPrev;
  VMThread* waitNext;       // in a monitor's wait set
  VMThread* entryNext;      // in a monitor's entry queue
  Monitor* waitingOn;       // the monitor of a wait
  Monitor* blockedOn;       // the monitor the thread tries to enter
  ObjectHeader* appContext;
  uint32_t nativeFrameMarker;  // saved while suspended
  ThreadSync* threadSync;
  Monitor* ownedMonitors;   // head of the monitors this thread owns
  uint8_t keepWaiting;      // a wake leaves this thread blocked
  uint8_t pad[3];
  // Saved at a switch, loaded when the thread runs again.
  uint32_t savedCallState[4];  // NativeCallState: top, limit, record, base
  uint32_t savedStackLimit;
  uint32_t savedReserveOpen;
};

namespace vmthread {
constexpr int32_t kMinPriority = 1;
constexpr int32_t kNormPriority = 5;
constexpr int32_t kMaxPriority = 10;
constexpr int32_t kHostPriority = 0;
}  // namespace vmthread

static_assert(offsetof(VMThread, stackTop) == layout::VMThread::stackTop);
static_assert(offsetof(VMThread, framesTop) == layout::VMThread::framesTop);
static_assert(offsetof(VMThread, savedSp) == layout::VMThread::savedSp);
static_assert(offsetof(VMThread, framesBase) == layout::VMThread::framesBase);
static_assert(offsetof(VMThread, stackLimitBase) == layout::VMThread::stackLimitBase);
static_assert(offsetof(VMThread, stack) == layout::VMThread::stack);
static_assert(offsetof(VMThread, callStateArea) == layout::VMThread::callStateArea);
static_assert(offsetof(VMThread, thread) == layout::VMThread::thread);
static_assert(offsetof(VMThread, runnable) == layout::VMThread::runnable);
static_assert(offsetof(VMThread, joinMonitor) == layout::VMThread::joinMonitor);
static_assert(offsetof(VMThread, name) == layout::VMThread::name);
static_assert(offsetof(VMThread, basePriority) == layout::VMThread::basePriority);
static_assert(offsetof(VMThread, effectivePriority) == layout::VMThread::effectivePriority);
static_assert(offsetof(VMThread, reportedPriority) == layout::VMThread::reportedPriority);
static_assert(offsetof(VMThread, serial) == layout::VMThread::serial);
static_assert(offsetof(VMThread, state) == layout::VMThread::state);
static_assert(offsetof(VMThread, wakeUpTime) == layout::VMThread::wakeUpTime);
static_assert(offsetof(VMThread, ready) == layout::VMThread::ready);
static_assert(offsetof(VMThread, timed) == layout::VMThread::timed);
static_assert(offsetof(VMThread, interrupted) == layout::VMThread::interrupted);
static_assert(offsetof(VMThread, interruptibleWait) == layout::VMThread::interruptibleWait);
static_assert(offsetof(VMThread, sliceCounter) == layout::VMThread::sliceCounter);
static_assert(offsetof(VMThread, tableIndex) == layout::VMThread::tableIndex);
static_assert(offsetof(VMThread, creator) == layout::VMThread::creator);
static_assert(offsetof(VMThread, timedNext) == layout::VMThread::timedNext);
static_assert(offsetof(VMThread, timedPrev) == layout::VMThread::timedPrev);
static_assert(offsetof(VMThread, readyNext) == layout::VMThread::readyNext);
static_assert(offsetof(VMThread, readyPrev) == layout::VMThread::readyPrev);
static_assert(offsetof(VMThread, waitNext) == layout::VMThread::waitNext);
static_assert(offsetof(VMThread, entryNext) == layout::VMThread::entryNext);
static_assert(offsetof(VMThread, waitingOn) == layout::VMThread::waitingOn);
static_assert(offsetof(VMThread, blockedOn) == layout::VMThread::blockedOn);
static_assert(offsetof(VMThread, appContext) == layout::VMThread::appContext);
static_assert(offsetof(VMThread, nativeFrameMarker) == layout::VMThread::nativeFrameMarker);
static_assert(offsetof(VMThread, threadSync) == layout::VMThread::threadSync);
static_assert(offsetof(VMThread, ownedMonitors) == layout::VMThread::ownedMonitors);
static_assert(offsetof(VMThread, keepWaiting) == layout::VMThread::keepWaiting);
// The saved call state is Java's savedTop, savedLimit, savedRecord, savedBase.
static_assert(offsetof(VMThread, savedCallState) == layout::VMThread::savedTop &&
              layout::VMThread::savedBase == layout::VMThread::savedTop + 12);
static_assert(offsetof(VMThread, savedStackLimit) == layout::VMThread::savedStackLimit);
static_assert(offsetof(VMThread, savedReserveOpen) == layout::VMThread::savedReserveOpen);
static_assert(sizeof(VMThread) == layout::VMThread::kInstanceSize);

// ---------------------------------------------------------------- Monitor

struct Monitor {
  ObjectHeader header;
  uint8_t flags;
  uint8_t zero;
  int16_t count;            // re-entries beyond the first acquisition
  VMThread* owner;
  VMThread* waitSet;        // through VMThread::waitNext
  VMThread* entryQueue;     // through VMThread::entryNext
  Monitor* nextOwned;       // the owner's next monitor
};

namespace monitor {
constexpr uint8_t kRaised = 0x01;  // this monitor raised its owner's priority
constexpr uint8_t kOwned = 0x08;
}  // namespace monitor

static_assert(offsetof(Monitor, flags) == layout::Monitor::flags);
static_assert(offsetof(Monitor, count) == layout::Monitor::count);
static_assert(offsetof(Monitor, owner) == layout::Monitor::owner);
static_assert(offsetof(Monitor, waitSet) == layout::Monitor::waitSet);
static_assert(offsetof(Monitor, entryQueue) == layout::Monitor::entryQueue);
static_assert(offsetof(Monitor, nextOwned) == layout::Monitor::nextOwned);
static_assert(sizeof(Monitor) == layout::Monitor::kInstanceSize);

// ---------------------------------------------------------------- ThreadSync

// What native code shares with an asynchronous call: state, completion
// callback, end callback, time-out, scratch (vm/async_call.h).
struct AsyncCallRecord {
  uint32_t words[5];
};

struct ThreadSync {
  ObjectHeader header;
  ThreadSync* next;      // signal-watch list
  ThreadSync* previous;
  uint8_t waiting;       // a thread is inside waitTimed
  uint8_t signalled;     // stored by wakes, also from native threads
  uint8_t watched;       // on the signal-watch list
  uint8_t pad;
  Monitor* monitor;
  int32_t result2;
  int32_t result1;
  AsyncCallRecord asyncCall;
  uint32_t asyncTag;     // advanced when a wait ends (vm/async_call.h)
};

static_assert(offsetof(ThreadSync, next) == layout::ThreadSync::next);
static_assert(offsetof(ThreadSync, previous) == layout::ThreadSync::previous);
static_assert(offsetof(ThreadSync, waiting) == layout::ThreadSync::waiting);
static_assert(offsetof(ThreadSync, signalled) == layout::ThreadSync::signalled);
static_assert(offsetof(ThreadSync, watched) == layout::ThreadSync::watched);
static_assert(offsetof(ThreadSync, monitor) == layout::ThreadSync::monitor);
static_assert(offsetof(ThreadSync, result2) == layout::ThreadSync::result2);
static_assert(offsetof(ThreadSync, result1) == layout::ThreadSync::result1);
// The record's words are Java's asyncCall0 to asyncCall4.
static_assert(offsetof(ThreadSync, asyncCall) == layout::ThreadSync::asyncCall0 &&
              layout::ThreadSync::asyncCall4 == layout::ThreadSync::asyncCall0 + 16);
static_assert(offsetof(ThreadSync, asyncTag) == layout::ThreadSync::asyncTag);
static_assert(sizeof(ThreadSync) == layout::ThreadSync::kInstanceSize);

// ---------------------------------------------------------------- java.lang.Thread

struct JavaThread {
  ObjectHeader header;
  VMThread* vmThread;
  ObjectHeader* target;  // Runnable or null
};

static_assert(offsetof(JavaThread, vmThread) == layout::Thread::vmThread);
static_assert(offsetof(JavaThread, target) == layout::Thread::target);
static_assert(sizeof(JavaThread) == layout::Thread::kInstanceSize);

}  // namespace vylo
