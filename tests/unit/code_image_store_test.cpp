// The image store's window of pages and its relocation chains.
#include "compiler/codestore/code_image_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/page_group_reader.h"
#include "compiler/codestore/page_group_writer.h"
#include "compiler/codestore/relocation_chains.h"

namespace vylo {
namespace {

constexpr uint32_t kBase = vspace::kPageBase;
constexpr uint32_t kPage = vspace::kPageSize;

// Keeps what the window writes out: the first page number and a copy of each page.
class RecordingImageStore : public CodeImageStore {
 public:
  struct Group {
    uint32_t firstPage;
    std::vector<std::vector<uint8_t>> pages;
  };
  std::vector<Group> groups;
  bool refuse = false;

 protected:
  bool flushPages(uint32_t count, std::string* error) override {
    if (refuse) {
      *error = "java.io.IOException: disk full";
      return false;
    }
    Group group{firstPage(), {}};
    for (uint32_t k = 0; k < count; k++) {
      group.pages.emplace_back(windowPage(k), windowPage(k) + windowUsage(k));
    }
    groups.push_back(std::move(group));
    return true;
  }
};

uint32_t branchTo(uint32_t at, uint32_t target) {
  return arm::withBranchOffset(0xEB000000, arm::branchOffsetField(at, target));
}

TEST(CodeImageStore, TheWindowWritesFourPagesWhenAllocationPassesItsEighth) {
  RecordingImageStore store;
  std::vector<uint32_t> resolvedBelow;
  store.setResolver([&](uint32_t below) { resolvedBelow.push_back(below); });
  for (uint32_t k = 0; k < 8; k++) {
    ASSERT_EQ(store.allocateExact(nullptr, kPage), kBase + k * kPage);
    store.storeInt(kBase + k * kPage, 0x100 + k);
  }
  EXPECT_TRUE(store.groups.empty()) << "one group holds up to 8 pages";
  ASSERT_EQ(store.allocate(nullptr, 64, 64), kBase + 8 * kPage);
  ASSERT_EQ(store.groups.size(), 1u);
  EXPECT_EQ(store.groups[0].firstPage, vspace::kFirstPage);
  ASSERT_EQ(store.groups[0].pages.size(), 4u);
  for (uint32_t k = 0; k < 4; k++) {
    uint32_t word;
    std::memcpy(&word, store.groups[0].pages[k].data(), 4);
    EXPECT_EQ(word, 0x100 + k);
  }
  EXPECT_EQ(resolvedBelow, std::vector<uint32_t>{kBase + 4 * kPage});
  EXPECT_EQ(store.firstPage(), vspace::kFirstPage + 4);
  EXPECT_EQ(store.readInt(kBase + 5 * kPage), 0x105u) << "pages 4 on stay";
  EXPECT_EQ(store.readInt(kBase), 0u) << "written out";
  store.storeInt(kBase + 8 * kPage, 7);
  EXPECT_EQ(store.readInt(kBase + 8 * kPage), 7u);
  EXPECT_EQ(store.failure(), nullptr);
}

TEST(CodeImageStore, AFailedFlushRefusesTheBlockWithItsMessage) {
  RecordingImageStore store;
  store.refuse = true;
  for (uint32_t k = 0; k < 8; k++) store.allocateExact(nullptr, kPage);
  EXPECT_EQ(store.allocate(nullptr, 64, 64), 0u);
  ASSERT_NE(store.failure(), nullptr);
  EXPECT_STREQ(store.failure(), "java.io.IOException: disk full");
}

TEST(CodeImageStore, BlocksNeverCrossAPage) {
  RecordingImageStore store;
  ASSERT_EQ(store.allocateExact(nullptr, 8000), kBase);
  EXPECT_EQ(store.allocate(nullptr, 300, 100), kBase + 8000) << "the rest of the page meets the minimum";
  EXPECT_EQ(store.limit(), kBase + kPage);
  EXPECT_EQ(store.allocate(nullptr, 300, 300), kBase + kPage) << "else the next page";
  store.setUsage(nullptr, kBase + kPage + 300);
  store.setUsage(nullptr, kBase);  // no range open: nothing changes
  EXPECT_EQ(store.allocate(nullptr, 8, 8), kBase + kPage + 300);
  EXPECT_EQ(store.allocate(nullptr, 9000, 9000), 0u) << "a minimum over a page";
  EXPECT_EQ(store.allocateExact(nullptr, kPage + 1), 0u);
}

TEST(CodeImageStore, AnAbandonedRangeLosesItsRecordsAndItsSpace) {
  RecordingImageStore store;
  uint32_t a = store.allocate(nullptr, 64, 64);
  uint32_t target = a + 40;
  store.storeBranch(a, branchTo(a, target));
  ASSERT_TRUE(store.storeLiteral(a + 4, {LiteralKind::CodeAddress, Operand::of(target)}));
  uint32_t id = store.referenceId(a + 8, 0);
  store.setUsage(nullptr, a + 12);

  uint32_t b = store.allocate(nullptr, 64, 64);
  EXPECT_EQ(b, a + 12);
  store.storeBranch(b, branchTo(b, target));
  store.referenceId(b + 4, id);
  ASSERT_TRUE(store.storeLiteral(b + 8, {LiteralKind::DataRef, Operand::of(vspace::kStaticData + 4)}));
  EXPECT_EQ(reloc::addresses(store, store.codeChain(target)), (std::vector<uint32_t>{b, a + 4, a}));

  EXPECT_EQ(store.allocate(nullptr, 64, 64), b) << "not committed: the space again";
  EXPECT_EQ(reloc::addresses(store, store.codeChain(target)), (std::vector<uint32_t>{a + 4, a}));
  EXPECT_EQ(reloc::addresses(store, store.idChain(id)), std::vector<uint32_t>{a + 8});
  EXPECT_EQ(store.regionChain(vspace::kStaticData), 0u);
  // The survivors keep their targets and kinds.
  EXPECT_EQ(store.readInt(a + 4) & 0x7fff, target & 0x1ff);
  EXPECT_EQ(store.readInt(a) & 0x7fff, (target & 0x1ff) | 0x200 | 0x1d << 10);
  EXPECT_EQ(store.readInt(a + 8) & 0x7fff, id);
}

TEST(CodeImageStore, RecordsOfOneChainAreSplitByWindowPage) {
  RecordingImageStore store;
  uint32_t target = kBase + 100;
  // Records pushed on pages 2, 0, 5, 1, 0 of the window.
  std::vector<uint32_t> at = {kBase + 2 * kPage + 8, kBase + 16, kBase + 5 * kPage, kBase + kPage + 4, kBase + 20};
  for (uint32_t k = 0; k < 6; k++) store.allocateExact(nullptr, kPage);
  for (uint32_t word : at) ASSERT_TRUE(store.storeLiteral(word, {LiteralKind::CodeAddress, Operand::of(target)}));
  uint32_t rest = store.splitByPage(store.codeChain(target), 3);
  EXPECT_EQ(reloc::addresses(store, rest), std::vector<uint32_t>{kBase + 5 * kPage});
  std::vector<uint32_t> sorted = reloc::addresses(store, store.sortedHead());
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_EQ(std::vector<uint32_t>(sorted.begin(), sorted.begin() + 2), (std::vector<uint32_t>{kBase + 16, kBase + 20}))
      << "page 0 first";
  EXPECT_EQ(sorted[2], kBase + kPage + 4);
  EXPECT_EQ(sorted[3], kBase + 2 * kPage + 8);
  for (uint32_t word : sorted) EXPECT_EQ(store.readInt(word) & 0x7fff, 100u);
  EXPECT_EQ(store.splitByPage(0, 3), 0u);
  EXPECT_EQ(store.sortedHead(), 0u);
}

TEST(CodeImageStore, FarTargetsAndStaticAreasChainByBaseAndRegion) {
  RecordingImageStore store;
  uint32_t a = store.allocate(nullptr, 64, 64);
  EXPECT_EQ(store.storeFarBranch(a, 0xEB000000, Operand::of(0x00012344)), FarBranch::Placed);
  EXPECT_EQ(store.storeFarBranch(a + 4, 0xEB000000, Operand::entry(KernelEntry::Count)), FarBranch::Unresolved);
  ASSERT_TRUE(store.storeLiteral(a + 8, {LiteralKind::DataRef, Operand::variable(KernelVariable::StaticArea, 12)}));
  EXPECT_FALSE(store.storeLiteral(a + 12, {LiteralKind::Object, Operand::of(0x1234)}));
  EXPECT_EQ(store.absoluteChain(0x00012344), a);
  EXPECT_EQ(store.readInt(a), 0x144u | 0x200 | 0x1d << 10);
  EXPECT_EQ(store.regionChain(vspace::kStaticArea + 12), a + 8);
  EXPECT_EQ(store.readInt(a + 8), 12u);
}

// Kernel entries and variables and ROM code are absolute records: loaded,
// the words hold the addresses themselves; without symbols they are refused.
TEST(CodeImageStore, KernelAndRomOperandsLoadAsTheirAddresses) {
  KernelSymbols symbols;
  symbols.entries[0] = 0x00012340;
  symbols.variables[static_cast<int>(KernelVariable::RescheduleFlag)] = 0x00098764;
  PageGroupWriter store;
  uint32_t a = store.allocate(nullptr, 64, 64);
  const Literal entry{LiteralKind::CodeAddress, Operand::entry(static_cast<KernelEntry>(0))};
  const Literal flag{LiteralKind::DataRef, Operand::variable(KernelVariable::RescheduleFlag, 8)};
  EXPECT_FALSE(store.storeLiteral(a, entry)) << "no symbols yet";
  EXPECT_FALSE(store.storeLiteral(a, flag)) << "no symbols yet";
  store.setSymbols(&symbols);
  ASSERT_TRUE(store.storeLiteral(a, entry));
  ASSERT_TRUE(store.storeLiteral(a + 4, flag));
  ASSERT_TRUE(store.storeLiteral(a + 8, {LiteralKind::CodeAddress, Operand::of(0x00054320)})) << "ROM code";
  ASSERT_TRUE(store.storeLiteral(a + 12, {LiteralKind::DataRef, Operand::variable(KernelVariable::StaticArea, 16)}));
  EXPECT_FALSE(store.storeLiteral(a + 16, {LiteralKind::DataRef, Operand::of(0x00054320)})) << "a heap address";
  EXPECT_FALSE(store.storeLiteral(a + 16, {LiteralKind::Int, Operand::entry(static_cast<KernelEntry>(0))}));
  store.storeInt(a + 16, 0);
  EXPECT_EQ(store.absoluteChain(0x00012340), a);
  EXPECT_EQ(store.absoluteChain(0x0009876c), a + 4);
  store.setUsage(nullptr, a + 20);
  store.close();
  ASSERT_EQ(store.failure(), nullptr);

  CodePageCache cache;
  PageGroupReader reader(cache, store.pagesWritten());
  uint32_t statics[8] = {};
  reader.setArea(2, reinterpret_cast<uint32_t>(statics), sizeof statics);
  ASSERT_TRUE(reader.load(store.body().data(), store.body().size())) << reader.error();
  const uint32_t* words = reinterpret_cast<const uint32_t*>(reader.realAddress({a}));
  EXPECT_EQ(words[0], 0x00012340u);
  EXPECT_EQ(words[1], 0x0009876cu);
  EXPECT_EQ(words[2], 0x00054320u);
  EXPECT_EQ(words[3], reinterpret_cast<uint32_t>(statics) + 16);
}

}  // namespace
}  // namespace vylo
