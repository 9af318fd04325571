// Unwinder: carries a thrown exception to its handler.
// It walks the compiled frames from the current register-save record outward,
// crossing each upcall through the record below it, and resumes in the first
// matching handler.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/asm_constants.h"
#include "vm/native_call_state.h"
#include "layout/object_layout.h"

namespace vylo {

// What the resume routine loads: the handler's frame and registers.
struct ResumeState {
  uint32_t r4_r9[6];
  uint32_t fp;
  uint32_t sp;
  uint32_t pc;
  ObjectHeader* exception;  // into r0
};
static_assert(offsetof(ResumeState, fp) == VYLO_RECORD_FP && offsetof(ResumeState, sp) == VYLO_RECORD_SP &&
              offsetof(ResumeState, pc) == VYLO_RECORD_PC && offsetof(ResumeState, exception) == VYLO_RESUME_EXCEPTION);

struct ExceptionTableEntry;

class Unwinder {
 public:
  [[noreturn]] static void unwind(ObjectHeader* exception);

  // The first entry of a frame's table (frame word with the handlers bit)
  // whose half-open range holds pc and whose class matches; null when none.
  static const ExceptionTableEntry* handlerFor(uint32_t frameWord, uint32_t pc, const ObjectHeader* exception);

  // Releases a synchronized frame's monitor while its frame is left; answers
  // whether the thread owned it. Installed by the monitors; without one the
  // release is skipped.
  using MonitorRelease = bool (*)(ObjectHeader* monitor);
  static void setMonitorRelease(MonitorRelease release) { monitorRelease_ = release; }

 private:
  static MonitorRelease monitorRelease_;
};

}  // namespace vylo

extern "C" [[noreturn]] void vylo_resume(const vylo::ResumeState* state);
