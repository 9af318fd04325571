// Every instruction form the emitter writes, compared word by word with what
// the cross assembler made of the same text (fixtures/arm_forms.def).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/unit/emitter_support.h"

// Walks the form table in order with a single emitter and a single cursor into the assembled
// words, so the table and the assembled words must keep the same order. The remaining tests need
// no arena: they check the immediate and branch-offset helpers on chosen values at the edges of
// what an encoding holds.
extern "C" const uint32_t arm_forms_start[], arm_forms_end[];

namespace vylo {
namespace {

using namespace arm;

struct Form {
  const char* text;
  std::function<void(ArmEmitter&)> emit;
};

const std::vector<Form>& forms() {
  static const std::vector<Form> table = {
#define FORM(calls, ...) {#__VA_ARGS__, [](ArmEmitter& e) { (void)calls; }},
#include "tests/unit/fixtures/arm_forms.def"
#undef FORM
  };
  return table;
}

TEST(ArmEncoding, EveryFormMatchesTheAssembler) {
  test::EmitterOnArena arena;
  ArmEmitter& e = arena.emitter;
  const uint32_t* expected = arm_forms_start;
  for (const Form& form : forms()) {
    uint32_t start = e.pc();
    form.emit(e);
    ASSERT_EQ(e.error(), ArmEmitter::Error::None) << form.text;
    // A form may emit several words, and the cursor carries over to the next form, so one word too
    // many or too few shifts every later comparison.
    for (uint32_t at = start; at < e.pc(); at += 4, expected++) {
      ASSERT_LT(expected, arm_forms_end) << form.text;
      EXPECT_EQ(arena.store.readInt(at), *expected)
          << std::hex << form.text << " (word " << (at - start) / 4 << ")";
    }
  }
  EXPECT_EQ(expected, arm_forms_end) << "the assembler made more words than the emitter";
}

TEST(ArmEncoding, ImmediatesRoundTripAndSplit) {
  for (uint32_t value : {0u, 0xffu, 0x3fcu, 0xff000000u, 0xf000000fu, 0x80000000u}) {
    int32_t field = encodeImmediate(value);
    ASSERT_GE(field, 0) << std::hex << value;
    EXPECT_EQ(decodeImmediate(static_cast<uint32_t>(field)), value);
  }
  // 0x1fe00 is only eight bits wide but starts at bit 9, and an immediate rotates by even amounts
  // only.
  for (uint32_t value : {0x101u, 0x1fe00u, 0x12345678u, 0xffffu << 4}) {
    EXPECT_EQ(encodeImmediate(value), -1) << std::hex << value;
  }
  ImmediatePair pair{};
  ASSERT_TRUE(splitImmediate(0x00ff00ffu, &pair));
  EXPECT_EQ(pair.first | pair.second, 0x00ff00ffu);
  // Here the value is a difference of two immediates, for example 0x01000000 - 0x10.
  ASSERT_TRUE(splitImmediateRoundingUp(0x00fffff0u, &pair));
  EXPECT_EQ(pair.first - pair.second, 0x00fffff0u);
  EXPECT_FALSE(splitImmediate(0x12345678u, &pair));
}

// The whole 24-bit offset field counts, both ways, at the ends of the range.
TEST(ArmEncoding, BranchOffsetsUseAll24Bits) {
  // The field counts words from the branch address plus 8: (0x42000004 - 0x40000000 - 8) / 4 =
  // 0x7fffff, the largest positive value. One word further would set the sign bit.
  struct Case {
    uint32_t from, to;
    bool reaches;
    uint32_t field;
  } cases[] = {
      {0x40000000u, 0x42000004u, true, 0x7fffffu},
      {0x40000000u, 0x42000008u, false, 0},
      {0x42000000u, 0x40000008u, true, 0x800000u},
      {0x42000000u, 0x40000004u, false, 0},
      {0x40000000u, 0x40c00000u, true, 0x2ffffeu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(branchReaches(c.from, c.to), c.reaches) << std::hex << c.from << " -> " << c.to;
    if (!c.reaches) continue;
    uint32_t word = withBranchOffset(ARMI_BL, branchOffsetField(c.from, c.to));
    EXPECT_EQ(word & 0xffffffu, c.field);
    EXPECT_EQ(branchTarget(c.from, word), c.to);
  }
}

}  // namespace
}  // namespace vylo
