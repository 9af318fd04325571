// Backtrace: the code addresses a Throwable records when it is created.
// Its first field holds an int[] of the code addresses, in the order the
// frames were visited.
#pragma once

#include <cstdint>

#include "generated/java_layout.h"
#include "vm/compiled_frame.h"
#include "vm/native_call_state.h"
#include "vm/object_layout.h"

namespace vylo {

namespace backtrace {
constexpr int kMaxFrames = 4096;  // a corrupt chain never loops for ever
}  // namespace backtrace

class Backtrace {
 public:
  // From the call site of the current register-save record (the compiled
  // code that called the allocating kernel entry or native routine).
  static void recordAtCurrentRecord(ObjectHeader* throwable);
  // Replaces the backtrace with one starting at pc in frame fp.
  static void recordThrowPoint(ObjectHeader* throwable, uint32_t pc, uint32_t fp);
  // The i-th address, 0 beyond the end.
  static uint32_t pcAt(const ObjectHeader* throwable, int i);

  // Visits the call-site addresses from (pc, fp) outward, stepping through
  // the register-save records below each upcall of the current thread.
  template <typename Visit>
  static void walk(uint32_t pc, uint32_t fp, Visit visit);
};

template <typename Visit>
void Backtrace::walk(uint32_t pc, uint32_t fp, Visit visit) {
  RegisterSaveRecord* record = NativeCalls::currentRecord();
  for (int frames = 0; frames < backtrace::kMaxFrames && pc != 0; frames++) {
    if (!visit(pc)) return;
    uint32_t caller = fp != 0 ? callerFpOf(fp) : 0;
    if (caller == 0) {
      // The chain ends where C code called Java: continue below the upcall
      // at the compiled code that called that C code.
      record = NativeCalls::previousRecord(record);
      if (record == nullptr || record->fp == 0) return;
      pc = record->pc;
      fp = record->fp;
      continue;
    }
    if (caller <= fp) return;  // frames lie at rising addresses
    pc = returnAddressOf(fp) - 4;
    fp = caller;
  }
}

}  // namespace vylo
