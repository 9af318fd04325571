#include "vm/unwinder.h"

#include "vm/compiled_frame.h"
#include "vm/fatal.h"
#include "vm/heap.h"
#include "vm/native_stack.h"
#include "vm/stack_limit.h"
#include "vm/throw.h"

namespace vylo {

Unwinder::MonitorRelease Unwinder::monitorRelease_ = nullptr;

namespace {

struct FrameCursor {
  uint32_t regs[6];  // r4-r9 as the frame at hand sees them
  uint32_t fp;
  uint32_t sp;  // the frame's sp at its call (or trap)
  uint32_t pc;  // the call (or trapping) instruction
  RegisterSaveRecord* record;

  void loadRecord(RegisterSaveRecord* r) {
    // Word by word: a loop here becomes a call of memcpy.
    regs[0] = r->r4_r9[0];
    regs[1] = r->r4_r9[1];
    regs[2] = r->r4_r9[2];
    regs[3] = r->r4_r9[3];
    regs[4] = r->r4_r9[4];
    regs[5] = r->r4_r9[5];
    fp = r->fp;
    sp = r->sp;
    pc = r->pc;
    record = r;
  }

  // Steps to the caller: its r4.. come back from this frame's save area.
  void popFrame() {
    // r4 lowest, just below the caller's fp slot; falls through, no loop.
    const uint32_t* area = reinterpret_cast<const uint32_t*>(fp + frame::kCallerFp);
    switch (savedRegisterCount(fp, sp)) {
      case 6: regs[5] = area[-1]; area--; [[fallthrough]];
      case 5: regs[4] = area[-1]; area--; [[fallthrough]];
      case 4: regs[3] = area[-1]; area--; [[fallthrough]];
      case 3: regs[2] = area[-1]; area--; [[fallthrough]];
      case 2: regs[1] = area[-1]; area--; [[fallthrough]];
      case 1: regs[0] = area[-1]; [[fallthrough]];
      default: break;
    }
    uint32_t caller = callerFpOf(fp);
    if (caller != 0 && caller <= fp) fatalError("corrupt frame chain");
    pc = returnAddressOf(fp) - 4;
    sp = fp;
    fp = caller;
  }
};

}  // namespace

const ExceptionTableEntry* Unwinder::handlerFor(uint32_t frameWord, uint32_t pc, const ObjectHeader* exception) {
  const auto* entry = reinterpret_cast<const ExceptionTableEntry*>(frameWord & frame::kTableMask);
  for (;; entry++) {
    if (entry->start == kTableLink) entry = reinterpret_cast<const ExceptionTableEntry*>(entry->end);
    if (entry->start < 2) return nullptr;
    if (entry->start <= pc && pc < entry->end && Throw::handlerMatches(exception->vtable, entry->catchClass)) {
      return entry;
    }
  }
}

void Unwinder::unwind(ObjectHeader* exception) {
  if (!NativeCalls::active()) fatalError("Uncaught exception", exception);
  NativeCalls::pushRoot(&exception);
  FrameCursor cursor;
  cursor.loadRecord(NativeCalls::currentRecord());
  for (;;) {
    if (cursor.fp == 0) {
      // Native code called into Java here: continue at its compiled caller.
      RegisterSaveRecord* previous = NativeCalls::previousRecord(cursor.record);
      if (previous == nullptr || previous->fp == 0) fatalError("Uncaught exception", exception);
      cursor.loadRecord(previous);
      continue;
    }
    uint32_t word = frameWordOf(cursor.fp);
    if ((word & frame::kHasHandlers) != 0) {
      if (const ExceptionTableEntry* handler = handlerFor(word, cursor.pc, exception)) {
        if (exception == Throw::stackOverflowError()) StackLimit::closeReserve();
        NativeCalls::resumeLevel(cursor.record);
        NativeStack::abandonFor(cursor.sp);
        ResumeState resume;
        for (int i = 0; i < 6; i++) resume.r4_r9[i] = cursor.regs[i];
        resume.fp = cursor.fp;
        resume.sp = cursor.sp;
        resume.pc = handler->handler;
        resume.exception = exception;
        vylo_resume(&resume);
      }
    }
    if ((word & frame::kSynchronized) != 0 && monitorRelease_ != nullptr) {
      auto* monitor = reinterpret_cast<ObjectHeader*>(cursor.regs[0]);
      if (!monitorRelease_(monitor) && exception != Heap::outOfMemoryError()) {
        exception = Throw::spareMonitorStateError();
      }
    }
    cursor.popFrame();
  }
}

}  // namespace vylo
