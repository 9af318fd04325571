// Generated code run under qemu: constants, loops and forward branch chains,
// literal pools forced out of a long method, and far calls through
// trampolines to a region mapped more than 32 MB away from the code arena.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "compiler/codestore/code_arena.h"
#include "tests/unit/emitter_support.h"

namespace vylo {
namespace {

using namespace arm;
using IntFn = int32_t (*)(int32_t);
constexpr uint16_t kR4Lr = 1 << R4 | 1 << LR;
constexpr uint16_t kR4Pc = 1 << R4 | 1 << PC;

void emitReturn(ArmEmitter& e) { e.emitM(ARMI_BX, LR); }
void emitPush(ArmEmitter& e, uint16_t regs) {
  e.emitBlock(blockTransfer(ARMI_STM, BlockMode::DB) | kWriteBack, SP, regs);
}
void emitPop(ArmEmitter& e, uint16_t regs) {
  e.emitBlock(blockTransfer(ARMI_LDM, BlockMode::IA) | kWriteBack, SP, regs);
}

// The address the LDR [pc, #..] at `at` loads from.
uint32_t literalAddressOf(CodeStore& store, uint32_t at) {
  uint32_t word = store.readInt(at);
  uint32_t offset = word & 0xfff;
  return (word & kUp) != 0 ? at + 8 + offset : at + 8 - offset;
}

TEST(ArmEmitter, ConstantsLoadTheirValues) {
  const uint32_t values[] = {0,          1,          0xff000000, 0x00ff00ff, 0xffffff00, 0x12345678,
                             0x00fffff0, 0xff0ff0ff, 0x80000000, 0xffffffff, 0xdeadbeef, 0x7fffffff,
                             0x0001fffe, 0xfffe0001, 0x10001,    0xabcdef};
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  for (uint32_t value : values) {
    uint32_t start = e.pc();
    e.loadConstant(R0, value);
    emitReturn(e);
    e.dumpLiteralPool();
    auto fn = arena.finish<IntFn>(start);
    EXPECT_EQ(static_cast<uint32_t>(fn(0)), value) << std::hex << value;
  }
  EXPECT_EQ(e.error(), ArmEmitter::Error::None);
}

TEST(ArmEmitter, AddAndCompareImmediatesComputeTheirResults) {
  const int32_t values[] = {1, -1, 255, -256, 0x101, -0x101, 0xfffff0, 0x12345678, -0x12345678, 0x7fffffff};
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  for (int32_t value : values) {
    uint32_t add = e.pc();
    e.addImmediate(R0, R0, value, IP);
    emitReturn(e);
    e.dumpLiteralPool();
    // returns 1 when r0 == value (Z from the compare), else 0
    uint32_t equal = e.pc();
    e.compareImmediate(R0, value, IP, true);
    e.emitDK(ARMI_MOV, R0, 0);
    e.emitDK(ARMI_MOV, R0, 1, Cond::EQ);
    emitReturn(e);
    e.dumpLiteralPool();
    // returns 1 when r0 < value (signed), else 0
    uint32_t less = e.pc();
    e.compareImmediate(R0, value, IP, false);
    e.emitDK(ARMI_MOV, R0, 0);
    e.emitDK(ARMI_MOV, R0, 1, Cond::LT);
    emitReturn(e);
    e.dumpLiteralPool();
    arena.finish<IntFn>(add);
    EXPECT_EQ(reinterpret_cast<IntFn>(add)(1000), static_cast<int32_t>(1000u + static_cast<uint32_t>(value)));
    EXPECT_EQ(reinterpret_cast<IntFn>(equal)(value), 1) << value;
    EXPECT_EQ(reinterpret_cast<IntFn>(equal)(value + 1), 0) << value;
    EXPECT_EQ(reinterpret_cast<IntFn>(less)(value - 1), 1) << value;
    EXPECT_EQ(reinterpret_cast<IntFn>(less)(value), 0) << value;
  }
  EXPECT_EQ(e.error(), ArmEmitter::Error::None);
}

// sum of 1..n by a backward branch; then three forward branches to one label.
TEST(ArmEmitter, LoopsAndForwardChainsRun) {
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  uint32_t sum = e.pc();
  e.emitDK(ARMI_MOV, R1, 0);
  uint32_t loop = e.bindLabel(0);
  e.emitDNM(ARMI_ADD, R1, R1, fieldM(R0));
  e.emitDNK(ARMI_SUB | kSetFlags, R0, R0, 1);
  EXPECT_EQ(e.emitBranch(Cond::NE, false, loop), loop);
  e.emitDM(ARMI_MOV, R0, fieldM(R1));
  emitReturn(e);

  // small(x) = x + 10 for x in 0..2, else 100
  uint32_t small = e.pc();
  uint32_t done = 0;
  for (uint32_t k = 0; k < 3; k++) {
    e.emitNK(ARMI_CMP, R0, k);
    done = e.emitBranch(Cond::EQ, false, done);
    EXPECT_TRUE(chain::isPending(done));
  }
  e.emitDK(ARMI_MOV, R0, 100);
  emitReturn(e);
  e.bindLabel(done);
  e.emitDNK(ARMI_ADD, R0, R0, 10);
  emitReturn(e);
  arena.finish<IntFn>(sum);
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);

