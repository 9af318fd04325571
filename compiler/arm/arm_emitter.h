// ArmEmitter: writes ARM instruction words into the current code store.
// It serves one compile run at a time. The low-level functions are named by the
// fields they fill (D = Rd, N = Rn, M = Rm or a shifted-register operand, S =
// Rs, K = an encodable immediate); every one reserves room first, so a literal
// pool that would go out of reach is dumped (behind a branch around it) or the
// code continues in a new block before the word is written.
//
// Failures (a block that is full, a literal out of reach, a symbol the store
// cannot resolve) are sticky: the emitter stops writing and error() tells
// the translator, which replaces the method by the error trap.
#pragma once

#include <cstdint>
#include <functional>

#include "compiler/arm/arm_encoding.h"
#include "compiler/arm/branch_fixups.h"
#include "compiler/arm/literal_pool.h"
#include "compiler/codestore/code_store.h"

namespace vylo {

class ArmEmitter {
 public:
  enum class Error : uint8_t {
    None,
    BlockFull,          // a word at or beyond the end of a block granted in full
    NoBlock,            // the store gave no block
    LiteralOutOfReach,  // a pool word farther than 4095 bytes from its load
    Unresolved,         // the store knows no address for a named operand
    BranchOutOfRange,   // a chain link that cannot reach its target
    BadOperand,         // an immediate, offset or register no instruction can hold
  };

  // A pool is forced out when its oldest load lies this far behind; at block
  // ends (no branch around needed) it goes out from half that distance.
  static constexpr uint32_t kPoolDistance = 4000;
  static constexpr uint32_t kPoolDistanceAtBlockEnd = 2000;

  explicit ArmEmitter(CodeStore& store) : store_(store) {}

  // Start of a compile run: no pending literals, the two trap trampolines.
  void reset();
  CodeStore& store() { return store_; }
  Error error() const { return error_; }
  // After a method failed: forgets its error and its pending literals (the
  // failed code is never run), so the run goes on with the next method.
  void recover();
  uint32_t pc() const { return pc_; }

  // ---- code blocks
  // Opens a block of size bytes (at least minSize). When the store grants
  // less than size, code that outgrows it continues in a new block.
  bool openBlock(const void* owner, uint32_t size, uint32_t minSize);
  // Commits the words written into the open block.
  void closeBlock();
  // Told when code continues in a new block: the old block's code ends at
  // oldEnd (after the branch to the new one), the new one starts at newStart.
  using BlockListener = std::function<void(uint32_t oldEnd, uint32_t newStart)>;
  void setBlockListener(BlockListener listener) { blockListener_ = std::move(listener); }

  // ---- words by fields (ins: an ARMI_ base word, maybe | kSetFlags etc.)
  void emit(uint32_t word, arm::Cond c = arm::Cond::AL);
  void emitDNM(uint32_t ins, arm::Reg rd, arm::Reg rn, uint32_t operand2, arm::Cond c = arm::Cond::AL);
  void emitDNK(uint32_t ins, arm::Reg rd, arm::Reg rn, uint32_t value, arm::Cond c = arm::Cond::AL);
  void emitDM(uint32_t ins, arm::Reg rd, uint32_t operand2, arm::Cond c = arm::Cond::AL);
  void emitDK(uint32_t ins, arm::Reg rd, uint32_t value, arm::Cond c = arm::Cond::AL);
  void emitNM(uint32_t ins, arm::Reg rn, uint32_t operand2, arm::Cond c = arm::Cond::AL);
  void emitNK(uint32_t ins, arm::Reg rn, uint32_t value, arm::Cond c = arm::Cond::AL);
  // Word and byte transfers: [rn, #offset] (negative: subtracted); ins may
  // carry kWriteBack, or have kPreIndex cleared for the post-indexed form
  // (never both: that would be the user-mode LDRT/STRT).
  void emitLSO(uint32_t ins, arm::Reg rd, arm::Reg rn, int32_t offset, arm::Cond c = arm::Cond::AL);
  // Word and byte transfers: [rn, +-operand] with a shifted register.
  void emitLSR(uint32_t ins, arm::Reg rd, arm::Reg rn, uint32_t operand, bool subtract,
               arm::Cond c = arm::Cond::AL);
  // Halfword, signed and doubleword transfers: 8-bit offset, or a register.
  void emitLSXO(uint32_t ins, arm::Reg rd, arm::Reg rn, int32_t offset, arm::Cond c = arm::Cond::AL);
  void emitLSXR(uint32_t ins, arm::Reg rd, arm::Reg rn, arm::Reg rm, bool subtract,
                arm::Cond c = arm::Cond::AL);
  // MUL: Rd in the N field. MLA: + Rn in D. Long multiplies: RdLo in D, RdHi in N.
  void emitNMS(uint32_t ins, arm::Reg rd, arm::Reg rm, arm::Reg rs, arm::Cond c = arm::Cond::AL);
  void emitDNMS(uint32_t ins, arm::Reg rd, arm::Reg rn, arm::Reg rm, arm::Reg rs,
                arm::Cond c = arm::Cond::AL);
  // LDM/STM: ins from arm::blockTransfer, maybe | kWriteBack; regs a bit mask.
  void emitBlock(uint32_t ins, arm::Reg rn, uint16_t regs, arm::Cond c = arm::Cond::AL);
  // BX, BLX with a register.
  void emitM(uint32_t ins, arm::Reg rm, arm::Cond c = arm::Cond::AL);

