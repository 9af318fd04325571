// Branch chains and trampolines on code addresses far apart: a store that
// keeps words by address, so no memory needs to be mapped there.
#include "compiler/arm/branch_fixups.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "compiler/arm/arm_emitter.h"

namespace vylo {
namespace {

using namespace arm;

class SparseStore : public CodeStore {
 public:
  uint32_t next = 0x1000;
  std::map<uint32_t, uint32_t> words;

  uint32_t allocate(const void*, uint32_t size, uint32_t) override {
    limit_ = next + size;
    return next;
  }
  uint32_t limit() const override { return limit_; }
  void setUsage(const void*, uint32_t end) override { next = end; }
  void finish() override {}
  void storeInt(uint32_t at, uint32_t value) override { words[at] = value; }
  uint32_t readInt(uint32_t at) const override {
    auto it = words.find(at);
    return it == words.end() ? 0 : it->second;
  }
  bool storeLiteral(uint32_t at, const Literal& literal) override {
    words[at] = literal.operand.value;  // names stand for themselves here
    return true;
  }
  void storeBranch(uint32_t at, uint32_t instruction) override { words[at] = instruction; }
  FarBranch storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) override {
    if (!branchReaches(at, target.value)) return FarBranch::OutOfRange;
    words[at] = withBranchOffset(instruction, branchOffsetField(at, target.value));
    return FarBranch::Placed;
  }

 private:
  uint32_t limit_ = 0;
};

uint32_t targetOf(const SparseStore& store, uint32_t at) { return branchTarget(at, store.readInt(at)); }

TEST(BranchFixups, BindingPatchesEveryBranchOfAChainKeepingConditionAndLink) {
  SparseStore store;
  ArmEmitter e(store);
  e.reset();
  ASSERT_TRUE(e.openBlock(nullptr, 0x100000, 0x100000));
  uint32_t at[3], label = 0;
  const Cond conds[3] = {Cond::EQ, Cond::AL, Cond::LT};
  for (int i = 0; i < 3; i++) {
    at[i] = e.pc();
    label = e.emitBranch(conds[i], i == 1, label);
    for (int k = 0; k < 1000; k++) e.emitDK(ARMI_MOV, R1, 0);  // links 4 KB apart
  }
  EXPECT_EQ(label, at[2] + 1);
  uint32_t bound = e.bindLabel(label);
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  for (int i = 0; i < 3; i++) {
    uint32_t word = store.readInt(at[i]);
    EXPECT_EQ(conditionOf(word), conds[i]);
    EXPECT_EQ((word & kLink) != 0, i == 1);
    EXPECT_EQ(branchTarget(at[i], word), bound);
  }
}

// A trampoline placed by one method is reused while in reach; from code more
// than 32 MB away the call takes a second hop through a new trampoline.
TEST(BranchFixups, FarTrampolinesAreSharedThenChained) {
  SparseStore store;
  ArmEmitter e(store);
  e.reset();
  const uint32_t far = 0x80000000u;
  ASSERT_TRUE(e.openBlock(nullptr, 256, 256));
  uint32_t firstCall = e.pc();
  e.emitCall(Cond::AL, true, Operand::of(far));
  uint32_t nearCall = e.pc();
  e.emitCall(Cond::NE, true, Operand::of(far));
  e.emitTrampolines();
  e.closeBlock();
  uint32_t trampoline = targetOf(store, firstCall);
  EXPECT_EQ(targetOf(store, nearCall), trampoline);
  EXPECT_EQ(store.readInt(trampoline), 0xe51ff004u);  // ldr pc, [pc, #-4]
  EXPECT_EQ(store.readInt(trampoline + 4), far);

  store.next += 48u << 20;
  ASSERT_TRUE(e.openBlock(nullptr, 256, 256));
  uint32_t distantCall = e.pc();
  e.emitCall(Cond::AL, true, Operand::of(far));
  e.emitTrampolines();
  e.closeBlock();
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  uint32_t secondHop = targetOf(store, distantCall);
  EXPECT_TRUE(branchReaches(distantCall, secondHop));
  EXPECT_EQ(store.readInt(secondHop + 4), trampoline);
}

// Calls to methods that failed join the trap's trampoline chain before it
// is placed, and are patched to it directly once it is.
TEST(BranchFixups, TrapCallsJoinTheSharedTrapTrampoline) {
  SparseStore store;
  ArmEmitter e(store);
  e.reset();
  ASSERT_TRUE(e.openBlock(nullptr, 1024, 1024));
  std::vector<uint32_t> sites;
  for (int method = 0; method < 3; method++) {
    if (method == 2) e.emitTrampolines();
    uint32_t calls = 0;
    for (int k = 0; k < 2; k++) {
      sites.push_back(e.pc());
      calls = e.emitBranch(k == 0 ? Cond::EQ : Cond::AL, true, calls);
    }
    e.patchCallsToTrap(calls, TrampolineTable::kNoClassDefTrap);
  }
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  uint32_t trampoline = e.trampolines()[TrampolineTable::kNoClassDefTrap].chain;
  EXPECT_TRUE(chain::isBound(trampoline));
  for (size_t i = 0; i < sites.size(); i++) {
    EXPECT_EQ(targetOf(store, sites[i]), trampoline) << i;
    EXPECT_EQ(conditionOf(store.readInt(sites[i])), i % 2 == 0 ? Cond::EQ : Cond::AL) << i;
  }
}

}  // namespace
}  // namespace vylo
