/*
 * Emits the code that moves words between registers and the frame. loadLocal and storeLocal ask
 * the layout where a local lives: one in a register takes a move, or nothing if it is already in
 * place, and the rest go through the frame word functions.
 */
#include "compiler/translate/frame_access.h"

namespace vylo {

using namespace arm;

namespace {

constexpr int kReach = 4095;

// The part of a far offset added to sp first; the rest (-2048 to 2047) stays
// in the transfer.
int highPart(int offset) { return (offset + 2048) & ~0xfff; }

uint32_t bit(Reg r) { return 1u << r; }

}  // namespace

void loadFrameWord(ArmEmitter& e, Reg target, int offset) {
  if (offset <= kReach) return e.emitLSO(ARMI_LDR, target, SP, offset);
  // Offset 6200 gives high 8192 and leaves -1992 for the transfer.
  int high = highPart(offset);
  e.addImmediate(target, SP, high, target);
  e.emitLSO(ARMI_LDR, target, target, offset - high);
}

void storeFrameWord(ArmEmitter& e, Reg source, int offset, uint32_t busy) {
  if (offset <= kReach) return e.emitLSO(ARMI_STR, source, SP, offset);
  // The address is built before the store, so using the source register for it would destroy the
  // value.
  busy |= bit(source);
  for (Reg r : {IP, LR, R3, R2, R1, R0}) {
    if (busy & bit(r)) continue;
    int high = highPart(offset);
    e.addImmediate(r, SP, high, r);
    e.emitLSO(ARMI_STR, source, r, offset - high);
    return;
  }
  // Every scratch register holds a value: borrow one below sp.
  Reg t = source == R0 ? R1 : R0;
  e.emitLSO(ARMI_STR | kWriteBack, t, SP, -4);
  // The push moved sp down by 4, so the word is now 4 bytes further away.
  offset += 4;
  int high = highPart(offset);
  e.addImmediate(t, SP, high, t);
  e.emitLSO(ARMI_STR, source, t, offset - high);
  // Without the pre-index bit this loads from sp and then adds 4, undoing the push.
  e.emitLSO(ARMI_LDR & ~kPreIndex, t, SP, 4);
}

void loadLocal(ArmEmitter& e, const FrameLayout& f, int j, Reg target) {
  Reg r;
  int offset;
  if (f.localRegister(j, &r, &offset)) {
    if (r != target) e.emitDM(ARMI_MOV, target, fieldM(r));
  } else {
    loadFrameWord(e, target, offset);
  }
}

void storeLocal(ArmEmitter& e, const FrameLayout& f, int j, Reg source, uint32_t busy) {
  Reg r;
  int offset;
  if (f.localRegister(j, &r, &offset)) {
    if (r != source) e.emitDM(ARMI_MOV, r, fieldM(source));
  } else {
    storeFrameWord(e, source, offset, busy);
  }
}

}  // namespace vylo
