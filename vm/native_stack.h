// NativeStack: one mmap'ed C stack on which natives that need a deep stack run.
// It has a guard page at its low end and serves instead of the small headroom
// of a green thread's stack. While code runs there the stack limit is the
// native stack's (its low end + 512), so Java called back from such a native is
// checked against the right stack.
#pragma once

#include <cstdint>

namespace vylo {

// Natives reached through the bridge take up to three argument words.
using BridgedNative = uint64_t (*)(uint32_t, uint32_t, uint32_t);

class NativeStack {
 public:
  static constexpr uint32_t kDefaultSize = 256 * 1024;

  static bool create(uint32_t bytes = kDefaultSize);
  static void destroy();
  static bool exists() { return top_ != 0; }
  static bool contains(uint32_t address) { return address >= low_ && address < top_; }
  static uint32_t top() { return top_; }
  // While a native runs here: the stack pointer of the stack it came from
  // (vylo_run_on_stack leaves it in the native stack's top word pair).
  static uint32_t callerStackPointer() { return *reinterpret_cast<const uint32_t*>(top_ - 8); }
  // A native is running on it (no thread switch may happen then).
  static bool inUse() { return depth_ > 0; }

  // Runs native(a0, a1, a2) on the native stack (directly when already
  // there or when there is none).
  static uint64_t call(BridgedNative native, uint32_t a0, uint32_t a1, uint32_t a2);
  // An exception left the native stack for a handler at sp: back to the
  // thread's limit when that handler is not on the native stack.
  static void abandonFor(uint32_t sp);

 private:
  static uint32_t base_;  // the mapping, guard page included
  static uint32_t low_;   // lowest usable address
  static uint32_t top_;
  static uint32_t depth_;
  static uint32_t savedLimit_;
};

}  // namespace vylo

extern "C" uint64_t vylo_run_on_stack(uint32_t a0, uint32_t a1, uint32_t a2, vylo::BridgedNative native,
                                      uint32_t stackTop);
