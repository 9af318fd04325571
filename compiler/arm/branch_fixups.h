// Branches whose target is not known yet, and calls beyond branch reach.
//
// Chain values (kept in labels, method code words and trampoline entries):
//   0     nothing pending;
//   odd   the address of the newest pending branch + 1;
//   even  the bound target address.
// In a pending branch the 24-bit offset field holds (address of the previous
// pending branch - this address) / 4; 0 ends the chain. Binding rewrites
// every link into a real branch, keeping its condition and link bit.
//
// Trampolines: "LDR pc, [pc, #-4]; .word target", placed after a method's
// epilogue, carry B/BL to targets beyond +-32 MB. Entries 0 and 1 always
// exist: the error trap and the no-class-definition trap, which calls to
// methods that failed to compile are redirected to.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/codestore/code_operand.h"

namespace vylo {

class CodeStore;

namespace chain {
constexpr bool isPending(uint32_t chain) { return (chain & 1) != 0; }
constexpr bool isBound(uint32_t chain) { return chain != 0 && (chain & 1) == 0; }
constexpr uint32_t newest(uint32_t chain) { return chain - 1; }
}  // namespace chain

// Rewrites every branch of a pending chain to reach target. False when some
// branch does not reach it (those are left as they were).
bool patchChain(CodeStore& store, uint32_t chain, uint32_t target);

// Appends the pending chain `older` behind the pending chain `newer`;
// returns the joined chain (either may be 0).
uint32_t joinChains(CodeStore& store, uint32_t newer, uint32_t older);

class TrampolineTable {
 public:
  static constexpr uint32_t kErrorTrap = 0;
  static constexpr uint32_t kNoClassDefTrap = 1;

  struct Entry {
    Operand target;
    uint32_t chain;  // branches to this trampoline: pending, or its address once placed
  };

  TrampolineTable() { reset(); }
  // Start of a compile run: only the two trap entries, not yet placed.
  void reset();

  // The first entry for target, appended when there is none.
  uint32_t entryFor(const Operand& target);
  Entry& operator[](uint32_t index) { return entries_[index]; }
  uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }

  // Entries [placed(), size()) are still to be placed by the next epilogue.
  uint32_t placed() const { return placed_; }
  void markPlaced() { placed_ = size(); }

 private:
  std::vector<Entry> entries_;
  uint32_t placed_ = 0;
};

}  // namespace vylo