  EXPECT_EQ(reinterpret_cast<IntFn>(sum)(100), 5050);
  for (int32_t x = 0; x < 3; x++) EXPECT_EQ(reinterpret_cast<IntFn>(small)(x), x + 10);
  EXPECT_EQ(reinterpret_cast<IntFn>(small)(3), 100);
}

// A loop that would cross a page starts on the next one: the code before it
// falls through a branch over the gap, which takes the pending literals. A
// loop that fits, or a gap larger than allowed, changes nothing.
TEST(ArmEmitter, SmallLoopsStartOnAPageOfTheirOwn) {
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  while ((e.pc() & (ArmEmitter::kPage - 1)) != ArmEmitter::kPage - 64) e.emitDM(ARMI_MOV, R0, fieldM(R0));
  uint32_t sum = e.pc();
  e.loadConstant(R1, 0x12345678);  // a literal left pending before the loop
  e.emitNK(ARMI_CMP, R0, 0);
  uint32_t none = e.emitBranch(Cond::EQ, false, 0);
  EXPECT_EQ(e.keepOnOnePage(200, true, 32), 0u);  // the gap is larger than allowed
  uint32_t gap = e.keepOnOnePage(200, true, 4096);
  EXPECT_EQ(e.pc() & (ArmEmitter::kPage - 1), 0u);
  EXPECT_GE(gap, 44u);
  EXPECT_EQ(e.keepOnOnePage(200, false, 4096), 0u);  // it fits now
  uint32_t loop = e.bindLabel(0);
  e.emitDNK(ARMI_ADD, R1, R1, 3);
  e.emitDNK(ARMI_SUB | kSetFlags, R0, R0, 1);
  e.emitBranch(Cond::NE, false, loop);
  e.bindLabel(none);
  e.emitDM(ARMI_MOV, R0, fieldM(R1));
  emitReturn(e);
  e.dumpLiteralPool();
  auto fn = arena.finish<IntFn>(sum);
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  EXPECT_EQ(fn(0), 0x12345678);
  EXPECT_EQ(fn(5), 0x12345678 + 15);
}

// A small method that would cross a page opens its block on the next one;
// one that fits, or one of a page or more, opens where the store is.
TEST(ArmEmitter, SmallMethodsStartOnAPageOfTheirOwn) {
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  while ((e.pc() & (ArmEmitter::kPage - 1)) != ArmEmitter::kPage - 64) e.emitDM(ARMI_MOV, R0, fieldM(R0));
  e.closeBlock();
  ASSERT_TRUE(e.openBlockOnOnePage(&arena, 1024, 128, 32));  // fits before the page ends
  EXPECT_EQ(e.pc() & (ArmEmitter::kPage - 1), ArmEmitter::kPage - 64);
  e.closeBlock();
  ASSERT_TRUE(e.openBlockOnOnePage(&arena, 8192, 128, ArmEmitter::kPage));  // no page holds it
  EXPECT_EQ(e.pc() & (ArmEmitter::kPage - 1), ArmEmitter::kPage - 64);
  e.closeBlock();
  ASSERT_TRUE(e.openBlockOnOnePage(&arena, 1024, 128, 200));
  uint32_t start = e.pc();
  EXPECT_EQ(start & (ArmEmitter::kPage - 1), 0u);
  e.loadConstant(R0, 0x12345678);
  emitReturn(e);
  e.dumpLiteralPool();
  auto fn = arena.finish<IntFn>(start);
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  EXPECT_EQ(fn(0), 0x12345678);
}

// A method far longer than a load reaches: its pools go out behind branches
// around them, equal literals share a word, and the code runs through.
TEST(ArmEmitter, LongMethodForcesPoolsWithABranchAround) {
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  uint32_t start = e.pc();
  e.emitDK(ARMI_MOV, R0, 0);
  uint32_t expected = 0, firstLoad = 0, secondLoad = 0;
  for (uint32_t i = 0; i < 1500; i++) {
    uint32_t value = 0x10000001u * (i % 7) + 0x01000100u;  // never one or two immediates
    if (i == 0) firstLoad = e.pc();
    if (i == 7) secondLoad = e.pc();
    e.loadLiteral(R1, {LiteralKind::Int, Operand::of(value)});
    e.emitDNM(ARMI_ADD, R0, R0, fieldM(R1));
    expected += value;
  }
  emitReturn(e);
  e.dumpLiteralPool();
  auto fn = arena.finish<IntFn>(start);
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  EXPECT_GT(e.pc() - start, 2u * LiteralPool::kReach);  // beyond any one pool's reach
  EXPECT_EQ(static_cast<uint32_t>(fn(0)), expected);
  // i == 0 and i == 7 load the same value within the first pool
  EXPECT_EQ(literalAddressOf(arena.store, firstLoad), literalAddressOf(arena.store, secondLoad));
}

// Grants at most kGranted bytes per block and leaves a gap of undefined
// instructions before each one: code that outgrows its block runs on only by
// the branch to its next block.
class StingyStore : public PlainCodeStore {
 public:
  static constexpr uint32_t kGranted = 256, kGap = 64;
  StingyStore() : PlainCodeStore(test::testKernelSymbols()) {}

