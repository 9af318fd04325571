// What the emitter tests share: kernel symbols that resolve, and an emitter
// over the plain store with one open block.
#pragma once

#include <cstdint>

#include "compiler/arm/arm_emitter.h"
#include "compiler/codestore/plain_code_store.h"

namespace vylo::test {

// Stand-ins for the two traps every trampoline table starts with.
inline int errorTrapStandIn() { return -1; }
inline int noClassDefTrapStandIn() { return -2; }

inline const KernelSymbols& testKernelSymbols() {
  static KernelSymbols symbols = [] {
    KernelSymbols s;
    s.entries[static_cast<int>(KernelEntry::ErrorTrap)] = reinterpret_cast<uint32_t>(&errorTrapStandIn);
    s.entries[static_cast<int>(KernelEntry::NoClassDefTrap)] =
        reinterpret_cast<uint32_t>(&noClassDefTrapStandIn);
    return s;
  }();
  return symbols;
}

struct EmitterOnArena {
  PlainCodeStore store{testKernelSymbols()};
  ArmEmitter emitter{store};

  explicit EmitterOnArena(uint32_t blockSize = 64 * 1024) {
    emitter.reset();
    emitter.openBlock(this, blockSize, blockSize);
  }
  // Commits the block and returns its code as a function.
  template <typename Fn>
  Fn finish(uint32_t start) {
    emitter.closeBlock();
    store.finish();
    return reinterpret_cast<Fn>(start);
  }
};

}  // namespace vylo::test
