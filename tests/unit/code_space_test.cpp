// The in-memory paged store: virtual pages and large blocks mapped to their
// buffers, words written in their final real form, ids bound at the end.
#include "compiler/codestore/code_space.h"

#include <gtest/gtest.h>

#include <vector>

#include "compiler/arm/arm_encoding.h"

namespace vylo {
namespace {

constexpr uint32_t kBase = vspace::kPageBase;

uint32_t real(const CodeSpace& space, uint32_t at) { return reinterpret_cast<uint32_t>(space.realAddress({at})); }

TEST(CodeSpace, LargeBlocksGoDownwardAndMapIntoTheirBuffers) {
  KernelSymbols symbols;
  CodeSpace space(symbols);
  uint32_t first = space.allocate(nullptr, 9000, 9000);
  EXPECT_EQ(first, kBase - 9000);
  EXPECT_EQ(space.limit(), kBase);
  space.setUsage(nullptr, first + 9000);
  uint32_t second = space.allocate(nullptr, 10000, 10000);
  EXPECT_EQ(second, kBase - 19000);
  ASSERT_NE(real(space, first), 0u);
  ASSERT_NE(real(space, second), 0u);
  EXPECT_EQ(real(space, first + 8996), real(space, first) + 8996);
  EXPECT_EQ(real(space, second + 9996), real(space, second) + 9996);
  EXPECT_TRUE(real(space, second) + 10000 <= real(space, first) || real(space, first) + 9000 <= real(space, second));
  space.storeInt(first + 8996, 0x1234);
  space.storeInt(second, 0x5678);
  EXPECT_EQ(space.readInt(first + 8996), 0x1234u);
  EXPECT_EQ(space.readInt(second), 0x5678u);
  EXPECT_EQ(space.realAddress({kBase - 19004}), nullptr);
  EXPECT_EQ(space.realAddress({kBase}), nullptr) << "no page yet";
}

TEST(CodeSpace, AFullPageGivesWhatItHasToAMinimumItMeets) {
  KernelSymbols symbols;
  CodeSpace space(symbols);
  uint32_t a = space.allocate(nullptr, 8000, 8000);
  ASSERT_EQ(a, kBase);
  space.setUsage(nullptr, a + 7998);  // usage rounds up to 8000 for the next block
  EXPECT_EQ(space.allocate(nullptr, 300, 100), kBase + 8000);
  EXPECT_EQ(space.limit(), kBase + 8192) << "192 bytes granted";
  EXPECT_EQ(space.allocate(nullptr, 300, 300), kBase + 8192) << "a new page for 300 exact";
  EXPECT_EQ(space.limit(), kBase + 8192 + 300);
  space.setUsage(nullptr, kBase + 8192 + 300);
  space.setUsage(nullptr, kBase);  // no range open: nothing changes
  EXPECT_EQ(space.allocate(nullptr, 100, 100), kBase + 8000) << "the first page that fits";
}

TEST(CodeSpaceDeathTest, UsageThatShrinksStopsTheMachine) {
  KernelSymbols symbols;
  CodeSpace space(symbols);
  uint32_t a = space.allocate(nullptr, 200, 200);
  space.setUsage(nullptr, a + 100);
  space.allocate(nullptr, 8192, 8192);  // a second page
  space.allocate(nullptr, 20, 20);
  EXPECT_DEATH(space.setUsage(nullptr, a + 96),
               "code block usage must never decrease.\n - before: 100\n - after: 96");
}

TEST(CodeSpace, BranchReach) {
  struct Case {
    uint32_t from, to, kind;
    bool reaches;
    uint32_t word;
  } cases[] = {
      {0x40000000, 0x42000008, 0x1c, false, 0},
      {0x40000000, 0x42000004, 0x1c, true, 0xEA7FFFFF},
      {0x40000000, 0x42000004, 0x1d, true, 0xEB7FFFFF},  // BL
      {0x42000000, 0x40000008, 0x00, true, 0x0A800000},  // BEQ the whole way back
      {0x42000004, 0x40000008, 0x00, false, 0},
  };
  for (const Case& c : cases) {
    uint32_t word = 0;
    EXPECT_EQ(PagedCodeStore::encodeBranch(c.from, c.to, c.kind, &word), c.reaches) << std::hex << c.to;
    if (c.reaches) {
      EXPECT_EQ(word, c.word) << std::hex << c.to;
    }
  }
  EXPECT_EQ(PagedCodeStore::branchKind(0xEB000000), 0x1du);
  EXPECT_EQ(PagedCodeStore::branchKind(0x1A000000), 0x02u);
}

using Fn = int (*)(int);

// A BL from a page into a large block is written for the buffers' real
// addresses, and the code runs.
TEST(CodeSpace, BranchesAreReencodedAtTheBuffersRealAddresses) {
  KernelSymbols symbols;
  CodeSpace space(symbols);
  uint32_t callee = space.allocate(nullptr, 9000, 9000);
  space.storeInt(callee, 0xE0800000);      // add r0, r0, r0
  space.storeInt(callee + 4, 0xE12FFF1E);  // bx lr
  space.setUsage(nullptr, callee + 8);
  uint32_t caller = space.allocate(nullptr, 16, 16);
  space.storeInt(caller, 0xE92D4010);  // push {r4, lr}
  space.storeBranch(caller + 4, arm::withBranchOffset(0xEB000000, arm::branchOffsetField(caller + 4, callee)));
  space.storeInt(caller + 8, 0xE2800001);   // add r0, r0, #1
  space.storeInt(caller + 12, 0xE8BD8010);  // pop {r4, pc}
  space.setUsage(nullptr, caller + 16);
  space.finish();
  ASSERT_EQ(space.failure(), nullptr);
  EXPECT_EQ(arm::branchTarget(real(space, caller + 4), space.readInt(caller + 4)), real(space, callee));
  EXPECT_EQ(reinterpret_cast<Fn>(real(space, caller))(20), 41);
}

TEST(CodeSpace, WordsNamingAnIdReceiveItsRealAddressAtTheEnd) {
  KernelSymbols symbols;
  CodeSpace space(symbols);
  uint32_t a = space.allocate(nullptr, 64, 64);
  uint32_t target = space.allocate(nullptr, 8192, 8192);  // on the next page
  space.setUsage(nullptr, target + 8192);
  uint32_t id = space.referenceId(a, 0);
  EXPECT_EQ(space.referenceId(target + 12, id), id);
  EXPECT_EQ(space.referenceId(a + 8, id), id);
  uint32_t unbound = space.referenceId(a + 4, 0);
  EXPECT_NE(unbound, id);
  space.defineId(id, target + 40);
  space.finish();
  for (uint32_t at : {a, a + 8, target + 12}) EXPECT_EQ(space.readInt(at), real(space, target + 40)) << at - kBase;
  EXPECT_EQ(space.readInt(a + 4), 0u) << "an unbound id gives 0";
}

TEST(CodeSpace, StaticAreaAddressesAreStoredReal) {
  KernelSymbols symbols;
  symbols.variables[static_cast<int>(KernelVariable::StaticArea)] = 0x9000;
  CodeSpace space(symbols);
  EXPECT_EQ(space.allocateStaticRefs(2), vspace::kStaticRefs);
  EXPECT_EQ(space.allocateStaticData(6), vspace::kStaticData);
  EXPECT_EQ(space.allocateStaticData(1), vspace::kStaticData + 8);
  EXPECT_EQ(space.allocateClassStates(3), vspace::kClassStates);
  EXPECT_EQ(space.allocateStaticData(vspace::kAreaLimit), 0u) << "beyond 4 MB";
  std::vector<uint8_t> refs(8), data(12), states(3);
  space.setAreas(refs.data(), data.data(), states.data());
  uint32_t at = space.allocate(nullptr, 32, 32);
  struct Case {
    LiteralKind kind;
    Operand operand;
    uint32_t expected;
  } cases[] = {
      {LiteralKind::DataRef, Operand::of(vspace::kStaticRefs + 4), reinterpret_cast<uint32_t>(refs.data() + 4)},
      {LiteralKind::DataRef, Operand::of(vspace::kStaticData + 8), reinterpret_cast<uint32_t>(data.data() + 8)},
      {LiteralKind::DataRef, Operand::of(vspace::kClassStates + 2), reinterpret_cast<uint32_t>(states.data() + 2)},
      {LiteralKind::DataRef, Operand::of(vspace::kStaticArea + 16), vspace::kStaticArea + 16},
      {LiteralKind::DataRef, Operand::variable(KernelVariable::StaticArea, 8), 0x9008},
      {LiteralKind::CodeAddress, Operand::of(at + 8), real(space, at + 8)},
      {LiteralKind::Int, Operand::of(at + 8), at + 8},
      {LiteralKind::ExceptionTable, Operand::of(5), 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(space.storeLiteral(at, {c.kind, c.operand}));
    EXPECT_EQ(space.readInt(at), c.expected) << std::hex << c.operand.value;
  }
  EXPECT_FALSE(space.storeLiteral(at, {LiteralKind::DataRef, Operand::entry(KernelEntry::Count)}));
}

// Static fields of the heap are data references at real addresses; one that
// happens to lie where the large blocks' virtual addresses are stays itself.
TEST(CodeSpace, RealDataAddressesAreNeverTakenForVirtualOnes) {
  KernelSymbols symbols;
  CodeSpace space(symbols);
  uint32_t block = space.allocate(nullptr, 9000, 9000);
  space.setUsage(nullptr, block + 9000);
  uint32_t at = space.allocate(nullptr, 32, 32);
  ASSERT_TRUE(space.storeLiteral(at, {LiteralKind::DataRef, Operand::of(block + 100)}));
  EXPECT_EQ(space.readInt(at), block + 100);
  ASSERT_TRUE(space.storeLiteral(at, {LiteralKind::CodeAddress, Operand::of(block + 100)}));
  EXPECT_EQ(space.readInt(at), real(space, block + 100)) << "code addresses are the space's own";
}

// A page the cache refuses is a refused block, never an address.
TEST(CodeSpace, ARefusedPageRefusesTheBlock) {
  KernelSymbols symbols;
  CodeSpace space(symbols);
  CodePageCache hog;
  std::vector<uint8_t*> pages(CodePageCache::kMaxInUse - CodePageCache::inUse());
  ASSERT_TRUE(hog.allocatePages(static_cast<int>(pages.size()), pages.data(), CodePageCache::kPageSize));
  EXPECT_FALSE(space.refused());
  EXPECT_EQ(space.allocate(nullptr, 100, 100), 0u);
  EXPECT_TRUE(space.refused());  // the compile run ends with CompilerOutOfMemoryError
  EXPECT_EQ(space.limit(), 0u);
  EXPECT_EQ(space.allocate(nullptr, 9000, 9000), 0u);
  hog.release();
  EXPECT_EQ(space.allocate(nullptr, 100, 100), kBase);
}

// Class structures hold real addresses; a later call into that code finds
// its virtual address again through the buffers, and nothing else.
TEST(CodeSpace, RealAddressesLeadBackToTheirVirtualOnes) {
  KernelSymbols symbols;
  CodeSpace space(symbols);
  uint32_t inPage = space.allocate(nullptr, 64, 64);
  space.setUsage(nullptr, inPage + 64);
  uint32_t block = space.allocate(nullptr, 9000, 9000);
  space.setUsage(nullptr, block + 9000);
  for (uint32_t at : {inPage + 8, block, block + 8996}) {
    uint32_t runtime = space.runtimeAddress(at);
    EXPECT_NE(runtime, at);
    EXPECT_EQ(space.storeAddressOf(runtime), at);
  }
  uint32_t outside = 0;
  EXPECT_EQ(space.storeAddressOf(reinterpret_cast<uint32_t>(&outside)), 0u);
}

}  // namespace
}  // namespace vylo
