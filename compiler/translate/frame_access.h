// Loads and stores of frame words at sp + offset, however far the offset.
// Locals that live in the frame and operand-stack homes. The transfer's 12-bit
// offset reaches 4095 bytes; a method with about a thousand locals has words
// beyond that, which are addressed through a register that first takes sp + the
// offset's high part.
#pragma once

#include <cstdint>

#include "compiler/arm/arm_emitter.h"
#include "compiler/translate/frame_layout.h"

namespace vylo {

// target = [sp + offset]; a far word is addressed through target itself.
void loadFrameWord(ArmEmitter& e, arm::Reg target, int offset);
// [sp + offset] = source. A far word is addressed through a scratch register
// (r0-r3, ip, lr) outside `busy`; when every one is busy, r0 or r1 is saved
// below sp for the two instructions and restored.
void storeFrameWord(ArmEmitter& e, arm::Reg source, int offset, uint32_t busy);

// Local j: its register, or its frame word.
void loadLocal(ArmEmitter& e, const FrameLayout& f, int j, arm::Reg target);
void storeLocal(ArmEmitter& e, const FrameLayout& f, int j, arm::Reg source, uint32_t busy);

}  // namespace vylo
