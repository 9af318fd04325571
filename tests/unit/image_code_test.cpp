// A recording CodeSpace written out as an image's pages and loaded into fresh
// buffers: every word it remembered as naming an address comes back as the
// loading machine's address for it, objects through the ids of their
// bindings; words that only look like addresses and fixups overwritten later
// stay as written.
#include "compiler/codestore/image_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/code_arena.h"
#include "compiler/codestore/page_group_reader.h"
#include "compiler/codestore/page_group_writer.h"

namespace vylo {
namespace {

constexpr uint32_t kPage = vspace::kPageSize;
// classify has a binding for kObject and none for kOtherObject.
constexpr uint32_t kObject = 0x1234560, kOtherObject = 0x1234570, kData = 0x777000;

// An unconditional ARM BL at `at`. The processor counts its offset in words from the instruction
// plus 8, so a branch from a + 4 to b + 4, one page on, holds (kPage - 8) / 4.
uint32_t bl(uint32_t at, uint32_t target) {
  return arm::withBranchOffset(0xEB000000, arm::branchOffsetField(at, target));
}

// Objects by a binding of their own, data and far code as they are.
image_code::Named classify(CodeSpace::Fixup::Kind kind, uint32_t value) {
  // The default kind stays for an object other than kObject, and writePages then refuses the
  // pages.
  image_code::Named named;
  if (kind == CodeSpace::Fixup::Object && value == kObject) {
    named.kind = image_code::Named::Bound;
    named.binding = {1, 2, 3};
  } else if (kind != CodeSpace::Fixup::Object) {
    // Also the answer for a code address, yet the test below wants b + 8 moved with its page:
    // addresses inside the space do not follow this answer.
    named.kind = image_code::Named::Absolute;
  }
  return named;
}

TEST(ImageCode, RecordedWordsLoadAsTheLoadingMachinesAddresses) {
  KernelSymbols symbols;
  CodeSpace space(symbols);
  // Turned on before the first store, since the image is made from the fixups remembered during
  // the stores.
  space.setRecording(true);
  uint32_t a = space.allocate(nullptr, 64, 64);
  space.setUsage(nullptr, a + 40);
  // A block of a whole page cannot share the page that a has begun, which makes the words below
  // cross between pages in both directions.
  uint32_t b = space.allocate(nullptr, kPage, kPage);
  ASSERT_EQ(b, a + kPage) << "a second page";
  space.setUsage(nullptr, b + 16);
  uint32_t outside = reinterpret_cast<uint32_t>(CodeArena::allocate(4)) + 0x40;
  ASSERT_TRUE(space.storeLiteral(a, {LiteralKind::CodeAddress, Operand::of(b + 8)}));
  space.storeBranch(a + 4, bl(a + 4, b + 4));
  space.storeBranch(b, bl(b, a));
  ASSERT_TRUE(space.storeLiteral(a + 8, {LiteralKind::Object, Operand::of(kObject)}));
  // The same object from the other page: both words have to share one id and one binding.
  ASSERT_TRUE(space.storeLiteral(b + 12, {LiteralKind::Object, Operand::of(kObject)}));
  ASSERT_TRUE(space.storeLiteral(a + 12, {LiteralKind::DataRef, Operand::of(kData)}));
  // classify cannot name this object, so if its fixup outlived the storeInt below, writePages
  // would fail for the whole space.
  ASSERT_TRUE(space.storeLiteral(a + 16, {LiteralKind::Object, Operand::of(kOtherObject)}));
  space.storeInt(a + 16, 42);  // the word was given up: its fixup goes with it
  ASSERT_EQ(space.storeFarBranch(a + 20, 0xEB000000, Operand::of(outside)), FarBranch::Placed);
  // The value equals the address of b but is stored as an Int, so no fixup is recorded and it must
  // not move.
  ASSERT_TRUE(space.storeLiteral(a + 24, {LiteralKind::Int, Operand::of(b)}));
  ASSERT_EQ(space.failure(), nullptr);

  PageGroupWriter w;
  std::vector<uint8_t> table;
  std::string error;
  ASSERT_TRUE(image_code::writePages(space, w, classify, &table, &error)) << error;
  w.close();
  ASSERT_EQ(w.pagesWritten(), 2u);
  std::vector<image_code::Binding> bindings;
  ASSERT_TRUE(image_code::readBindings(table, w.idCount(), &bindings));
  ASSERT_EQ(bindings.size(), 1u) << "one id per object";
  EXPECT_EQ(bindings[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
  // The table names id 1, so a limit of 0 ids has to refuse it.
  EXPECT_FALSE(image_code::readBindings(table, 0, &bindings)) << "an id beyond the image";

  CodePageCache cache;
  PageGroupReader reader(cache, w.pagesWritten());
  // Ids start at 1, hence one slot more than there are ids. The object's address on the loading
  // side, 0xabc0, is defined before load, which writes it into both words.
  reader.bindIds(std::vector<uint32_t>(w.idCount() + 1, 0));
  reader.defineId(1, 0xabc0);
  ASSERT_TRUE(reader.load(w.body().data(), w.body().size())) << reader.error();
  // Takes an address as the writing space gave it and answers where that word lies in the loaded
  // buffers.
  auto real = [&](uint32_t at) { return reader.realAddress({at}); };
  auto word = [&](uint32_t at) { return *reinterpret_cast<uint32_t*>(real(at)); };
  EXPECT_EQ(word(a), real(b + 8));
  EXPECT_EQ(arm::branchTarget(real(a + 4), word(a + 4)), real(b + 4));
  EXPECT_EQ(arm::branchTarget(real(b), word(b)), real(a));
  EXPECT_EQ(word(a + 8), 0xabc0u);
  EXPECT_EQ(word(b + 12), 0xabc0u);
  EXPECT_EQ(word(a + 12), kData);
  EXPECT_EQ(word(a + 16), 42u);
  // The target stays put while the branch itself has moved, so its offset must have been computed
  // anew from the loaded place.
  EXPECT_EQ(arm::branchTarget(real(a + 20), word(a + 20)), outside);
  EXPECT_EQ(word(a + 24), b) << "a constant, not an address";
}

TEST(ImageCode, WhatAnImageCannotHoldRefusesThePages) {
  struct Row {
    const char* what;
    bool large;
    uint32_t object;
    const char* error;
  } rows[] = {
      {"an object without a binding", false, kOtherObject, "a word naming what an image cannot hold"},
      {"code in a large block", true, kObject, "code in a block larger than a page"},
  };
  for (const Row& row : rows) {
    KernelSymbols symbols;
    CodeSpace space(symbols);
    space.setRecording(true);
    uint32_t size = row.large ? 9000 : 64;
    uint32_t a = space.allocate(nullptr, size, size);
    space.setUsage(nullptr, a + size);
    // Storing succeeds in both rows; the refusal comes from writePages.
    ASSERT_TRUE(space.storeLiteral(a + 4, {LiteralKind::Object, Operand::of(row.object)}));
    PageGroupWriter w;
    std::vector<uint8_t> table;
    std::string error;
    EXPECT_FALSE(image_code::writePages(space, w, classify, &table, &error)) << row.what;
    EXPECT_EQ(error, row.error) << row.what;
  }
}

}  // namespace
}  // namespace vylo
