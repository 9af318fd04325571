/*
 * Keeps unresolved branches as linked lists threaded through their own offset fields, and a table
 * of far-call targets. patchChain walks a list from newest to oldest, turning links into real
 * offsets, while joinChains hooks one list behind another. Table entries are only appended between
 * resets, so an index from entryFor stays valid until then.
 */
#include "compiler/arm/branch_fixups.h"

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/code_store.h"

namespace vylo {

namespace {

// The next older link of the pending branch at `at`, 0 at the chain's end.
uint32_t nextLink(uint32_t at, uint32_t word) {
  int32_t offset = arm::branchOffsetOf(word);
  return offset == 0 ? 0 : at + static_cast<uint32_t>(offset) * 4;
}

}  // namespace

bool patchChain(CodeStore& store, uint32_t chain, uint32_t target) {
  bool reached = true;
  for (uint32_t at = chain::isPending(chain) ? chain::newest(chain) : 0; at != 0;) {
    uint32_t word = store.readInt(at);
    // Read the link first: storing the real offset overwrites it.
    uint32_t next = nextLink(at, word);
    if (arm::branchReaches(at, target)) {
      store.storeBranch(at, arm::withBranchOffset(word, arm::branchOffsetField(at, target)));
    } else {
      reached = false;
    }
    at = next;
  }
  return reached;
}

uint32_t joinChains(CodeStore& store, uint32_t newer, uint32_t older) {
  if (!chain::isPending(newer)) return older;
  if (!chain::isPending(older)) return newer;
  uint32_t at = chain::newest(newer);
  for (uint32_t next; (next = nextLink(at, store.readInt(at))) != 0;) at = next;
  // Links omit the +8 of real branches: from 0x1000 back to 0x0ff0 is -16 bytes, stored as -4.
  uint32_t field = static_cast<uint32_t>(static_cast<int32_t>(chain::newest(older) - at) >> 2);
  store.storeInt(at, arm::withBranchOffset(store.readInt(at), field));
  return newer;
}

void TrampolineTable::reset() {
  entries_.clear();
  entries_.push_back({Operand::entry(KernelEntry::ErrorTrap), 0});
  entries_.push_back({Operand::entry(KernelEntry::NoClassDefTrap), 0});
  placed_ = 0;
}

uint32_t TrampolineTable::entryFor(const Operand& target) {
  for (uint32_t i = 0; i < entries_.size(); i++) {
    if (entries_[i].target == target) return i;
  }
  entries_.push_back({target, 0});
  return size() - 1;
}

}  // namespace vylo
