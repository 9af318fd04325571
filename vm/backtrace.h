// Backtrace: the code addresses a Throwable records when it is created.
// Its first field holds an int[] of the code addresses, in the order the
// frames were visited.
#pragma once

#include <cstdint>

#include "generated/java_layout.h"
#include "vm/compiled_frame.h"
#include "vm/native_call_state.h"
#include "layout/object_layout.h"

namespace vylo {

namespace backtrace {
constexpr int kMaxFrames = 4096;  // a corrupt chain never loops for ever
}  // namespace backtrace

class Backtrace {
 public:
  // From the call site of the current register-save record (the compiled
  // code that called the allocating kernel entry or native routine).
  // Returns the throwable, which a collection may have moved.
  static ObjectHeader* recordAtCurrentRecord(ObjectHeader* throwable);
  // Replaces the backtrace with one starting at pc in frame fp; returns the
  // throwable as recordAtCurrentRecord does.
  static ObjectHeader* recordThrowPoint(ObjectHeader* throwable, uint32_t pc, uint32_t fp);
  // The i-th address, 0 beyond the end.
  static uint32_t pcAt(const ObjectHeader* throwable, int i);
  // The last array recorded, which a throwable made at the same place
  // shares (no one writes into one): a root of the collectors, dropped
  // with its heap.
  static void visitRoots(void (*visit)(ObjectHeader** slot, void* context), void* context) {
    visit(&last_, context);
  }
  static void forget() { last_ = nullptr; }

  // Visits the call-site addresses from (pc, fp) outward, stepping through
  // the register-save records below each upcall of the current thread:
  // writes the first `room` of them into out and returns how many there
  // are, counting no further than `limit`.
  static int gather(uint32_t pc, uint32_t fp, uint32_t* out, int room, int limit);

 private:
  static ObjectHeader* last_;
};

}  // namespace vylo
