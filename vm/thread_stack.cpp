/*
 * Builds the stack and saved state of a green thread and moves execution between threads. A new
 * thread is laid out as if it had already been switched out, so its first run takes the same path
 * as a resumption. The native-call state, stack limit and reserve flag of the running thread live
 * in globals; the copies in its record are brought up to date when it is switched out.
 */
#include "vm/thread_stack.h"

#include "vm/asm_constants.h"
#include "vm/fatal.h"
#include "vm/heap.h"
#include "vm/native_call_state.h"
#include "vm/native_stack.h"
#include "vm/stack_limit.h"
#include "vm/throw.h"

namespace vylo {

namespace {
constexpr uint32_t kCanary = 0x5a17c0de;
constexpr int kStateWords = VYLO_SWITCH_WORDS;
constexpr int kSlWord = VYLO_SWITCH_SL;
constexpr int kFpWord = VYLO_SWITCH_FP;
constexpr int kLrWord = VYLO_SWITCH_LR;
}  // namespace

void ThreadStacks::allocate(VMThread* t) {
  // Both arrays are pinned: the stack holds frame pointers, the area record pointers.
  Heap::pinNextAllocation();
  ArrayObject* stack = Heap::newArrayOrNull(kStackBytes, KnownClass::ByteArray);
  if (stack == nullptr) Throw::throwWithTrace(Heap::outOfMemoryError());
  // Stored before the second allocation and taken back if that fails, so a failed call leaves no
  // stack without a call-state area.
  t->stack = stack;
  Heap::pinNextAllocation();
  ArrayObject* area = Heap::newArrayOrNull(kCallStateWords, KnownClass::IntArray);
  if (area == nullptr) {
    t->stack = nullptr;
    Throw::throwWithTrace(Heap::outOfMemoryError());
  }
  t->callStateArea = area;

  auto first = reinterpret_cast<uint32_t>(arrayData<uint8_t>(stack));
  // Rounding down keeps the top 8-byte aligned and inside the array: with first = 4100 and 22000
  // bytes, 26100 becomes 26096.
  t->stackTop = (first + kStackBytes) & ~7u;
  t->stackLimitBase = first + kReserve;
  t->framesTop = t->framesBase = t->stackTop;
#ifdef VYLO_STACK_CANARY
  auto* canary = reinterpret_cast<uint32_t*>(first);
  for (uint32_t i = 0; i < kCanaryWords; i++) canary[i] = kCanary;
#endif

  auto* state = reinterpret_cast<uint32_t*>(t->stackTop) - kStateWords;
  for (int i = 0; i < kStateWords; i++) state[i] = 0;
  state[kSlWord] = t->stackLimitBase + kHeadroom;
  // A zero fp ends the frame chain; Throw::outermostFrame stops on it.
  state[kFpWord] = 0;
  state[kLrWord] = reinterpret_cast<uint32_t>(&vylo_thread_start);
  t->savedSp = reinterpret_cast<uint32_t>(state);

  // A fresh native-call state as NativeCalls::activate lays it out.
  uint32_t* base = arrayData<uint32_t>(area);
  // Word 0 is skipped, the first record starts at word 1 and top lies just past it, as if one
  // record were already in place.
  t->savedCallState[0] = reinterpret_cast<uint32_t>(base + 1 + ncs::kRecordWords);  // top
  t->savedCallState[1] = reinterpret_cast<uint32_t>(base + kCallStateWords);        // limit
  t->savedCallState[2] = reinterpret_cast<uint32_t>(base + 1);                      // record
  t->savedCallState[3] = reinterpret_cast<uint32_t>(base);                          // base
  t->savedStackLimit = t->stackLimitBase + kHeadroom;
  t->savedReserveOpen = 0;
}

void ThreadStacks::adoptCurrentState(VMThread* host) {
  const NativeCallState& s = vylo_native_call_state;
  host->savedCallState[0] = reinterpret_cast<uint32_t>(s.top);
  host->savedCallState[1] = reinterpret_cast<uint32_t>(s.limit);
  host->savedCallState[2] = reinterpret_cast<uint32_t>(s.record);
  host->savedCallState[3] = reinterpret_cast<uint32_t>(s.base);
  host->savedStackLimit = vylo_stack_limit;
  host->savedReserveOpen = vylo_reserve_open;
}

void ThreadStacks::checkCanary(const VMThread* t) {
#ifdef VYLO_STACK_CANARY
  if (t == nullptr || t->stack == nullptr) return;
  const auto* canary = reinterpret_cast<const uint32_t*>(arrayData<uint8_t>(t->stack));
  for (uint32_t i = 0; i < kCanaryWords; i++) {
    if (canary[i] != kCanary) fatalError("native code overflowed the stack headroom of a Java thread");
  }
#else
  (void)t;
#endif
}

void ThreadStacks::switchContext(VMThread* from, VMThread* to) {
  // One native-call state area per thread, but only one native stack.
  VYLO_ASSERT(!NativeStack::inUse());
  checkCanary(from);
  // Must precede the writes below, which overwrite the outgoing thread's live values.
  adoptCurrentState(from);
  NativeCallState& s = vylo_native_call_state;
  s.top = reinterpret_cast<uint32_t*>(to->savedCallState[0]);
  s.limit = reinterpret_cast<uint32_t*>(to->savedCallState[1]);
  s.record = reinterpret_cast<RegisterSaveRecord*>(to->savedCallState[2]);
  s.base = reinterpret_cast<uint32_t*>(to->savedCallState[3]);
  vylo_stack_limit = to->savedStackLimit;
  vylo_reserve_open = to->savedReserveOpen;
  // Comes last: control returns here only when a later switch resumes from, and that switch has
  // already put from's globals back.
  vylo_switch_context(&from->savedSp, to->savedSp);
}

void ThreadStacks::enterJavaFromHost(VMThread* host) {
  if (vylo_stack_limit != 0) return;  // already in Java mode (an upcall), or on the native stack
  // Java code on the host thread may use 4096 bytes below this frame, the reserve included.
  auto frame = reinterpret_cast<uint32_t>(__builtin_frame_address(0));
  // A frame at 0x20000 gives the limit 0x1f200, with the 512-byte reserve below it.
  host->stackLimitBase = frame - 4096 + kReserve;
  vylo_stack_limit = host->stackLimitBase;
}

// The caller must read the limit before enterJavaFromHost and pass it here: 0 returns to plain C,
// nonzero keeps an enclosing Java run's limit.
void ThreadStacks::leaveJavaToHost(VMThread*, uint32_t savedLimit) { vylo_stack_limit = savedLimit; }

}  // namespace vylo
