// The invoke flag by a plain scan of the opcodes: the oracle for the
// verifier's methodflag::kInvokes, and the flag itself for code the
// translator's tests feed it without verifying.
#pragma once

#include "compiler/bytecodes.h"
#include "compiler/class_info.h"

namespace vylo::testing {

// Whether the method's code holds an invoke instruction; code that cannot
// be walked counts as calling (its frame is then laid out for calls).
inline bool scanForInvokes(const MethodInfo& m) {
  const uint8_t* code = m.bytecode.data();
  int length = static_cast<int>(m.bytecode.size());
  for (int pc = 0, n; pc < length; pc += n) {
    n = bc::instructionLength(code, length, pc);
    if (n <= 0) return true;
    if (code[pc] >= bc::invokevirtual && code[pc] <= bc::invokeinterface) return true;
  }
  return false;
}

// Marks the calling methods of a class as the verifier would.
inline void markInvokes(ClassDescriptor* cls) {
  for (MethodInfo& m : ClassInfo::of(cls)->methods) {
    if (scanForInvokes(m)) m.access |= methodflag::kInvokes;
  }
}

}  // namespace vylo::testing