  uint32_t allocate(const void* owner, uint32_t size, uint32_t minSize) override {
    uint32_t start = PlainCodeStore::allocate(owner, size + kGap, minSize + kGap);
    if (start == 0) return 0;
    for (uint32_t at = start; at < start + kGap; at += 4) storeInt(at, 0xe7f000f0);  // udf
    PlainCodeStore::setUsage(owner, start + kGap);
    limit_ = start + kGap + std::min(size, kGranted);
    return start + kGap;
  }
  uint32_t limit() const override { return limit_; }

 private:
  uint32_t limit_ = 0;
};

TEST(ArmEmitter, CodeOutgrowingAGrantedBlockContinuesInTheNext) {
  StingyStore store;
  ArmEmitter e(store);
  e.reset();
  ASSERT_TRUE(e.openBlock(&store, 16000, 128));
  uint32_t start = e.pc();
  e.emitDK(ARMI_MOV, R0, 0);
  uint32_t expected = 0;
  for (uint32_t i = 0; i < 200; i++) {
    uint32_t value = 0x12345678u + i % 5;
    e.loadLiteral(R1, {LiteralKind::Int, Operand::of(value)});
    e.emitDNM(ARMI_ADD, R0, R0, fieldM(R1));
    expected += value;
  }
  emitReturn(e);
  e.dumpLiteralPool();
  e.closeBlock();
  store.finish();
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  EXPECT_GT(e.pc() - start, 4 * StingyStore::kGranted);
  EXPECT_EQ(static_cast<uint32_t>(reinterpret_cast<IntFn>(start)(0)), expected);
}

// A small loop that its granted block cannot hold starts the next block
// rather than being cut in two by the block's end: the code before falls
// through the branch to it.
TEST(ArmEmitter, SmallLoopsStartANewBlockWhenTheirsCannotHoldThem) {
  StingyStore store;
  ArmEmitter e(store);
  e.reset();
  ASSERT_TRUE(e.openBlock(&store, 16000, 128));
  uint32_t start = e.pc();
  e.emitDK(ARMI_MOV, R1, 0);
  for (int i = 0; i < 40; i++) e.emitDNK(ARMI_ADD, R1, R1, 1);
  ASSERT_LT(store.limit() - e.pc(), 200u);
  e.keepOnOnePage(200, true, 4096);
  EXPECT_GE(store.limit() - e.pc(), 200u);
  uint32_t loop = e.bindLabel(0);
  e.emitDNK(ARMI_ADD, R1, R1, 3);
  e.emitDNK(ARMI_SUB | kSetFlags, R0, R0, 1);
  e.emitBranch(Cond::NE, false, loop);
  e.emitDM(ARMI_MOV, R0, fieldM(R1));
  emitReturn(e);
  e.dumpLiteralPool();
  e.closeBlock();
  store.finish();
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  EXPECT_EQ(reinterpret_cast<IntFn>(start)(5), 40 + 15);
}

// After an unconditional transfer the pool goes out once its oldest load is
// far enough back, with no branch around it.
TEST(ArmEmitter, PoolsFollowUnconditionalTransfersOnceFarEnough) {
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  uint32_t load = e.pc();
  e.loadLiteral(R0, {LiteralKind::Int, Operand::of(0x12345678)});
  for (int i = 0; i < 100; i++) e.emitDK(ARMI_MOV, R1, 0);
  emitReturn(e);
  uint32_t blockEnd = e.pc();
  e.flushLiteralPoolAtBlockEnd();
  EXPECT_EQ(e.pc(), blockEnd);  // still near: kept pending
  for (int i = 0; i < 500; i++) e.emitDK(ARMI_MOV, R1, 0);
  emitReturn(e);
  blockEnd = e.pc();
  e.flushLiteralPoolAtBlockEnd();
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  EXPECT_EQ(literalAddressOf(arena.store, load), blockEnd);
  EXPECT_EQ(arena.store.readInt(blockEnd), 0x12345678u);
}

TEST(ArmEmitter, EqualLiteralsShareAWordOnlyWithTheSameKind) {
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  uint32_t loads[3];
  loads[0] = e.pc();
  e.loadLiteral(R0, {LiteralKind::Object, Operand::of(0x12345678)});
  loads[1] = e.pc();
  e.loadLiteral(R1, {LiteralKind::Object, Operand::of(0x12345678)});
  loads[2] = e.pc();
  e.loadLiteral(R2, {LiteralKind::Int, Operand::of(0x12345678)});
  emitReturn(e);
  e.dumpLiteralPool();
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  EXPECT_EQ(literalAddressOf(arena.store, loads[0]), literalAddressOf(arena.store, loads[1]));
  EXPECT_NE(literalAddressOf(arena.store, loads[0]), literalAddressOf(arena.store, loads[2]));
  EXPECT_EQ(arena.store.readInt(literalAddressOf(arena.store, loads[2])), 0x12345678u);
}

// ---------------------------------------------------------------- far calls

// A function placed more than 32 MB above the code arena: r0 + 1000.
class FarRegion : public ::testing::Test {
 protected:
  void SetUp() override {
    uint8_t* arenaBlock = CodeArena::allocate(CodeArena::kPageSize);
    ASSERT_NE(arenaBlock, nullptr);
    for (uint32_t distance = 48u << 20; distance < (1u << 30) && region_ == nullptr; distance += 16u << 20) {
      void* hint = arenaBlock + distance;
      void* p = mmap(hint, kSize, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) continue;
      if (p == hint) {
        region_ = static_cast<uint32_t*>(p);
      } else {
        munmap(p, kSize);
      }
    }
    ASSERT_NE(region_, nullptr) << "no room for a far region";
    region_[0] = 0xe2800ffa;  // add r0, r0, #1000
    region_[1] = 0xe12fff1e;  // bx lr
    CodeArena::flush(region_, region_ + 2);
    far_ = reinterpret_cast<uint32_t>(region_);
  }
  void TearDown() override {
    if (region_ != nullptr) munmap(region_, kSize);
  }

