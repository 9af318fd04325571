/*
 * Finds the words a collection starts from and hands each to the collector's visitor. The
 * conservative pass spills the registers, walks the running code's stack and call state, then goes
 * through the saved stack and call state of the other threads. The exact pass visits the reference
 * statics and the kernel's own variables. The upper bound of the host thread's stack must be known
 * before a scan, so it is recorded at start or on first use.
 */
#include "vm/collector_roots.h"

#include <pthread.h>

#include "classes/class_registry.h"
#include "vm/kni.h"
#include "vm/native_call_state.h"
#include "vm/native_stack.h"
#include "vm/scheduler.h"
#include "vm/throw.h"

namespace vylo {

// 0 means not recorded yet; forEachCandidate then records it before scanning.
uint32_t CollectorRoots::hostStackTop_ = 0;
ObjectHeader** CollectorRoots::staticsStart_ = nullptr;
ObjectHeader** CollectorRoots::staticsEnd_ = nullptr;

void CollectorRoots::recordHostStack() {
  pthread_attr_t attributes;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    if (pthread_attr_getstack(&attributes, &low, &size) != 0) size = 0;
    pthread_attr_destroy(&attributes);
  }
  uint32_t here = reinterpret_cast<uint32_t>(__builtin_frame_address(0));
  uint32_t top = reinterpret_cast<uint32_t>(low) + static_cast<uint32_t>(size);
  // Without the thread's extent, everything from this frame up.
  hostStackTop_ = size != 0 && top > here ? top : here + 4096;
}

namespace {

struct Scan {
  CollectorRoots::CandidateVisitor visit;
  void* context;
};

uint32_t stackPointer() {
  uint32_t sp;
  asm volatile("mov %0, sp" : "=r"(sp));
  return sp;
}

void scanRange(const Scan& scan, uint32_t from, uint32_t to) {
  // Rounds the start down to a word and drops a tail shorter than one: 0x1002 to 0x100a visits
  // 0x1000 and 0x1004.
  for (uint32_t at = from & ~3u; at + 4 <= to; at += 4) scan.visit(*reinterpret_cast<const uint32_t*>(at), scan.context);
}

// One thread's native-call state, newest level first: records' r4-r9 words,
// then the roots above each record up to the next marker (or top).
void scanCallState(const Scan& scan, uint32_t* top, RegisterSaveRecord* record, uint32_t* base) {
  if (base == nullptr) return;
  auto* first = reinterpret_cast<RegisterSaveRecord*>(base + 1);
  uint32_t* end = top;
  while (record != nullptr) {
    for (uint32_t word : record->r4_r9) scan.visit(word, scan.context);
    // A tagged entry takes three words with the base object in the third; any other entry is one
    // word, the address of a variable whose current value is visited.
    for (uint32_t* p = reinterpret_cast<uint32_t*>(record) + ncs::kRecordWords; p < end;) {
      if (*p == ncs::kInteriorRootTag) {
        scan.visit(p[2], scan.context);
        p += 3;
      } else {
        scan.visit(*reinterpret_cast<uint32_t*>(*p), scan.context);
        p += 1;
      }
    }
    // The walk must stop at the oldest record, just above base; for the others the marker below
    // gives the older record and the end of its roots.
    if (record == first) break;
    uint32_t* marker = reinterpret_cast<uint32_t*>(record) - ncs::kMarkerWords;
    end = marker;
    record = reinterpret_cast<RegisterSaveRecord*>(marker[0]);
  }
}

uint32_t stackTopOf(const VMThread* t) {
  return t == Scheduler::hostThread() || t->stack == nullptr ? CollectorRoots::hostStackTop() : t->stackTop;
}

// The running code's own stack, its registers already spilled below us.
void scanCurrentStack(const Scan& scan) {
  uint32_t sp = stackPointer();
  VMThread* current = Scheduler::currentThread();
  uint32_t top = current != nullptr ? stackTopOf(current) : CollectorRoots::hostStackTop();
  // On the native stack two ranges are live: this one, then the caller's own stack from where it
  // was left.
  if (NativeStack::inUse() && NativeStack::contains(sp)) {
    scanRange(scan, sp, NativeStack::top());
    sp = NativeStack::callerStackPointer();
  }
  scanRange(scan, sp, top);
}

void scanAll(void* context) {
  const Scan& scan = *static_cast<Scan*>(context);
  scanCurrentStack(scan);
  const NativeCallState& s = vylo_native_call_state;
  scanCallState(scan, s.top, s.record, s.base);
  Scheduler::forEachThread([&](VMThread* t) {
    // Its stack and live call state were scanned above; the saved copies are for threads switched
    // out.
    if (t == Scheduler::currentThread()) return;
    // (A record made before the scheduler runs has no saved stack yet.)
    if (t->state > thread_state::kStarted && t->savedSp != 0 && (t->stack != nullptr || t == Scheduler::hostThread())) {
      uint32_t from = t->savedSp;
      if (t->framesBase != 0 && t->framesBase < from) from = t->framesBase;
      scanRange(scan, from, stackTopOf(t));
    }
    scanCallState(scan, reinterpret_cast<uint32_t*>(t->savedCallState[0]),
                  reinterpret_cast<RegisterSaveRecord*>(t->savedCallState[2]),
                  reinterpret_cast<uint32_t*>(t->savedCallState[3]));
  });
}

}  // namespace

void CollectorRoots::forEachCandidate(CandidateVisitor visit, void* context) {
  if (hostStackTop_ == 0) recordHostStack();
  Scan scan = {visit, context};
  vylo_with_registers_on_stack(&scanAll, &scan);
}

void CollectorRoots::forEachExactRoot(Heap::RootVisitor visit, void* context) {
  // Visits the address of each slot, null or not, so the visitor can store a moved object's new
  // address.
  for (ObjectHeader** slot = staticsStart_; slot < staticsEnd_; slot++) visit(slot, context);
  Heap::visitKernelRoots(visit, context);
}

}  // namespace vylo
