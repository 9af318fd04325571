// Code written out as page groups and loaded into fresh page buffers: every
// relocation record becomes the real address, or branch, it stands for.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/code_arena.h"
#include "compiler/codestore/page_group_reader.h"
#include "compiler/codestore/page_group_writer.h"
#include "compiler/codestore/relocation_chains.h"

namespace vylo {
namespace {

constexpr uint32_t kBase = vspace::kPageBase;
constexpr uint32_t kPage = vspace::kPageSize;

// 0xEB000000 is an ARM BL with the always condition and a zero offset field; the field depends on
// the branch's own address as well as the target.
uint32_t bl(uint32_t at, uint32_t target) {
  return arm::withBranchOffset(0xEB000000, arm::branchOffsetField(at, target));
}

// Entry 0 stays zero because ids start at 1, so the table can be indexed by id directly.
std::vector<uint32_t> idTable(const CodeStore& store, uint32_t count) {
  std::vector<uint32_t> ids(count + 1, 0);
  for (uint32_t id = 1; id <= count; id++) ids[id] = store.addressOfId(id);
  return ids;
}

TEST(PageGroups, OneGroupForEightPagesThenFourAndTheRest) {
  for (uint32_t pages : {1u, 8u, 9u, 13u}) {
    PageGroupWriter writer;
    for (uint32_t k = 0; k < pages; k++) writer.allocateExact(nullptr, kPage);
    writer.close();
    std::vector<uint32_t> expected;
    // Groups of four are split off while more than eight pages remain: 8 stays {8}, 9 gives {4, 5}
    // and 13 gives {4, 4, 5}.
    for (uint32_t left = pages; left > 8; left -= 4) expected.push_back(4);
    expected.push_back(pages > 8 ? pages - 4 * static_cast<uint32_t>(expected.size()) : pages);
    EXPECT_EQ(writer.groupSizes(), expected) << pages << " pages";
    EXPECT_EQ(writer.pagesWritten(), pages);
  }
}

TEST(PageGroups, ChainsAcrossPagesAndGroupsLoadAsRealAddresses) {
  PageGroupWriter w;
  // Pages 0 and 1: code and references to a target on page 1.
  uint32_t p0 = w.allocateExact(nullptr, kPage);
  uint32_t p1 = w.allocateExact(nullptr, kPage);
  uint32_t target = p1 + 0x100;
  ASSERT_TRUE(w.storeLiteral(p0 + 8, {LiteralKind::CodeAddress, Operand::of(target)}));
  ASSERT_TRUE(w.storeLiteral(p1 + 16, {LiteralKind::CodeAddress, Operand::of(target)}));
  w.storeBranch(p0 + 12, bl(p0 + 12, target));
  // Passing 0 asks for a new id, which is returned; passing an existing id, as for bound below,
  // adds another reference to it.
  uint32_t bound = w.referenceId(p0 + 20, 0);
  uint32_t unbound = w.referenceId(p1 + 24, 0);
  w.referenceId(p1 + 28, bound);
  uint32_t unboundBranch = w.branchToId(p1 + 32, 0xEB000000, unbound);
  uint32_t outsideId = w.referenceId(p0 + 48, 0);  // an object the loader places itself
  EXPECT_EQ(unboundBranch, unbound);
  ASSERT_TRUE(w.storeLiteral(p0 + 36, {LiteralKind::DataRef, Operand::of(vspace::kStaticData + 8)}));
  ASSERT_TRUE(w.storeLiteral(p0 + 40, {LiteralKind::DataRef, Operand::variable(KernelVariable::StaticArea, 12)}));
  // A code address outside the image that the loaded pages reach: another arena block.
  uint32_t outside = reinterpret_cast<uint32_t>(CodeArena::allocate(4)) + 0x40;
  EXPECT_EQ(w.storeFarBranch(p0 + 44, 0xEB000000, Operand::of(outside)), FarBranch::Placed);
  for (uint32_t k = 2; k < 10; k++) w.allocateExact(nullptr, k == 9 ? 100 : kPage);  // pages 0-3 go out
  // Page 5 (second group): the same target and the bound id again, and a branch back to page 1.
  uint32_t p5 = kBase + 5 * kPage;
  ASSERT_TRUE(w.storeLiteral(p5 + 4, {LiteralKind::CodeAddress, Operand::of(target)}));
  w.storeBranch(p5 + 8, bl(p5 + 8, target));
  w.referenceId(p5 + 12, bound);
  // The address is given only after the first group, with two references to this id, has gone out.
  // Those words can therefore be filled in only through the id table at load.
  w.defineId(bound, kBase + 6 * kPage + 64);
  w.close();
  ASSERT_EQ(w.failure(), nullptr);
  ASSERT_EQ(w.groupSizes(), (std::vector<uint32_t>{4, 6}));

  uint32_t data[4] = {}, states[1] = {};
  CodePageCache cache;
  PageGroupReader reader(cache, w.pagesWritten());
  // outsideId is the last id asked for, so it serves as the table's count. The writer has no
  // address for it, and the loader supplies 0x7000 separately before load.
  reader.bindIds(idTable(w, outsideId));
  reader.defineId(outsideId, 0x7000);
  // Area 1 stands behind the static data address, so kStaticData + 8 becomes data + 8; area 2
  // stands behind the StaticArea variable, so offset 12 becomes 0x900C.
  reader.setArea(1, reinterpret_cast<uint32_t>(data), sizeof data);
  reader.setArea(2, 0x9000, 0);
  reader.setArea(3, reinterpret_cast<uint32_t>(states), 1);
  ASSERT_TRUE(reader.load(w.body().data(), w.body().size())) << reader.error();
  auto word = [&](uint32_t at) { return *reinterpret_cast<uint32_t*>(reader.realAddress({at})); };
  uint32_t realTarget = reader.realAddress({target});
  // Without this check, an unresolved target of 0 would equal words left at 0 and the comparisons
  // below would pass for nothing.
  ASSERT_NE(realTarget, 0u);
  EXPECT_EQ(word(p0 + 8), realTarget);
  EXPECT_EQ(word(p1 + 16), realTarget);
  EXPECT_EQ(word(p5 + 4), realTarget) << "second group";
  for (uint32_t at : {p0 + 12, p5 + 8}) {
    EXPECT_EQ(word(at) & 0xff000000u, 0xEB000000u);
    // The offset is relative to the branch itself, so it has to be decoded at the address where
    // the page really lies, not at the writer's address.
    EXPECT_EQ(arm::branchTarget(reader.realAddress({at}), word(at)), realTarget) << "re-encoded at the buffer";
  }
  uint32_t realBound = reader.realAddress({kBase + 6 * kPage + 64});
  EXPECT_EQ(reader.addressOfId(bound), realBound);
  for (uint32_t at : {p0 + 20, p1 + 28, p5 + 12}) EXPECT_EQ(word(at), realBound);
  EXPECT_EQ(word(p1 + 24), 0u) << "an unbound id gives 0";
  // The whole instruction word becomes 0, not a BL with an empty offset.
  EXPECT_EQ(word(p1 + 32), 0u);
  EXPECT_EQ(word(p0 + 48), 0x7000u) << "bound by the loader before the pages";
  EXPECT_EQ(word(p0 + 36), reinterpret_cast<uint32_t>(data) + 8);
  EXPECT_EQ(word(p0 + 40), 0x9000u + 12);
  EXPECT_EQ(arm::branchTarget(reader.realAddress({p0 + 44}), word(p0 + 44)), outside);
  EXPECT_EQ(CodePageCache::inUse(), 10);
  cache.release();
  EXPECT_EQ(CodePageCache::inUse(), 0);
}

// A far target the loaded code cannot reach refuses the load; nothing of the
// image is left in use.
TEST(PageGroups, AFarBranchBeyondReachRefusesTheLoad) {
  PageGroupWriter w;
  uint32_t p0 = w.allocateExact(nullptr, 64);
  uint32_t arena = reinterpret_cast<uint32_t>(CodeArena::allocate(4));
  // Flipping the top address bit puts the target 2 GB away, while an ARM BL reaches about 32 MB
  // either way. The writer still accepts the branch, because the distance is known only once the
  // page has its real address.
  EXPECT_EQ(w.storeFarBranch(p0, 0xEB000000, Operand::of(arena ^ 0x80000000u)), FarBranch::Placed);
  w.close();
  CodePageCache cache;
  PageGroupReader reader(cache, w.pagesWritten());
  EXPECT_FALSE(reader.load(w.body().data(), w.body().size()));
  EXPECT_EQ(reader.error(), "Offset of branch instruction too large");
  cache.release();
  EXPECT_EQ(CodePageCache::inUse(), 0);
}

// Damaged bodies: every truncation is refused, and no flipped byte makes the
// loader read or write outside the body and its pages.
TEST(PageGroups, DamagedBodiesAreRefusedOrLoadWithoutHarm) {
  PageGroupWriter w;
  for (uint32_t k = 0; k < 10; k++) {
    uint32_t page = w.allocateExact(nullptr, k == 9 ? 100 : kPage);
    // Each round fills three words, a literal, a branch and an id reference, and needs 12 bytes.
    // The last page has room for six rounds, the last at offset 80; the full pages use their first
    // 512 bytes.
    for (uint32_t at = page; at + 12 <= page + (k == 9 ? 100 : 512); at += 16) {
      ASSERT_TRUE(w.storeLiteral(at, {LiteralKind::CodeAddress, Operand::of(kBase + 8 * ((at >> 4) % 1000))}));
      w.storeBranch(at + 4, bl(at + 4, kBase + 4 * ((at >> 5) % 2000)));
      // Ids cycle through 1, 2 and 3, matching the table given to bindIds below, where 2 is left
      // unbound so that the zero case is loaded too.
      w.referenceId(at + 8, 1 + (at >> 4) % 3);
    }
  }
  w.close();
  const std::vector<uint8_t> body = w.body();
  auto load = [&](const std::vector<uint8_t>& bytes, size_t length) {
    // The cache lives only for this call and is never released by hand, so the final count of 0
    // also checks that its destructor gives the pages back, after refused loads as well.
    CodePageCache cache;
    PageGroupReader reader(cache, w.pagesWritten());
    reader.bindIds({0, kBase + 4, 0, kBase + 9 * kPage});
    bool loaded = reader.load(bytes.data(), length);
    EXPECT_TRUE(loaded || !reader.error().empty());
    // Only the undamaged body has to load. A changed byte may go unnoticed, but a refusal must
    // carry an error text.
    if (length == body.size() && bytes == body) {
      EXPECT_TRUE(loaded) << reader.error();
    }
    return loaded;
  };
  ASSERT_TRUE(load(body, body.size()));
  // The step grows with the position, so every cut up to 7 is tried, starting with an empty body,
  // then 9, 11 and on at wider intervals.
  for (size_t cut = 0; cut < body.size(); cut += 1 + cut / 7) EXPECT_FALSE(load(body, cut)) << "cut at " << cut;
  uint32_t seed = 12345, refused = 0;
  for (int round = 0; round < 1000; round++) {
    std::vector<uint8_t> damaged = body;
    // A fixed seed and wrapping unsigned arithmetic give the same damages on every run, so a
    // failing round can be repeated.
    seed = seed * 1103515245 + 12345;
    // The mask lies between 1 and 255, never 0, so the chosen byte really changes.
    damaged[(seed >> 8) % damaged.size()] ^= static_cast<uint8_t>(1 + (seed >> 24) % 255);
    refused += !load(damaged, damaged.size());
  }
  std::printf("random damages refused: %u of 1000\n", refused);
  EXPECT_EQ(CodePageCache::inUse(), 0);
}

}  // namespace
}  // namespace vylo
