// Register assignment and frame offsets of compiled methods.
#include "compiler/translate/frame_layout.h"

#include <gtest/gtest.h>

#include <utility>

namespace vylo {
namespace {

using namespace arm;

struct Place {
  bool inRegister;
  int where;  // register number or sp offset
};

Place localOf(const FrameLayout& f, int j) {
  Reg r = R0;
  int offset = 0;
  bool reg = f.localRegister(j, &r, &offset);
  return {reg, reg ? static_cast<int>(r) : offset};
}

TEST(FrameLayoutTest, SevenArgumentsAndTwoLocalsOfAStaticMethod) {
  FrameLayout f = FrameLayout::compute(0, 9, 7, true, false, false, 1);
  for (int j = 0; j < 4; j++) EXPECT_EQ(localOf(f, j).where, 4 + j) << j;  // moved from r0-r3
  EXPECT_EQ(localOf(f, 7).where, 8);
  EXPECT_EQ(localOf(f, 8).where, 9);
  for (int j = 4; j < 7; j++) {  // the caller's area: fp, fp + 4, fp + 8
    Place p = localOf(f, j);
    EXPECT_FALSE(p.inRegister);
    EXPECT_EQ(p.where, f.frameSize() + (j - 4) * 4);
  }
  EXPECT_EQ(f.savedRegisters, 6);
  EXPECT_EQ(f.frameSize(), 4 * (6 + 3) + 4) << "a pad word keeps sp 8-aligned";

  // Without further locals arguments 5 and 6 get registers too.
  FrameLayout g = FrameLayout::compute(0, 7, 7, true, false, false, 1);
  for (int j = 0; j < 6; j++) EXPECT_EQ(localOf(g, j).where, 4 + j) << j;
  EXPECT_FALSE(localOf(g, 6).inRegister);
  EXPECT_EQ(localOf(g, 6).where, g.frameSize() + 8);
}

TEST(FrameLayoutTest, RankedLocalsTakeTheRegistersHeaviestFirst) {
  // A static method of two arguments and eight locals: six local registers.
  FrameLayout f = FrameLayout::compute(0, 10, 2, true, false, false, 1);
  FrameLayout plain = f;
  ASSERT_EQ(f.localRegisters, 6);
  // Locals 8 and 9 (an inner loop's) weigh most, 2 and 5 least.
  f.rankLocals({0, 0, 1, 8, 8, 1, 8, 8, 64, 64});
  int first = 4 + f.argumentRegisters;
  int expected[] = {8, 9, 3, 4, 6, 7};  // ties by number
  for (int k = 0; k < 6; k++) EXPECT_EQ(localOf(f, expected[k]).where, first + k) << expected[k];
  // The rest in memory, in rank order: where locals 8 and 9 are by number.
  for (auto [ranked, byNumber] : {std::pair{2, 8}, {5, 9}}) {
    EXPECT_FALSE(localOf(f, ranked).inRegister);
    EXPECT_EQ(localOf(f, ranked).where, localOf(plain, byNumber).where) << ranked;
  }
  for (int j = 0; j < 2; j++) EXPECT_EQ(localOf(f, j).where, localOf(plain, j).where) << "arguments stay";
}

TEST(FrameLayoutTest, AnArgumentHeavierThanTheLightestRegisterLocalTakesItsRegister) {
  // Three arguments and four locals of a static method: two argument registers.
  FrameLayout f = FrameLayout::compute(0, 7, 3, true, false, false, 1);
  ASSERT_EQ(f.argumentRegisters, 2);
  FrameLayout tie = f;
  f.rankLocals({1, 64, 64, 64, 64, 64, 1});
  for (int j : {0, 1, 2, 3, 4, 5}) EXPECT_TRUE(localOf(f, j).inRegister) << j;
  EXPECT_FALSE(localOf(f, 6).inRegister);
  EXPECT_EQ(f.frameSize() % 8, 0);
  tie.rankLocals({1, 64, 1, 64, 64, 64, 1});  // no heavier: the locals keep theirs
  EXPECT_FALSE(localOf(tie, 2).inRegister);
  for (int j : {3, 4, 5, 6}) EXPECT_TRUE(localOf(tie, j).inRegister) << j;
}

TEST(FrameLayoutTest, ALightArgumentTakesARegisterToLetAHeavyOneAfterItIn) {
  // Four arguments and six locals of a static method: every register a local's.
  FrameLayout f = FrameLayout::compute(0, 10, 4, true, false, false, 1);
  ASSERT_EQ(f.argumentRegisters, 0);
  f.rankLocals({1, 512, 1, 1, 64, 64, 64, 64, 8, 2});
  for (int j : {0, 1, 4, 5, 6, 7}) EXPECT_TRUE(localOf(f, j).inRegister) << j;
  for (int j : {2, 3, 8, 9}) EXPECT_FALSE(localOf(f, j).inRegister) << j;
  EXPECT_EQ(f.frameSize() % 8, 0);
}

TEST(FrameLayoutTest, ArgumentsNeverNamedGetNoHome) {
  // An instance method that never names `this` or its second argument word:
  // no receiver register held back, the others close up.
  FrameLayout f = FrameLayout::compute(0, 12, 3, false, false, false, 1, frame::kMaxSavedRegisters, 255, 0b011);
  EXPECT_EQ(f.argumentRegisters, 0);
  EXPECT_EQ(f.localRegisters, 6);
  EXPECT_EQ(f.spilledArgumentMask(), 1u << 2);
  EXPECT_EQ(localOf(f, 2).where, f.frameSize() - f.savedArea() - 4);
  // Spilled arguments keep their order with a gap between them.
  FrameLayout g = FrameLayout::compute(0, 12, 4, true, false, false, 1, frame::kMaxSavedRegisters, 255, 0b0100);
  EXPECT_EQ(g.spilledArgumentMask(), 0b1011u);
  EXPECT_EQ(localOf(g, 3).where - localOf(g, 1).where, 4);
  // With room, the used ones take registers in order, beyond the fourth too.
  FrameLayout h = FrameLayout::compute(0, 6, 6, true, false, false, 1, frame::kMaxSavedRegisters, 255, 0b0101);
  EXPECT_EQ(h.argumentRegisters, 4);
  int expected[][2] = {{1, 4}, {3, 5}, {4, 6}, {5, 7}};
  for (auto [j, r] : expected) EXPECT_EQ(localOf(h, j).where, r) << j;
  EXPECT_EQ(h.spilledArgumentMask(), 0u);
}

TEST(FrameLayoutTest, EveryFrameKeepsTheStack8Aligned) {
  // Natives and kernel code called from compiled code rely on it.
  for (int maxStack : {0, 1, 2, 5, 9})
    for (int maxLocals : {0, 1, 2, 3, 6, 7, 8, 12})
      for (int arguments : {0, 1, 2, 4, 5, 7})
        for (bool isStatic : {true, false})
          for (bool sync : {false, true})
            for (bool calls : {false, true}) {
              if (!isStatic && arguments == 0) continue;
              FrameLayout f = FrameLayout::compute(maxStack, maxLocals, arguments, isStatic, sync, calls, 1);
              EXPECT_EQ(f.frameSize() % 8, 0) << maxStack << " " << maxLocals << " " << arguments << " " << isStatic
                                              << " " << sync << " " << calls;
            }
}

TEST(FrameLayoutTest, SynchronizedMethodsKeepTheLockInR4AndRoomForTheResult) {
  FrameLayout f = FrameLayout::compute(0, 1, 1, false, true, false, 2);
  EXPECT_EQ(f.lockRegisters, 1);
  EXPECT_EQ(localOf(f, 0).where, 5);  // the receiver's own copy
  EXPECT_EQ(f.savedRegisters, 3);     // r4 lock, result in r5:r6
  FrameLayout g = FrameLayout::compute(4, 1, 1, false, true, true, 2);
  EXPECT_EQ(g.savedRegisters, 6);
  Reg home = R0;
  int offset;
  ASSERT_TRUE(g.homeRegister(0, &home, &offset));
  EXPECT_EQ(home, R6);
}

TEST(FrameLayoutTest, StackHomesBeyondTheRegistersAndTheLeafFrameLimit) {
  // 6 locals in registers, 25 in memory: 100 bytes below the saved registers.
  FrameLayout small = FrameLayout::compute(0, 31, 0, true, false, false, 1);
  EXPECT_EQ(small.belowSaved, frame::kUncheckedLeafFrame);
  FrameLayout large = FrameLayout::compute(0, 32, 0, true, false, false, 1);
  EXPECT_EQ(large.belowSaved, frame::kUncheckedLeafFrame + 8);  // 104 and a pad word

  // 8 stack slots, none in registers after 6 locals: homes from the top of
  // the stack area down; locals in memory above it.
  FrameLayout f = FrameLayout::compute(8, 7, 0, true, false, true, 1);
  EXPECT_EQ(f.stackRegisters, 0);
  EXPECT_EQ(f.stackArea, 32);
  Reg r;
  int offset = -1;
  EXPECT_FALSE(f.homeRegister(0, &r, &offset));
  EXPECT_EQ(offset, 28);
  EXPECT_FALSE(f.homeRegister(7, &r, &offset));
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(localOf(f, 6).where, 32);

  // One word below the saved registers is pushed with them (r0), not subtracted.
  FrameLayout pad = FrameLayout::compute(0, 7, 0, true, false, false, 1);
  EXPECT_TRUE(pad.pushesPad);
  EXPECT_EQ(pad.belowSaved, 0);
  EXPECT_EQ(localOf(pad, 6).where, 0);
}

}  // namespace
}  // namespace vylo
