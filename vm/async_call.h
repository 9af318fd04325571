// Asynchronous native calls: the record a native shares with the Java loop
// that calls it, and the kernel's step of that loop.
//
// A Java wrapper calls its native while AsyncNative.step answers true. A
// native that cannot finish keeps its state in the record's data area, tells
// whoever reports the event (with the record's wait tag), sets a time-out
// and state 1, and returns -100; step then sleeps on the thread's
// ThreadSync until the record is completed or the time-out passes, and the
// native runs again with state 3 (completed) or 4 (timed out).
//
// Record words (AsyncCallRecord, thread_layout.h):
//   state       Java record: see async_state; timer record: see timer_state
//   completion  0 for a Java thread's record; else called by completeWait
//   end         one-shot, run when the call finishes or the thread throws
//   time-out    ms a waiting call may wait (0: without limit)
//   scratch     Java record: pinned byte[128]; native-owned record: the first
//               word of a 128-byte inline area
//
// Invariants:
//  - A Java record lies in a pinned ThreadSync; its scratch array is pinned
//    and referenced from it, so their addresses hold across calls.
//  - A ThreadSync whose record has an end callback set stays reachable until
//    that callback ran: a completer may still hold the record until the
//    callback told it to forget it.
//  - The tag of a Java record moves on when a wait ends and when a call ends;
//    a tagged completion with an older tag changes nothing, and a claimed
//    completion's signal is taken by the call it was meant for.
#pragma once

#include <cstdint>

#include "vm/heap.h"
#include "layout/thread_layout.h"

namespace vylo {

namespace async_word {
constexpr int kState = 0;
constexpr int kCompletion = 1;
constexpr int kEnd = 2;
constexpr int kTimeout = 3;
constexpr int kScratch = 4;
}  // namespace async_word

namespace async_state {
constexpr uint32_t kIdle = 0;
constexpr uint32_t kWaiting = 1;
constexpr uint32_t kRunning = 2;
constexpr uint32_t kSignalled = 3;
constexpr uint32_t kTimedOut = 4;
constexpr uint32_t kCallAgain = 5;
}  // namespace async_state

constexpr int32_t kAsyncPending = -100;  // what a native that waits returns
constexpr int32_t kWaitBufferSize = 128;

using AsyncCallback = void (*)(AsyncCallRecord* record);

class AsyncCalls {
 public:
  // AsyncNative.step on the current thread: true to call the native (again).
  static bool step();
  // The throw hook's part: an abandoned call is finished.
  static void onThrow();
  // Runs every end callback still pending (the run ends).
  static void endAll();

  // The timer's record while its callback runs, else null.
  static AsyncCallRecord* current() { return current_; }
  static void setCurrent(AsyncCallRecord* record) { current_ = record; }

  static ThreadSync* syncOf(AsyncCallRecord* record) {
    return reinterpret_cast<ThreadSync*>(reinterpret_cast<uint8_t*>(record) - offsetof(ThreadSync, asyncCall));
  }
  static bool isJavaRecord(const AsyncCallRecord* record) { return record->words[async_word::kCompletion] == 0; }

  static void visitRoots(Heap::RootVisitor visit, void* context);
  static int32_t pendingEndCount() { return pendingCount_; }
  // Its end callback ran: the sync may go.
  static void forget(ThreadSync* sync);

 private:
  static void keepUntilEnd(ThreadSync* sync);
  static bool closeTag(ThreadSync* sync, bool signalTaken);

  static AsyncCallRecord* current_;
  static ThreadSync** pending_;  // outside the heap; the syncs are pinned
  static int32_t pendingCount_;
  static int32_t pendingCapacity_;
};

}  // namespace vylo

extern "C" {
// The data area of a record: its inline area when it has a completion
// callback, else its scratch array's elements (null before the first step).
void* Vylo_waitBuffer(vylo::AsyncCallRecord* record);
int32_t Vylo_waitBufferSize();
// Any thread. Calls the completion callback, or wakes the waiting thread;
// then wakes the VM thread. Untagged: a completion that may come after the
// wait ended (a time-out) goes through Vylo_completeTaggedWait.
void Vylo_completeWait(vylo::AsyncCallRecord* record);
// The tag of the wait the native is about to start (one per wait); a
// completer that keeps the record passes it back, and a completion of a wait
// or call that has ended is dropped. Completers on other threads use this.
uint32_t Vylo_waitTag(vylo::AsyncCallRecord* record);
void Vylo_completeTaggedWait(vylo::AsyncCallRecord* record, uint32_t tag);
// Native work on a thread of its own that a parked call waits for (a walk
// of the storage cards): counted from its start until its completion woke
// the VM, so that the input script's "idle" waits for it. Any thread.
void Vylo_nativeWorkStarted();
void Vylo_nativeWorkEnded();
int32_t Vylo_nativeWorkUnderWay();
// Runs the end callback of the sync's record and clears it.
void Vylo_runPendingCompletion(vylo::ThreadSync* sync);
// The record a native works with: the timer's while its callback runs, else
// the current thread's (its ThreadSync is made on first use).
vylo::AsyncCallRecord* Vylo_currentAsyncRecord();
}