  static constexpr size_t kSize = 4096;
  uint32_t* region_ = nullptr;
  uint32_t far_ = 0;
};

TEST_F(FarRegion, CallsBeyondBranchReachGoThroughOneSharedTrampoline) {
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  // twice(x) = far(far(x)), two call sites of one far target
  uint32_t twice = e.pc();
  emitPush(e, kR4Lr);
  uint32_t firstCall = e.pc();
  e.emitCall(Cond::AL, true, Operand::of(far_));
  uint32_t secondCall = e.pc();
  e.emitCall(Cond::AL, true, Operand::of(far_));
  emitPop(e, kR4Pc);
  e.emitTrampolines();
  // a later method reaches the trampoline placed by the first one
  uint32_t later = e.pc();
  emitPush(e, kR4Lr);
  uint32_t laterCall = e.pc();
  e.emitCall(Cond::AL, true, Operand::of(far_));
  emitPop(e, kR4Pc);
  e.emitTrampolines();
  arena.finish<IntFn>(twice);
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);

  EXPECT_FALSE(branchReaches(firstCall, far_));
  uint32_t trampoline = branchTarget(firstCall, arena.store.readInt(firstCall));
  EXPECT_EQ(branchTarget(secondCall, arena.store.readInt(secondCall)), trampoline);
  EXPECT_EQ(branchTarget(laterCall, arena.store.readInt(laterCall)), trampoline);
  EXPECT_EQ(arena.store.readInt(trampoline + 4), far_);
  EXPECT_EQ(reinterpret_cast<IntFn>(twice)(1), 2001);
  EXPECT_EQ(reinterpret_cast<IntFn>(later)(5), 1005);
}

