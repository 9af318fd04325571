// CollectorRoots: where the collectors start, shared by mark-sweep and compaction.
//
// Conservative candidates (words that may or may not be references; only
// the start of an allocated object counts):
//  - every thread's machine stack: the current thread's from the stack
//    pointer after its registers are spilled, on the native stack too when a
//    native runs there; a suspended thread's from its saved stack pointer;
//    the host thread's up to the top of the VM's own C stack;
//  - every thread's native-call state: the r4-r9 words of its register-save
//    records (the unwinder restores them), the variables its natives pushed
//    as roots and the base objects of its interior roots.
// Exact roots (references for certain, updated when objects move): the
// reference statics of the static area and the kernel's own variables.
#pragma once

#include <cstdint>

#include "vm/heap.h"

namespace vylo {

class CollectorRoots {
 public:
  // Notes the top of the VM thread's C stack (VM start; tests).
  static void recordHostStack();
  static uint32_t hostStackTop() { return hostStackTop_; }
  // The words of the static area that hold references (VM start).
  static void setReferenceStatics(uint32_t start, uint32_t end) {
    staticsStart_ = reinterpret_cast<ObjectHeader**>(start);
    staticsEnd_ = reinterpret_cast<ObjectHeader**>(end);
  }

  using CandidateVisitor = void (*)(uint32_t word, void* context);
  static void forEachCandidate(CandidateVisitor visit, void* context);
  static void forEachExactRoot(Heap::RootVisitor visit, void* context);

 private:
  static uint32_t hostStackTop_;
  static ObjectHeader** staticsStart_;
  static ObjectHeader** staticsEnd_;
};

}  // namespace vylo

extern "C" {
// Calls fn(context) with the caller's callee-saved registers pushed on the stack.
void vylo_with_registers_on_stack(void (*fn)(void*), void* context);
}
