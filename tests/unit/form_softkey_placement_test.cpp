/*
 * Checks the rules of the one shared softkey table: which layouts it takes, where the left key's
 * entry lies, and which entry writes succeed. A layout comes first, because it decides which
 * indexes an entry may use; entries are then written and read back from the table or found by
 * label and priority. The fixture resets the table around the tests, as what one leaves would
 * otherwise reach the next.
 */
#include "native/form/softkey_placement.h"

#include <gtest/gtest.h>

#include "native/form/native_form.h"

namespace vylo::form {
namespace {

struct Layout {
  int32_t size, count1, count2;
};

class FormSoftkeyPlacement : public ::testing::Test {
 protected:
  void SetUp() override { resetSoftkeyTableForTests(); }
  void TearDown() override { resetSoftkeyTableForTests(); }
  static Layout layout() {
    const SoftkeyTable& t = softkeyTable();
    return Layout{t.size, t.count1, t.count2};
  }
};

TEST_F(FormSoftkeyPlacement, LayoutsTheTableCannotHoldAreRefusedAndTheOldOneKept) {
  ASSERT_EQ(NativeForm_setSoftkeyLayout(8, 2, 3), 8);
  // A layout needs a size from 0 to 20 and two non-negative counts whose sum fits in it: 6 + 3 = 9
  // does not fit 8. The pair of 0x7fffffff would wrap to -2 in a 32-bit sum and seem to fit, and
  // INT32_MIN + 9 is far below 8, so the counts must be checked singly too.
  const Layout refused[] = {{21, 2, 3},  {-1, 0, 0},         {0x7fffffff, 0, 0}, {8, -1, 3},
                            {8, 2, -1},  {8, 6, 3},          {20, 21, 0},        {8, 0x7fffffff, 0x7fffffff},
                            {8, INT32_MIN, 9}, {3, 2, 2}};
  for (const Layout& l : refused) {
    EXPECT_EQ(NativeForm_setSoftkeyLayout(l.size, l.count1, l.count2), 0) << l.size << " " << l.count1 << " " << l.count2;
    const Layout kept = layout();
    EXPECT_EQ(kept.size, 8);
    EXPECT_EQ(kept.count1, 2);
    EXPECT_EQ(kept.count2, 3);
  }
  // Both limits are inclusive: 10 + 10 fills 20. An accepted size of 0 returns the same 0 as a
  // refusal, so only the change of count1 from the previous 2 to 0 shows that the last layout was
  // taken.
  const Layout accepted[] = {{20, 0, 0}, {20, 10, 10}, {5, 2, 3}, {0, 0, 0}};
  for (const Layout& l : accepted) {
    EXPECT_EQ(NativeForm_setSoftkeyLayout(l.size, l.count1, l.count2), l.size);
    EXPECT_EQ(layout().count1, l.count1);
  }
}

TEST_F(FormSoftkeyPlacement, TheLeftKeyEntryExistsOnlyBelowSize) {
  NativeForm_setSoftkeyLayout(5, 2, 3);
  // The left entry follows both groups, at index count1 + count2. Here that is 5, equal to the
  // size, so there is none; with size 6 index 5 exists.
  EXPECT_EQ(softkeyTable().leftEntry(), -1);
  NativeForm_setSoftkeyLayout(6, 2, 3);
  EXPECT_EQ(softkeyTable().leftEntry(), 5);
}

TEST_F(FormSoftkeyPlacement, EntriesOutsideTheLayoutAreRefused) {
  NativeForm_setSoftkeyLayout(3, 1, 1);
  struct Entry {
    int32_t index;
    const char16_t* label;
    int32_t result;
  };
  // With size 3 the valid indexes are 0 to 2. Result 0 covers both a refused index and an
  // unchanged label at index 0, while index 2, the left entry at 1 + 1, answers 1 even when
  // repeated.
  const Entry entries[] = {{-1, u"x", 0}, {3, u"x", 0}, {20, u"x", 0}, {0, u"Open", 1},
                           {0, u"Open", 0},  // the same label again
                           {2, u"Exit", 1}, {2, u"Exit", 1}};
  for (const Entry& e : entries) EXPECT_EQ(NativeForm_setSoftkeyEntry(e.index, e.label, 7, 1, 0), e.result) << e.index;
  EXPECT_EQ(softkeyTable().entries[0].label, u"Open");
  EXPECT_EQ(softkeyTable().entries[2].label, u"Exit");
  EXPECT_EQ(softkeyTable().entries[2].priority, 7);
  EXPECT_EQ(softkeyTable().matchingEntry(u"Exit", 7), 2);
  EXPECT_EQ(softkeyTable().matchingEntry(u"Exit", 8), -1);
}

TEST_F(FormSoftkeyPlacement, ALabelBelow0x10000IsAModuleText) {
  NativeForm_setSoftkeyLayout(2, 0, 0);
  std::u16string copied = u"Install";
  ASSERT_EQ(NativeForm_setSoftkeyEntry(1, copied.c_str(), 1, 0, 1), 1);
  copied[0] = u'X';  // the table keeps its own copy
  EXPECT_EQ(softkeyTable().entries[1].label, u"Install");
  // 4058 is passed in the pointer itself and must never be dereferenced; the table looks the text
  // up by that number.
  ASSERT_EQ(NativeForm_setSoftkeyEntry(0, reinterpret_cast<const char16_t*>(uintptr_t{4058}), 1, 0, 0), 1);
  EXPECT_EQ(softkeyTable().entries[0].label, u"The installation was cancelled.");
}

}  // namespace
}  // namespace vylo::form
