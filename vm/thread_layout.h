// Layout of the scheduler's heap objects: the thread record (VMThread), the
// inflated lock (Monitor), the waitable signal (ThreadSync) and
// java.lang.Thread. The Java classes of the class library declare the same
// fields in the same order; the ROM build checks its offsets against these.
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

#include "vm/object_layout.h"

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
constexpr int kStackTop = 12;
constexpr int kFramesTop = 16;
constexpr int kSavedSp = 20;
constexpr int kFramesBase = 24;
constexpr int kStackLimitBase = 28;
constexpr int kStack = 32;
constexpr int kCallStateArea = 36;
constexpr int kThread = 40;
constexpr int kRunnable = 44;
constexpr int kJoinMonitor = 48;
constexpr int kName = 52;
constexpr int kBasePriority = 56;
constexpr int kEffectivePriority = 60;
constexpr int kReportedPriority = 64;
constexpr int kSerial = 68;
constexpr int kState = 72;
constexpr int kWakeUpTime = 80;
constexpr int kReady = 88;
constexpr int kTimed = 89;
constexpr int kInterrupted = 90;
constexpr int kInterruptibleWait = 91;
constexpr int kSliceCounter = 92;
constexpr int kTableIndex = 96;
constexpr int kCreator = 100;
constexpr int kTimedNext = 104;
constexpr int kTimedPrev = 108;
constexpr int kReadyNext = 112;
constexpr int kReadyPrev = 116;
constexpr int kWaitNext = 120;
constexpr int kEntryNext = 124;
constexpr int kWaitingOn = 128;
constexpr int kBlockedOn = 132;
constexpr int kAppContext = 136;
constexpr int kNativeFrameMarker = 140;
constexpr int kThreadSync = 144;
constexpr int kOwnedMonitors = 148;
constexpr int kKeepWaiting = 152;
constexpr int kSavedCallState = 156;
constexpr int kSavedStackLimit = 172;
constexpr int kSavedReserveOpen = 176;
constexpr int32_t kInstanceSize = 184;  // 180 used, rounded for the 8-aligned wake-up time
// Every reference field, for the class's reference map.
constexpr int16_t kReferences[] = {kStack,      kCallStateArea, kThread,     kRunnable,   kJoinMonitor,
                                   kName,       kCreator,       kTimedNext,  kTimedPrev,  kReadyNext,
                                   kReadyPrev,  kWaitNext,      kEntryNext,  kWaitingOn,  kBlockedOn,
                                   kAppContext, kThreadSync,    kOwnedMonitors};
constexpr int32_t kMinPriority = 1;
constexpr int32_t kNormPriority = 5;
constexpr int32_t kMaxPriority = 10;
constexpr int32_t kHostPriority = 0;
}  // namespace vmthread

static_assert(offsetof(VMThread, stackTop) == vmthread::kStackTop);
static_assert(offsetof(VMThread, framesTop) == vmthread::kFramesTop);
static_assert(offsetof(VMThread, savedSp) == vmthread::kSavedSp);
static_assert(offsetof(VMThread, framesBase) == vmthread::kFramesBase);
static_assert(offsetof(VMThread, stackLimitBase) == vmthread::kStackLimitBase);
static_assert(offsetof(VMThread, stack) == vmthread::kStack);
static_assert(offsetof(VMThread, callStateArea) == vmthread::kCallStateArea);
static_assert(offsetof(VMThread, thread) == vmthread::kThread);
static_assert(offsetof(VMThread, runnable) == vmthread::kRunnable);
static_assert(offsetof(VMThread, joinMonitor) == vmthread::kJoinMonitor);
static_assert(offsetof(VMThread, name) == vmthread::kName);
static_assert(offsetof(VMThread, basePriority) == vmthread::kBasePriority);
static_assert(offsetof(VMThread, effectivePriority) == vmthread::kEffectivePriority);
static_assert(offsetof(VMThread, reportedPriority) == vmthread::kReportedPriority);
static_assert(offsetof(VMThread, serial) == vmthread::kSerial);
static_assert(offsetof(VMThread, state) == vmthread::kState);
static_assert(offsetof(VMThread, wakeUpTime) == vmthread::kWakeUpTime);
static_assert(offsetof(VMThread, ready) == vmthread::kReady);
static_assert(offsetof(VMThread, timed) == vmthread::kTimed);
static_assert(offsetof(VMThread, interrupted) == vmthread::kInterrupted);
static_assert(offsetof(VMThread, interruptibleWait) == vmthread::kInterruptibleWait);
static_assert(offsetof(VMThread, sliceCounter) == vmthread::kSliceCounter);
static_assert(offsetof(VMThread, tableIndex) == vmthread::kTableIndex);
static_assert(offsetof(VMThread, creator) == vmthread::kCreator);
static_assert(offsetof(VMThread, timedNext) == vmthread::kTimedNext);
static_assert(offsetof(VMThread, timedPrev) == vmthread::kTimedPrev);
static_assert(offsetof(VMThread, readyNext) == vmthread::kReadyNext);
static_assert(offsetof(VMThread, readyPrev) == vmthread::kReadyPrev);
static_assert(offsetof(VMThread, waitNext) == vmthread::kWaitNext);
static_assert(offsetof(VMThread, entryNext) == vmthread::kEntryNext);
static_assert(offsetof(VMThread, waitingOn) == vmthread::kWaitingOn);
static_assert(offsetof(VMThread, blockedOn) == vmthread::kBlockedOn);
static_assert(offsetof(VMThread, appContext) == vmthread::kAppContext);
static_assert(offsetof(VMThread, nativeFrameMarker) == vmthread::kNativeFrameMarker);
static_assert(offsetof(VMThread, threadSync) == vmthread::kThreadSync);
static_assert(offsetof(VMThread, ownedMonitors) == vmthread::kOwnedMonitors);
static_assert(offsetof(VMThread, keepWaiting) == vmthread::kKeepWaiting);
static_assert(offsetof(VMThread, savedCallState) == vmthread::kSavedCallState);
static_assert(offsetof(VMThread, savedStackLimit) == vmthread::kSavedStackLimit);
static_assert(offsetof(VMThread, savedReserveOpen) == vmthread::kSavedReserveOpen);
static_assert(sizeof(VMThread) == vmthread::kInstanceSize);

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
constexpr int kFlags = 12;
constexpr int kCount = 14;
constexpr int kOwner = 16;
constexpr int kWaitSet = 20;
constexpr int kEntryQueue = 24;
constexpr int kNextOwned = 28;
constexpr int32_t kInstanceSize = 32;
constexpr int16_t kReferences[] = {kOwner, kWaitSet, kEntryQueue, kNextOwned};
}  // namespace monitor