// A kernel entry named by id resolves through the store's symbols; calls
// left pending on a method that failed go to the error trap's trampoline.
TEST_F(FarRegion, KernelEntriesAndTrapsAreReachedByName) {
  KernelSymbols symbols = test::testKernelSymbols();
  symbols.entries[static_cast<int>(KernelEntry::LongAdd)] = far_;
  PlainCodeStore store(symbols);
  ArmEmitter e(store);
  e.reset();
  ASSERT_TRUE(e.openBlock(this, 4096, 4096));
  uint32_t kernelCall = e.pc();
  emitPush(e, kR4Lr);
  e.emitCall(Cond::AL, true, Operand::entry(KernelEntry::LongAdd));
  emitPop(e, kR4Pc);
  // calls to a method that is never compiled
  uint32_t callsFailed = e.pc();
  emitPush(e, kR4Lr);
  uint32_t pending = e.emitBranch(Cond::AL, true, 0);
  pending = e.emitBranch(Cond::AL, true, pending);
  emitPop(e, kR4Pc);
  e.patchCallsToTrap(pending, TrampolineTable::kErrorTrap);
  e.emitTrampolines();
  e.closeBlock();
  store.finish();
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);

  EXPECT_EQ(reinterpret_cast<IntFn>(kernelCall)(7), 1007);
  EXPECT_EQ(reinterpret_cast<IntFn>(callsFailed)(7), test::errorTrapStandIn());
}

TEST(ArmEmitter, FailuresAreStickyAndNamed) {
  {  // a symbol the device cannot resolve
    test::EmitterOnArena arena;
    arena.emitter.emitCall(Cond::AL, true, Operand::symbol("no_such_native"));
    EXPECT_EQ(arena.emitter.error(), ArmEmitter::Error::Unresolved);
  }
  {  // operands no instruction can hold
    for (auto emitBad : std::initializer_list<void (*)(ArmEmitter&)>{
             [](ArmEmitter& e) { e.emitDK(ARMI_MOV, R0, 0x101); },
             [](ArmEmitter& e) { e.emitLSO(ARMI_LDR, R0, R1, 4096); },
             [](ArmEmitter& e) { e.emitLSXO(ARMI_LDRH, R0, R1, -256); },
             [](ArmEmitter& e) { e.emitLSO((ARMI_LDR & ~kPreIndex) | kWriteBack, R0, R1, 4); },
             [](ArmEmitter& e) { e.addImmediate(R0, R0, 0x12345678, R0); },
         }) {
      test::EmitterOnArena arena;
      uint32_t pc = arena.emitter.pc();
      emitBad(arena.emitter);
      EXPECT_EQ(arena.emitter.error(), ArmEmitter::Error::BadOperand);
      EXPECT_EQ(arena.emitter.pc(), pc);
    }
  }
  {  // code beyond a block the store granted in full
    test::EmitterOnArena arena(PlainCodeStore::kMinChunk);
    uint32_t words = (arena.store.limit() - arena.emitter.pc()) / 4;
    for (uint32_t i = 0; i <= words && arena.emitter.error() == ArmEmitter::Error::None; i++) {
      arena.emitter.emitDK(ARMI_MOV, R0, 0);
    }
    EXPECT_EQ(arena.emitter.error(), ArmEmitter::Error::BlockFull);
    uint32_t pc = arena.emitter.pc();
    arena.emitter.emitDK(ARMI_MOV, R0, 0);
    EXPECT_EQ(arena.emitter.pc(), pc);
  }
}

}  // namespace
}  // namespace vylo
