// FrameLayout: the translator's frame and register contract of compiled Java methods.
// It holds for ROM image and device code alike (the kernel's view:
// vm/compiled_frame.h). From high to low addresses:
//
//   caller's stack arguments   argument 5 at fp, 6 at fp + 4, ...
//   lr                         fp - 4
//   table-and-flags word       fp - 8   (exception table + 1, + 2 synchronized;
//                                        2 alone; else the caller's sp: read bits 0-1 only;
//                                        a synchronized method writes its word once
//                                        its monitor is entered)
//   caller's fp                fp - 12
//   r(3+T) ... r4              saved callee registers
//   spilled argument registers arguments among the first four without a register
//   locals in memory
//   operand-stack area         its low end is the outgoing area of calls with
//                              more than four argument words (word k at sp + (k - 4) * 4)
//
// fp is the caller's sp (the value of sp at entry). r4 holds the lock object
// of a synchronized method; then come the arguments, the locals and the
// operand-stack homes that have registers (r4-r9, or r4-r8 when r9 addresses
// position-independent statics). sl is the thread's stack limit.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/arm/arm_encoding.h"
#include "vm/compiled_frame.h"

namespace vylo {

// The frame words and the table-and-flags bits are the kernel's (compiled_frame.h).
namespace frame {
// A method without calls and with at most this many bytes below its saved
// registers needs no stack check (the reserve below the limit absorbs it).
constexpr int kUncheckedLeafFrame = 100;
}  // namespace frame

struct FrameLayout {
  // Inputs.
  int maxStack = 0, maxLocals = 0;
  int argumentWords = 0;  // P: `this` included, long and double two
  bool isStatic = false, isSynchronized = false, makesCalls = false;
  int returnWords = 0;
  // Words among the first four arguments that the code never names (bit j:
  // argument word j): they get neither register nor memory.
  unsigned unusedArguments = 0;

  // Register assignment.
  int lockRegisters = 0;   // L
  int argumentRegisters = 0;  // A
  int localRegisters = 0;  // N
  int stackRegisters = 0;  // S
  int savedRegisters = 0;  // T
  // Bytes.
  int localsInMemory = 0;  // F
  int stackArea = 0;       // Q
  int spilledArguments = 0;  // X
  bool pushesPad = false;  // r0 pushed in place of a 4-byte frame
  int pushBytes = 0;       // what the prologue's STMDB stores
  int belowSaved = 0;      // M: subtracted after the push

  int calleeSaved = frame::kMaxSavedRegisters;
  // Operand-stack slots whose home register the code has named so far.
  mutable int homesNamed = 0;
  static FrameLayout compute(int maxStack, int maxLocals, int argumentWords, bool isStatic,
                             bool isSynchronized, bool makesCalls, int returnWords,
                             int calleeSaved = frame::kMaxSavedRegisters, int localRegisterLimit = 255,
                             unsigned unusedArguments = 0);
  // Gives the registers for locals (those that are not arguments) to the
  // heaviest by weight (per local), ties to the lower number; without it
  // they go by number. The memory slots follow in the same order. An
  // argument of the first four left without a register takes the register
  // of a lighter local (the layout is computed again with fewer for locals).
  void rankLocals(const std::vector<uint32_t>& weight);

  int frameSize() const { return pushBytes + belowSaved; }  // sp to fp
  int savedArea() const { return 4 * (savedRegisters + 3); }

  // Where local j lives: a register, or sp + *offset.
  bool localRegister(int j, arm::Reg* reg, int* offset) const;
  // Home of operand-stack slot i: a register, or sp + *offset.
  bool homeRegister(int i, arm::Reg* reg, int* offset) const;
  arm::Reg lockRegister() const { return arm::R4; }
  // Saved registers as an LDM/STM mask (r4 up).
  uint16_t savedMask() const { return static_cast<uint16_t>(((1u << savedRegisters) - 1) << 4); }
  uint16_t spilledArgumentMask() const;
  // Arguments with a home are numbered in order, the unused left out.
  int argumentPosition(int j) const;
  int argumentAt(int position) const;

 private:
  // Position of local argumentWords + i among the locals; empty: i itself.
  std::vector<uint16_t> localRank_;
  int rankOf(int j) const { return localRank_.empty() ? j - argumentWords : localRank_[j - argumentWords]; }
};

}  // namespace vylo
