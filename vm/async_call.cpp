/*
 * Drives a native call that may have to wait, as a state machine kept in the calling thread's
 * ThreadSync. Each step either prepares another run of the native, sleeping first if it asked to
 * wait, or finishes the call and runs its end callback. Completers on other threads race with
 * time-outs and throws over an even/odd tag, and whoever moves the tag first decides whether the
 * wait counts as signalled. Syncs that wait with an end callback set are listed as heap roots
 * until that callback has run.
 */
#include "vm/async_call.h"

#include <sched.h>

#include <atomic>
#include <cstdlib>

#include "vm/fatal.h"
#include "vm/scheduler.h"
#include "vm/thread_sync.h"
#include "vm/throw.h"
#include "vm/vm_thread.h"

extern "C" void OPL_os_wakeVM();  // sets "vylowakeup" (host run loop)

namespace vylo {

AsyncCallRecord* AsyncCalls::current_ = nullptr;
ThreadSync** AsyncCalls::pending_ = nullptr;
int32_t AsyncCalls::pendingCount_ = 0;
int32_t AsyncCalls::pendingCapacity_ = 0;

namespace {
uint32_t& word(AsyncCallRecord* record, int i) { return record->words[i]; }

ArrayObject* newScratch() {
  // The pin request applies to the next allocation, so nothing may allocate between these two
  // lines.
  Heap::pinNextAllocation();
  ArrayObject* scratch = Heap::newArrayOrNull(kWaitBufferSize, KnownClass::ByteArray);
  if (scratch == nullptr) Throw::throwWithTrace(Heap::outOfMemoryError());
  return scratch;
}
}  // namespace

// The state found here is what the native left behind: kWaiting or kCallAgain asks for another
// run, while a state that step itself set before the run means the native is done.
bool AsyncCalls::step() {
  ThreadSync* sync = VMThreads::getThreadSync(Scheduler::currentThread());
  AsyncCallRecord* record = &sync->asyncCall;
  if (word(record, async_word::kScratch) == 0) word(record, async_word::kScratch) = reinterpret_cast<uint32_t>(newScratch());
  current_ = nullptr;
  word(record, async_word::kCompletion) = 0;
  switch (word(record, async_word::kState)) {
    case async_state::kIdle:
      word(record, async_word::kState) = async_state::kRunning;
      // Drops a wake left from before this call, which would otherwise end its first wait at once.
      __atomic_store_n(&sync->signalled, 0, __ATOMIC_RELEASE);
      word(record, async_word::kTimeout) = 0;
      return true;
    case async_state::kWaiting: {
      // Must come before the sleep: the list keeps the sync reachable while a completer may hold
      // its record.
      if (word(record, async_word::kEnd) != 0) keepUntilEnd(sync);
      int32_t ms = static_cast<int32_t>(word(record, async_word::kTimeout));
      // Milliseconds become microseconds, 250 giving 250000; zero or a negative value waits
      // without limit.
      bool signalled = ThreadSyncs::waitTimed(sync, ms > 0 ? static_cast<int64_t>(ms) * 1000 : 0);
      word(record, async_word::kTimeout) = 0;
      // A completer may claim the tag just after the time-out passed; the wait then still counts
      // as signalled, so its completion isn't lost.
      bool claimed = closeTag(sync, signalled);
      word(record, async_word::kState) = signalled || claimed ? async_state::kSignalled : async_state::kTimedOut;
      return true;
    }
    case async_state::kCallAgain:
      Scheduler::checkReschedule();
      word(record, async_word::kState) = async_state::kSignalled;
      return true;
    case async_state::kRunning:
    case async_state::kSignalled:
    case async_state::kTimedOut:
      Scheduler::checkReschedule();
      word(record, async_word::kState) = async_state::kIdle;
      word(record, async_word::kCompletion) = 0;
      closeTag(sync, false);  // a native may have handed out a tag and not waited
      Vylo_runPendingCompletion(sync);
      return false;
    default:
      fatalError("Undefined asynch state");
  }
}

// Tags handed to completers are even; a completer claims its wait by making
// the tag odd, then stores the signalled byte. Closing moves the tag to the
// next even value, so older tags fail from then on; whoever moved the tag
// first decides the outcome. True when a completer had claimed it: unless
// the wait already took its signalled byte, that byte is taken here, so no
// later wait of the thread sees it.
bool AsyncCalls::closeTag(ThreadSync* sync, bool signalTaken) {
  // With tag 4, an unclaimed close moves it to 6. If a completer made it 5 first, the exchange
  // fails and reloads the tag, and the next round takes the odd branch and stores 6.
  uint32_t tag = __atomic_load_n(&sync->asyncTag, __ATOMIC_ACQUIRE);
  for (;;) {
    if ((tag & 1) != 0) {
      // The claim comes before the signalled byte, so the byte may still be on its way; the loop
      // yields until it can take it.
      if (!signalTaken) {
        while (__atomic_exchange_n(&sync->signalled, 0, __ATOMIC_ACQ_REL) == 0) sched_yield();
      }
      // A plain store is enough, since completers refuse odd tags and can't move this one.
      __atomic_store_n(&sync->asyncTag, tag + 1, __ATOMIC_RELEASE);
      return true;
    }
    if (__atomic_compare_exchange_n(&sync->asyncTag, &tag, tag + 2, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
      return false;
    }
  }
}

// A throw skips the step that would have finished the call, so the same clean-up happens here. A
// thread without a ThreadSync has no record to clean.
void AsyncCalls::onThrow() {
  VMThread* thread = Scheduler::currentThread();
  if (thread == nullptr || thread->threadSync == nullptr) return;
  AsyncCallRecord* record = &thread->threadSync->asyncCall;
  // No call under way: the last one closed its tag when it went idle.
  if (word(record, async_word::kState) == async_state::kIdle && word(record, async_word::kCompletion) == 0 &&
      word(record, async_word::kEnd) == 0 && current_ == nullptr) {
    return;
  }
  word(record, async_word::kState) = async_state::kIdle;
  word(record, async_word::kCompletion) = 0;
  current_ = nullptr;
  closeTag(thread->threadSync, false);
  Vylo_runPendingCompletion(thread->threadSync);
}

// Each run also takes the sync off the list through forget, so the count falls and the loop ends.
void AsyncCalls::endAll() {
  while (pendingCount_ > 0) Vylo_runPendingCompletion(pending_[pendingCount_ - 1]);
  std::free(pending_);
  pending_ = nullptr;
  pendingCapacity_ = 0;
  current_ = nullptr;
}

// A sync is listed once however often its call waits, so a single forget removes it. If the list
// can't grow, the old one stays intact and the throw comes before the wait starts.
void AsyncCalls::keepUntilEnd(ThreadSync* sync) {
  for (int32_t i = 0; i < pendingCount_; i++) {
    if (pending_[i] == sync) return;
  }
  if (pendingCount_ == pendingCapacity_) {
    int32_t capacity = pendingCapacity_ + 16;
    auto* grown = static_cast<ThreadSync**>(std::realloc(pending_, capacity * sizeof(ThreadSync*)));
    if (grown == nullptr) Throw::throwWithTrace(Heap::outOfMemoryError());
    pending_ = grown;
    pendingCapacity_ = capacity;
  }
  pending_[pendingCount_++] = sync;
}

void AsyncCalls::forget(ThreadSync* sync) {
  for (int32_t i = 0; i < pendingCount_; i++) {
    if (pending_[i] == sync) {
      // Order doesn't matter, so the last entry fills the gap.
      pending_[i] = pending_[--pendingCount_];
      return;
    }
  }
}

void AsyncCalls::visitRoots(Heap::RootVisitor visit, void* context) {
  for (int32_t i = 0; i < pendingCount_; i++) visit(reinterpret_cast<ObjectHeader**>(&pending_[i]), context);
}

}  // namespace vylo

using namespace vylo;

void* Vylo_waitBuffer(AsyncCallRecord* record) {
  if (!AsyncCalls::isJavaRecord(record)) return &record->words[async_word::kScratch];
  auto* scratch = reinterpret_cast<ArrayObject*>(record->words[async_word::kScratch]);
  return scratch == nullptr ? nullptr : arrayData<uint8_t>(scratch);
}

int32_t Vylo_waitBufferSize() { return kWaitBufferSize; }

// Without a completion callback the record must lie inside a ThreadSync, because syncOf finds the
// sync by subtracting the record's offset.
void Vylo_completeWait(AsyncCallRecord* record) {
  auto callback = reinterpret_cast<AsyncCallback>(__atomic_load_n(&record->words[async_word::kCompletion], __ATOMIC_ACQUIRE));
  if (callback != nullptr) {
    callback(record);
  } else {
    ThreadSyncs::wake(AsyncCalls::syncOf(record));
  }
  OPL_os_wakeVM();
}

uint32_t Vylo_waitTag(AsyncCallRecord* record) {
  if (!AsyncCalls::isJavaRecord(record)) return 0;
  // Masking gives an even tag even when the wait is already claimed: 5 yields 4, which no longer
  // matches.
  return __atomic_load_n(&AsyncCalls::syncOf(record)->asyncTag, __ATOMIC_ACQUIRE) & ~1u;
}

void Vylo_completeTaggedWait(AsyncCallRecord* record, uint32_t tag) {
  if (AsyncCalls::isJavaRecord(record)) {
    uint32_t expected = tag;
    // Of two completers holding tag 4, the first makes it 5 and goes on to wake the thread; the
    // second finds 5 and returns.
    if ((tag & 1) != 0 || !__atomic_compare_exchange_n(&AsyncCalls::syncOf(record)->asyncTag, &expected, tag + 1, false,
                                     __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
      return;  // that wait has ended
    }
  }
  Vylo_completeWait(record);
}

namespace {
std::atomic<int32_t> nativeWork{0};
}

void Vylo_nativeWorkStarted() { nativeWork.fetch_add(1, std::memory_order_acq_rel); }
void Vylo_nativeWorkEnded() { nativeWork.fetch_sub(1, std::memory_order_acq_rel); }
int32_t Vylo_nativeWorkUnderWay() { return nativeWork.load(std::memory_order_acquire); }

void Vylo_runPendingCompletion(ThreadSync* sync) {
  AsyncCallRecord* record = &sync->asyncCall;
  auto end = reinterpret_cast<AsyncCallback>(record->words[async_word::kEnd]);
  // Cleared before the call, so the callback can't be run a second time from within itself.
  record->words[async_word::kEnd] = 0;
  if (end != nullptr) end(record);
  AsyncCalls::forget(sync);  // after the callback: until then a completer may hold the record
}

AsyncCallRecord* Vylo_currentAsyncRecord() {
  if (AsyncCalls::current() != nullptr) return AsyncCalls::current();
  return &VMThreads::getThreadSync(Scheduler::currentThread())->asyncCall;
}