static_assert(offsetof(Monitor, flags) == monitor::kFlags);
static_assert(offsetof(Monitor, count) == monitor::kCount);
static_assert(offsetof(Monitor, owner) == monitor::kOwner);
static_assert(offsetof(Monitor, waitSet) == monitor::kWaitSet);
static_assert(offsetof(Monitor, entryQueue) == monitor::kEntryQueue);
static_assert(offsetof(Monitor, nextOwned) == monitor::kNextOwned);
static_assert(sizeof(Monitor) == monitor::kInstanceSize);

// ---------------------------------------------------------------- ThreadSync

// What native code shares with an asynchronous call (filled by the native
// timers and asynchronous calls).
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
};

namespace thread_sync {
constexpr int kNext = 12;
constexpr int kPrevious = 16;
constexpr int kWaiting = 20;
constexpr int kSignalled = 21;
constexpr int kWatched = 22;
constexpr int kMonitor = 24;
constexpr int kResult2 = 28;
constexpr int kResult1 = 32;
constexpr int kAsyncCall = 36;
constexpr int32_t kInstanceSize = 56;
constexpr int16_t kReferences[] = {kNext, kPrevious, kMonitor};
}  // namespace thread_sync

static_assert(offsetof(ThreadSync, next) == thread_sync::kNext);
static_assert(offsetof(ThreadSync, previous) == thread_sync::kPrevious);
static_assert(offsetof(ThreadSync, waiting) == thread_sync::kWaiting);
static_assert(offsetof(ThreadSync, signalled) == thread_sync::kSignalled);
static_assert(offsetof(ThreadSync, watched) == thread_sync::kWatched);
static_assert(offsetof(ThreadSync, monitor) == thread_sync::kMonitor);
static_assert(offsetof(ThreadSync, result2) == thread_sync::kResult2);
static_assert(offsetof(ThreadSync, result1) == thread_sync::kResult1);
static_assert(offsetof(ThreadSync, asyncCall) == thread_sync::kAsyncCall);
static_assert(sizeof(ThreadSync) == thread_sync::kInstanceSize);

// ---------------------------------------------------------------- java.lang.Thread

struct JavaThread {
  ObjectHeader header;
  VMThread* vmThread;
  ObjectHeader* target;  // Runnable or null
};

namespace java_thread {
constexpr int kVMThread = 12;
constexpr int kTarget = 16;
constexpr int32_t kInstanceSize = 20;
constexpr int16_t kReferences[] = {kVMThread, kTarget};
// Virtual slots after Object's hashCode and equals.
constexpr int kSlotToString = 2;
constexpr int kSlotRun = 3;
}  // namespace java_thread

static_assert(offsetof(JavaThread, vmThread) == java_thread::kVMThread);
static_assert(offsetof(JavaThread, target) == java_thread::kTarget);
static_assert(sizeof(JavaThread) == java_thread::kInstanceSize);

}  // namespace vylo
