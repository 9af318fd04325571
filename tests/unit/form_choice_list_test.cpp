// The shared list logic without a window: selections by type, the contents
// changes and what each asks of the list view, and the marquee's steps
// driven tick by tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/form/items/choice_list_base.h"
#include "native/form/items/marquee.h"

namespace vylo::form {
namespace {

// The list view's side, written down as text.
class RecordingList : public ChoiceListBase {
 public:
  // Each hook below appends its name and arguments closed by ";", so one string comparison checks
  // which calls were made, with what rows, how often and in what order.
  std::string calls;
  std::string Flags() const {
    // One character for each element in list order, with every nonzero selected value read as '1'.
    std::string s;
    for (const ChoiceElement& e : elements) s += e.selected != 0 ? '1' : '0';
    return s;
  }

 protected:
  // Both ends are inclusive: a redraw of four rows from the top reads "redraw 0-3;".
  void RedrawRows(int32_t first, int32_t last) override {
    calls += "redraw " + std::to_string(first) + "-" + std::to_string(last) + ";";
  }
  void MarkRow(int32_t row) override { calls += "mark " + std::to_string(row) + ";"; }
  void InvalidateList() override { calls += "invalidate;"; }
  void SetRowCount(int32_t count) override { calls += "count " + std::to_string(count) + ";"; }
};

// Makes one element per character, so an empty string gives an empty list. Several '1's are let
// through on purpose: "0101" hands an exclusive list two flags, a state that SetSelected would not
// leave behind.
std::vector<ChoiceElement> elementsWithFlags(const std::string& flags) {
  std::vector<ChoiceElement> made;
  for (char f : flags) {
    ChoiceElement e;
    e.text = u"e";
    e.selected = f == '1' ? 1 : 0;
    made.push_back(e);
  }
  return made;
}

// With "0101" the later of the two flags wins, so selectedIndex is 3, and no flag at all gives -1.
// A popup asks for one row whatever it holds, three elements or none.
TEST(ChoiceListTest, CreationTakesTheLastFlagAndGivesTheRowCount) {
  struct Case {
    int32_t type;
    const char* flags;
    int32_t selectedIndex;
    const char* calls;
  };
  const Case cases[] = {
      {kChoiceExclusive, "0101", 3, "count 4;"},
      {kChoiceImplicit, "0000", -1, "count 4;"},
      {kChoicePopup, "010", 1, "count 1;"},
      {kChoicePopup, "", -1, "count 1;"},
      {kChoiceMultiple, "110", 1, "count 3;"},
  };
  for (const Case& c : cases) {
    RecordingList list;
    // The type has to be set before SetElements, because the row count sent from there depends on
    // it: three elements ask for three rows in a multiple list but for one in a popup.
    list.choiceType = c.type;
    list.SetElements(elementsWithFlags(c.flags));
    EXPECT_EQ(list.selectedIndex, c.selectedIndex) << c.type << " " << c.flags;
    EXPECT_EQ(list.calls, c.calls) << c.type << " " << c.flags;
  }
}

// The calls column fixes the order too: the row that loses its flag is redrawn before the new one
// is shown. How the new row is shown depends on the type: exclusive redraws it, implicit marks it,
// a popup invalidates the whole list. In a multiple list selectedIndex stays at 1 even when row 1
// is switched off.
TEST(ChoiceListTest, SetSelectedByType) {
  struct Case {
    int32_t type;
    const char* flags;
    int32_t index;
    bool selected;
    const char* flagsAfter;
    int32_t selectedIndexAfter;
    const char* calls;
  };
  const Case cases[] = {
      {kChoiceMultiple, "010", 0, true, "110", 1, "redraw 0-0;"},
      {kChoiceMultiple, "010", 1, false, "000", 1, "redraw 1-1;"},
      {kChoiceExclusive, "010", 2, true, "001", 2, "redraw 1-1;redraw 2-2;"},
      {kChoiceExclusive, "010", 1, true, "010", 1, ""},  // already the selection
      {kChoiceExclusive, "010", 1, false, "010", 1, ""},  // false acts only for MULTIPLE
      {kChoiceExclusive, "000", 0, true, "100", 0, "redraw 0-0;"},
      {kChoiceImplicit, "100", 2, true, "001", 2, "redraw 0-0;mark 2;"},
      {kChoicePopup, "100", 1, true, "010", 1, "redraw 0-0;invalidate;"},
      {kChoiceExclusive, "010", 3, true, "010", 1, ""},  // no such row
      {kChoiceExclusive, "010", -1, true, "010", 1, ""},
  };
  for (const Case& c : cases) {
    RecordingList list;
    list.choiceType = c.type;
    list.SetElements(elementsWithFlags(c.flags));
    // Drops the row count that SetElements has just recorded, so that only the calls of
    // SetSelected are compared.
    list.calls.clear();
    list.SetSelected(c.index, c.selected);
    EXPECT_EQ(list.Flags(), c.flagsAfter) << c.type << " " << c.flags << " " << c.index;
    EXPECT_EQ(list.selectedIndex, c.selectedIndexAfter) << c.type << " " << c.flags << " " << c.index;
    EXPECT_EQ(list.calls, c.calls) << c.type << " " << c.flags << " " << c.index;
  }
}

// After an append the old selection still counts: the next one clears it,
// so one radio button stays checked.
TEST(ChoiceListTest, SelectionAfterAppendLeavesOneFlag) {
  RecordingList list;
  list.choiceType = kChoiceExclusive;
  list.SetElements(elementsWithFlags("010"));
  // Index 3 is the end of three elements and count 0 replaces nothing, so this appends and gives
  // "0100". Had the append lost the index 1, the selection of row 3 would leave "0101".
  list.SetContents(u"new", 3, nullptr, 3, 0);
  EXPECT_EQ(list.selectedIndex, 1);
  list.SetSelected(3, true);
  EXPECT_EQ(list.Flags(), "0001");
}

// Text with count 0 inserts, text with count 1 replaces, and null text removes count elements. The
// selection moves with its element: an insert at 0 turns "010" into "0010" and index 1 into 2, and
// rows 0 to 3 are redrawn because all of them shifted. A replacement keeps the number of rows, so
// it sends no new count.
TEST(ChoiceListTest, ContentsChangesAndTheirRedraws) {
  struct Case {
    int32_t type;
    const char* flags;
    const char16_t* text;  // null: removal only
    int32_t index, count;
    const char* flagsAfter;
    int32_t selectedIndexAfter;
    const char* calls;
  };
  const Case cases[] = {
      {kChoiceExclusive, "010", u"x", 3, 0, "0100", 1, "count 4;redraw 3-3;"},
      {kChoiceExclusive, "010", u"x", 0, 0, "0010", 2, "count 4;redraw 0-3;"},
      {kChoiceExclusive, "010", u"x", 1, 1, "000", -1, "redraw 1-1;"},  // the replaced element's flag goes
      {kChoiceExclusive, "010", u"x", 2, 1, "010", 1, "redraw 2-2;"},
      {kChoiceExclusive, "010", nullptr, 0, 1, "10", 0, "count 2;redraw 0-1;"},
      {kChoiceMultiple, "111", nullptr, 0, 3, "", -1, "count 0;"},
      {kChoicePopup, "001", nullptr, 0, 1, "01", 1, "count 1;invalidate;"},
      {kChoicePopup, "001", u"x", 0, 1, "001", 2, "invalidate;"},
      {kChoiceExclusive, "010", u"x", 5, 0, "010", 1, ""},  // index past the end
      {kChoiceExclusive, "010", nullptr, 1, 9, "0", -1, "count 1;redraw 0-0;"},  // count cut at the end
  };
  for (const Case& c : cases) {
    RecordingList list;
    list.choiceType = c.type;
    list.SetElements(elementsWithFlags(c.flags));
    list.calls.clear();
    // The copy only supplies the length, which is 0 for null. The null itself must still reach
    // SetContents, since an empty string would be a text and not a removal.
    const std::u16string text = c.text == nullptr ? u"" : c.text;
    list.SetContents(c.text == nullptr ? nullptr : text.c_str(), static_cast<int32_t>(text.size()), nullptr, c.index,
                     c.count);
    EXPECT_EQ(list.Flags(), c.flagsAfter) << c.type << " " << c.flags << " " << c.index;
    EXPECT_EQ(list.selectedIndex, c.selectedIndexAfter) << c.type << " " << c.flags << " " << c.index;
    EXPECT_EQ(list.calls, c.calls) << c.type << " " << c.flags << " " << c.index;
  }
}

// Row 0 is selected, so activating it in a multiple list would switch it off. The same row in an
// exclusive list still gives true, as a radio button is not cleared by choosing it again.
TEST(ChoiceListTest, ActivationTogglesOnlyMultiple) {
  RecordingList list;
  list.choiceType = kChoiceMultiple;
  list.SetElements(elementsWithFlags("10"));
  EXPECT_FALSE(list.FlagAfterActivation(0));
  EXPECT_TRUE(list.FlagAfterActivation(1));
  list.choiceType = kChoiceExclusive;
  EXPECT_TRUE(list.FlagAfterActivation(0));
}

// ---------------------------------------------------------------- marquee

TEST(MarqueeTest, OnlyAWiderTextScrolls) {
  // A text exactly as wide as its area fits, so the limit itself does not scroll.
  EXPECT_FALSE(marqueeWanted(100, 100));
  EXPECT_FALSE(marqueeWanted(40, 100));
  EXPECT_TRUE(marqueeWanted(101, 100));
}

// A text 10 pixels wider than its area: 15 quiet ticks, slides to -12 (the
// first offset past the end), waits 15 ticks, slides back to 0, waits again.
TEST(MarqueeTest, BouncesWithPausesAtBothEnds) {
  MarqueeState m;
  // The area runs from x 10 to 110 and is 100 wide, so the text of 110 sticks out by 10.
  startMarquee(m, u"wide text", 110, wsys::RECT{10, 0, 110, 20});
  std::vector<int32_t> drawn;  // the offset of each tick that draws, -1000 for a quiet tick
  // The 58 ticks cover one full round trip and one tick more. -1000 cannot be taken for an offset,
  // as those stay between -12 and 0.
  for (int tick = 0; tick < 15 + 6 + 15 + 6 + 15 + 1; ++tick) drawn.push_back(stepMarquee(m) ? m.offset : -1000);
  std::vector<int32_t> expected(15, -1000);
  for (int32_t o : {-2, -4, -6, -8, -10, -12}) expected.push_back(o);
  expected.insert(expected.end(), 15, -1000);
  for (int32_t o : {-10, -8, -6, -4, -2, 0}) expected.push_back(o);
  expected.insert(expected.end(), 15, -1000);
  // The extra tick shows that the cycle starts again with the first step to the left.
  expected.push_back(-2);
  EXPECT_EQ(drawn, expected);
}

TEST(MarqueeTest, StopEmptiesTheText) {
  MarqueeState m;
  startMarquee(m, u"x", 200, wsys::RECT{0, 0, 100, 20});
  // The marquee counts as running from the start, before any tick and through its first pause.
  EXPECT_TRUE(m.running());
  stopMarquee(m);
  EXPECT_FALSE(m.running());
}

}  // namespace
}  // namespace vylo::form