  // ---- constants
  // MOV, MVN, MOV+ORR, MOV+SUB, MVN+BIC, else a literal.
  void loadConstant(arm::Reg rd, uint32_t value, arm::Cond c = arm::Cond::AL);
  // LDR rd, [pc, #..] of a pool word written when the pool is dumped.
  void loadLiteral(arm::Reg rd, const Literal& literal, arm::Cond c = arm::Cond::AL);
  // rd = rn + value. scratch is used when rd == rn (never rn itself); lr when rd is sp.
  void addImmediate(arm::Reg rd, arm::Reg rn, int32_t value, arm::Reg scratch);
  // Flags from rn - value. With equalityOnly only Z is right, and scratch may
  // take a two-instruction difference.
  void compareImmediate(arm::Reg rn, int32_t value, arm::Reg scratch, bool equalityOnly);
  // N and Z of rn as CMP rn, #0 sets them (TST rn, rn), C and V left as they
  // were: for EQ, NE, MI and PL only. The emulator works out all four flags
  // of a CMP and only two of a TST.
  void testZero(arm::Reg rn, arm::Cond c = arm::Cond::AL);

  // ---- literal pool
  // Places the pending literals here (after an unconditional transfer).
  void dumpLiteralPool();
  // At a block end: dumps when the oldest pending load is far enough back.
  void flushLiteralPoolAtBlockEnd();
  // Address of the last dumped exception-table literal (0: none yet).
  uint32_t exceptionTableLiteral() const { return pool_.exceptionTableLiteral(); }

  // ---- branches (chain values: see branch_fixups.h)
  // B or BL to a chain or bound target; returns the new chain value, or the
  // target itself when it was bound. Beyond reach it goes through a trampoline.
  uint32_t emitBranch(arm::Cond c, bool link, uint32_t target);
  // B with condition by compare kind: 0 EQ, 1 NE, 2 LT, 3 GE, 4 GT, 5 LE, other AL.
  uint32_t emitCompareBranch(int kind, uint32_t label);
  static arm::Cond compareCondition(int kind);
  // B or BL to a named target (kernel entry, native, ROM label, far address).
  void emitCall(arm::Cond c, bool link, const Operand& target);
  // Binds a label here: patches its pending branches, returns this address.
  // With an image id, the id is bound to the address too.
  uint32_t bindLabel(uint32_t chain, uint32_t imageId = 0);
  // Rewrites every branch of a chain to reach target.
  void patchCalls(uint32_t chain, uint32_t target);
  // Sends every branch of a chain to the shared trampoline of a trap
  // (TrampolineTable::kErrorTrap or kNoClassDefTrap).
  void patchCallsToTrap(uint32_t chain, uint32_t trapEntry);
  // The epilogue's trampolines: "LDR pc, [pc, #-4]; .word target" for every
  // entry added since the last ones.
  void emitTrampolines();
  TrampolineTable& trampolines() { return trampolines_; }

  // Makes room for n bytes: see the file comment.
  void reserve(uint32_t n);
  // Code of about `bytes` that starts here and would cross a page: starts it
  // on the next page instead, the pending literals in the gap (a branch over
  // it when the code before falls through). The emulator chains its blocks
  // of translated code only within a page, so a small loop across a page
  // boundary takes two lookups per pass. Only in stores whose addresses are
  // the run-time ones, for a gap of at most maxGap bytes that fits the
  // block. A limited block too small for the code goes on in a new block
  // first (reserve). Returns the bytes the gap took.
  static constexpr uint32_t kPage = 4096;
  uint32_t keepOnOnePage(uint32_t bytes, bool fallsThrough, uint32_t maxGap);
  // openBlock for code of about `bytes` that would fit on one page but not
  // in what is left of this one: the block starts on the next page and the
  // gap stays unused. Calls and returns within a method, and a virtual call
  // into the room after it, then stay on its page. Same stores as above;
  // only when the block holds the gap and `size` bytes after it.
  bool openBlockOnOnePage(const void* owner, uint32_t size, uint32_t minSize, uint32_t bytes);

 private:
  bool fail(Error e);
  bool check(bool valid);
  bool immediateField(uint32_t value, uint32_t* field);
  bool roomFor(uint32_t n);
  void put(uint32_t word);           // a plain word at pc
  void putBranch(uint32_t word);     // a bound branch at pc
  void dumpPoolAt(uint32_t* end);
  void continueInNewBlock(uint32_t n);
  void dumpWithBranchAround();
  uint32_t branchThroughTrampoline(arm::Cond c, bool link, const Operand& target);
  bool tryTwoImmediates(uint32_t ins1, uint32_t ins2, arm::Reg rd, arm::Reg rn, uint32_t value,
                        bool roundingUp, arm::Cond c = arm::Cond::AL);

  CodeStore& store_;
  LiteralPool pool_;
  TrampolineTable trampolines_;
  const void* owner_ = nullptr;
  uint32_t pc_ = 0;
  uint32_t limit_ = 0;
  bool limited_ = false;  // the store granted less than asked: watch the limit
  Error error_ = Error::None;
  BlockListener blockListener_;
};

}  // namespace vylo
