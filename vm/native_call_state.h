// NativeCallState: a word stack per thread; compiled, kernel and C code hand over through it.
//
// From the bottom up it holds:
//  - register-save records (9 words: r4-r9, fp, sp, pc) of the compiled code
//    that called a native routine or a kernel entry; pc is the address of the
//    call instruction itself, so the record reads like a frame stopped there;
//  - native roots: 1 word (address of a variable holding a reference) or 3
//    words (-1, address of a variable holding an interior pointer, its base);
//  - upcall markers (2 words: the record pointer before the upcall and an
//    unused word); the next record slot follows the marker.
// Word 0 of the area is never used; the first record slot is base + 1 word.
// An upcall opens a level only when its marker, its record slot and
// kLevelSpareWords more fit below the limit: the register saves of the level
// then always have their slot, and the roots its natives push and a throw
// leaving it have room. A full area makes the upcall answer
// StackOverflowError instead of running Java code.
// While Java code runs, the record slot of its level is free for the next
// native call and top stands just above it; the unwinder restores that when
// it resumes a handler. While C++ code runs, the record of its level is the
// compiled code that entered it (kernel entry or native call): every level
// above 0 is opened by an upcall, and level 0 (the host, no Java below)
// never gets a record, so a throw or a backtrace always starts from a live
// frame or from nothing.
//
// The state is per thread: a thread switch saves these four words into the
// outgoing thread and loads the incoming thread's, because kernel entries
// (monitor enter, class initialisation, sleep) switch threads while a record
// is live.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/asm_constants.h"
#include "layout/object_layout.h"

namespace vylo {

struct RegisterSaveRecord {
  uint32_t r4_r9[6];
  uint32_t fp;
  uint32_t sp;
  uint32_t pc;  // the call instruction
};

struct NativeCallState {
  uint32_t* top;  // next free word
  uint32_t* limit;
  RegisterSaveRecord* record;  // slot of the next register-save record
  uint32_t* base;
};

namespace ncs {
constexpr int kRecordWords = VYLO_RECORD_WORDS;
constexpr int kMarkerWords = VYLO_MARKER_WORDS;
constexpr int kLevelSpareWords = VYLO_LEVEL_SPARE_WORDS;
constexpr int kLevelWords = VYLO_LEVEL_WORDS;
constexpr uint32_t kInteriorRootTag = 0xffffffffu;
constexpr size_t kDefaultWords = 1024;  // 4 KB: records, markers and roots of deep upcall nests
constexpr int kTop = VYLO_NCS_TOP;
constexpr int kLimit = VYLO_NCS_LIMIT;
constexpr int kRecord = VYLO_NCS_RECORD;
constexpr int kBase = VYLO_NCS_BASE;
constexpr int kRecordFp = VYLO_RECORD_FP;
constexpr int kRecordSp = VYLO_RECORD_SP;
constexpr int kRecordPc = VYLO_RECORD_PC;
}  // namespace ncs

static_assert(sizeof(RegisterSaveRecord) == ncs::kRecordWords * 4);
static_assert(offsetof(RegisterSaveRecord, fp) == ncs::kRecordFp);
static_assert(offsetof(RegisterSaveRecord, sp) == ncs::kRecordSp);
static_assert(offsetof(RegisterSaveRecord, pc) == ncs::kRecordPc);
static_assert(offsetof(NativeCallState, top) == ncs::kTop);
static_assert(offsetof(NativeCallState, limit) == ncs::kLimit);
static_assert(offsetof(NativeCallState, record) == ncs::kRecord);
static_assert(offsetof(NativeCallState, base) == ncs::kBase);

}  // namespace vylo

// The current thread's state, addressed by the assembly shims.
extern "C" vylo::NativeCallState vylo_native_call_state;

namespace vylo {

class NativeCalls {
 public:
  // Makes an area of `words` words the current state (VM start, tests).
  static void activate(uint32_t* area, size_t words);
  // Without a state, records are not written (host start-up, shutdown).
  static void deactivate();
  static bool active() { return vylo_native_call_state.base != nullptr; }

  static RegisterSaveRecord* currentRecord() { return vylo_native_call_state.record; }
  // The record below the current upcall level, or null at the first level.
  static RegisterSaveRecord* previousRecord(const RegisterSaveRecord* record);
  // Makes `record` the current level again, top just above its slot.
  static void resumeLevel(RegisterSaveRecord* record);

  static uint32_t* top() { return vylo_native_call_state.top; }
  static void restoreTop(uint32_t* top) { vylo_native_call_state.top = top; }
  // Roots that keep objects alive and in place while pushed.
  static void pushRoot(ObjectHeader** slot);
  static void pushInteriorRoot(void** slot, ObjectHeader* base);

  // Room for one more upcall level.
  static bool roomForLevel() { return vylo_native_call_state.top + ncs::kLevelWords <= vylo_native_call_state.limit; }
  // Opens a new level for Java code called from C (the marker) and closes it.
  static void enterUpcall();
  static void leaveUpcall();

  // The collectors' view of the pushed roots of the current thread.
  template <typename VisitRoot, typename VisitInterior>
  static void visitRoots(VisitRoot visitRoot, VisitInterior visitInterior);
};

template <typename VisitRoot, typename VisitInterior>
void NativeCalls::visitRoots(VisitRoot visitRoot, VisitInterior visitInterior) {
  // Walk the levels from the innermost down; each level's roots lie between
  // its record's end and the next marker (or top).
  uint32_t* end = vylo_native_call_state.top;
  RegisterSaveRecord* record = vylo_native_call_state.record;
  while (record != nullptr) {
    uint32_t* p = reinterpret_cast<uint32_t*>(record) + ncs::kRecordWords;
    while (p < end) {
      if (*p == ncs::kInteriorRootTag) {
        visitInterior(reinterpret_cast<void**>(p[1]), reinterpret_cast<ObjectHeader*>(p[2]));
        p += 3;
      } else {
        visitRoot(reinterpret_cast<ObjectHeader**>(*p));
        p += 1;
      }
    }
    end = reinterpret_cast<uint32_t*>(record) - ncs::kMarkerWords;
    record = previousRecord(record);
  }
}

}  // namespace vylo
