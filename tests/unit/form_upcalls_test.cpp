/*
 * Checks the channel that carries form events to the VM as records in a ring of 32-bit words.
 * Opening and closing are counted, and the ring exists only while the count is above zero; a post
 * also needs a target, whose number becomes the record's third word. The tests post through the C
 * functions, take records back with takeRecord and compare the words. Later ones fill the ring,
 * pass the longest text through it, and close it while another thread posts.
 */
#include "native/form/form_upcalls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The next record's words after the item count: [a, channel, code, items...].
std::vector<int32_t> takeRecord(NativeEventRing* ring) {
  vylo::RingReader reader(ring);
  std::vector<int32_t> words;
  if (!reader.hasRecord()) return words;
  // The item count is used to walk the record but is left out of the result, so expected lists
  // begin at the word after it.
  int32_t items = reader.next();
  for (int i = 0; i < 3; i++) words.push_back(reader.next());
  for (int32_t item = 0; item < items; item++) {
    int32_t tag = reader.next();
    words.push_back(tag);
    // The tag tells how many words follow. -2 is one integer; another negative tag means -1 - tag
    // words, so -5 means 4. A positive tag is a text's length plus one, with two characters to a
    // word: 3 characters give tag 4 and 4 / 2 = 2 words.
    int32_t n = tag == -2 ? 1 : tag < 0 ? -1 - tag : tag / 2;
    for (int32_t i = 0; i < n; i++) words.push_back(reader.next());
  }
  // Without the commit the same record would be read again, and the loops that drain the ring
  // would not end.
  reader.commit();
  return words;
}

// Holds the channel open for one test and undoes it even when an ASSERT returns early. A target or
// user count left behind would fail the tests that expect -1 and 0 at their start.
struct OpenChannel {
  OpenChannel() { OPL_form_openUpcallChannel(); }
  ~OpenChannel() {
    OPL_form_clearUpcallTarget(nullptr);
    OPL_form_closeUpcallChannel();
  }
};

TEST(FormUpcalls, TheRingLivesFromTheFirstOpenToTheLastClose) {
  ASSERT_EQ(OPL_form_upcallChannelUsers(), 0);
  EXPECT_EQ(vylo::form::upcallRing(), nullptr);
  OPL_form_openUpcallChannel();
  NativeEventRing* ring = vylo::form::upcallRing();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->capacity, vylo::form::kUpcallRingCapacity);
  EXPECT_EQ(ring->priority, 0);
  OPL_form_openUpcallChannel();
  EXPECT_EQ(vylo::form::upcallRing(), ring);
  OPL_form_closeUpcallChannel();
  EXPECT_EQ(vylo::form::upcallRing(), ring);
  EXPECT_EQ(OPL_form_upcallChannelUsers(), 1);
  OPL_form_closeUpcallChannel();
  EXPECT_EQ(vylo::form::upcallRing(), nullptr);
  OPL_form_closeUpcallChannel();  // unmatched: stays at 0
  EXPECT_EQ(OPL_form_upcallChannelUsers(), 0);
}

TEST(FormUpcalls, NothingIsPostedWhileTheTargetIsOff) {
  OpenChannel open;
  EXPECT_EQ(vylo::form::activeUpcallTarget(), -1);
  OPL_form_postScreenCommand(3, 113);
  EXPECT_TRUE(takeRecord(vylo::form::upcallRing()).empty());
  OPL_form_setUpcallTarget(nullptr, 0);
  OPL_form_postScreenCommand(3, 113);
  // Target 0 is the third word; then come three integers, each behind its -2 tag: sub-code 1,
  // screen 3 and command 113.
  std::vector<int32_t> tap = {-1, 501, 0, -2, 1, -2, 3, -2, 113};
  EXPECT_EQ(takeRecord(vylo::form::upcallRing()), tap);
  OPL_form_clearUpcallTarget(nullptr);
  OPL_form_postScreenCommand(3, 113);
  EXPECT_TRUE(takeRecord(vylo::form::upcallRing()).empty());
}

TEST(FormUpcalls, EachPostingFunctionWritesItsRecord) {
  OpenChannel open;
  OPL_form_setUpcallTarget(nullptr, 2);
  const char16_t text[] = u"h\u00e9y";
  struct Case {
    std::function<void()> post;
    std::vector<int32_t> items;  // values of the "i" items, or the raw words of a string
  };
  auto ints = [](std::initializer_list<int32_t> v) {
    std::vector<int32_t> w;
    for (int32_t x : v) w.insert(w.end(), {-2, x});
    return w;
  };
  auto withText = [&](int32_t code, int32_t id) {
    std::vector<int32_t> w = ints({code, id});
    w.insert(w.end(), {4, 0x00e90068, 0x79});
    return w;
  };
  const Case cases[] = {
      {[] { OPL_form_postScreenCommand(1, 113); }, ints({1, 1, 113})},
      {[] { OPL_form_postItemCommand(7, 114); }, ints({2, 7, 114})},
      {[] { OPL_form_postItemFocus(1, 7); }, ints({4, 1, 7})},
      {[&] { OPL_form_postTextBoxText(1, text, 3); }, withText(8, 1)},
      {[] { OPL_form_postListSelection(1, 4, 1); }, ints({11, 1, 4, 1})},
      {[] { OPL_form_postListFocus(1, 4); }, ints({12, 1, 4})},
      {[&] { OPL_form_postTextFieldText(7, text, 3); }, withText(13, 7)},
      {[] { OPL_form_postDate(7, 220, 1791994880); }, ints({14, 7, 220, 1791994880})},
      {[] { OPL_form_postGaugeValue(7, 9); }, ints({15, 7, 9})},
      {[] { OPL_form_postChoiceSelection(7, 2, 0); }, ints({17, 7, 2, 0})},
      {[] { OPL_form_postCanvasPaint(1); }, ints({18, 1})},
      {[] { OPL_form_postCanvasKey(1, -5, 2); }, ints({20, 1, -5, 2})},
      {[] { OPL_form_postCanvasPointer(1, 10, 20, 1); }, ints({21, 1, 10, 20, 1})},
      {[] { OPL_form_postSizeChanged(1, 240, 294); }, ints({24, 1, 240, 294})},
      {[] { OPL_form_postCustomItemPaint(7, 50, 60); }, ints({25, 7, 50, 60})},
      {[] { OPL_form_postCustomItemKey(7, 49, 0); }, ints({27, 7, 49, 0})},
      {[] { OPL_form_postCustomItemPointer(7, 1, 2, 2); }, ints({28, 7, 1, 2, 2})},
      {[] { OPL_form_postCustomItemShow(7); }, ints({30, 7})},
      {[] { OPL_form_postCustomItemSize(7, 50, 60); }, ints({31, 7, 50, 60})},
      {[] { OPL_form_postCustomItemTraverse(7, 6, 240, 200, 0, 1, 2, 3); }, ints({32, 7, 6, 240, 200, 0, 1, 2, 3})},
      {[] { OPL_form_postCustomItemTraverseOut(7); }, ints({33, 7})},
  };
  for (const Case& c : cases) {
    c.post();
    std::vector<int32_t> expected = {-1, 501, 2};
    expected.insert(expected.end(), c.items.begin(), c.items.end());
    // The first item is the tag -2, so the sub-code is items[1]. Taking the record at once keeps
    // the ring empty for the next case.
    EXPECT_EQ(takeRecord(vylo::form::upcallRing()), expected) << "sub-code " << c.items[1];
  }
}

TEST(FormUpcalls, AFullRingDropsTheEvent) {
  OpenChannel open;
  OPL_form_setUpcallTarget(nullptr, 0);
  int posted = 0;
  NativeEventRing* ring = vylo::form::upcallRing();
  // A paint record is the count word, three header words and two tagged integers: 1 + 3 + 4 = 8.
  // One word of the capacity stays unused, hence the - 1. Posting two more than fit must drop
  // exactly those two, with one message for each.
  const int fit = (vylo::form::kUpcallRingCapacity - 1) / 8;  // 8 words each
  testing::internal::CaptureStderr();
  for (int i = 0; i < fit + 2; i++) OPL_form_postCanvasPaint(i);
  const std::string said = testing::internal::GetCapturedStderr();
  while (!takeRecord(ring).empty()) posted++;
  EXPECT_EQ(posted, fit);
  EXPECT_EQ(said,
            "form upcall 18 dropped: the event ring is full\n"
            "form upcall 18 dropped: the event ring is full\n");
}

TEST(FormUpcalls, TheLongestTextBoxCommitArrivesWholeBesideOtherUpcalls) {
  OpenChannel open;
  OPL_form_setUpcallTarget(nullptr, 0);
  NativeEventRing* ring = vylo::form::upcallRing();
  for (int i = 0; i < 1000; i++) OPL_form_postCanvasPaint(i);  // a busy queue before it
  std::u16string text(vylo::form::kLongestTextBoxText, u'x');
  text[0] = u'a';
  text.back() = u'z';
  testing::internal::CaptureStderr();
  OPL_form_postTextBoxText(5, text.c_str(), static_cast<int32_t>(text.size()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Records come out in posting order, so the 1000 paints must be taken before the text.
  for (int i = 0; i < 1000; i++) ASSERT_FALSE(takeRecord(ring).empty());
  const std::vector<int32_t> record = takeRecord(ring);
  // a, channel, code, sub-code, id, then the text's count word and characters
  ASSERT_EQ(record.size(), 3u + 4u + 1u + (text.size() + 1) / 2);
  // Words 0 to 2 are the header and 3 and 5 are tags, which puts the sub-code at 4, the id at 6,
  // the text's tag at 7 and its first characters at 8.
  EXPECT_EQ(record[4], 8);
  EXPECT_EQ(record[6], 5);
  EXPECT_EQ(record[7], static_cast<int32_t>(text.size()) + 1);
  EXPECT_EQ(record[8] & 0xFFFF, u'a');
  // The last character is in the low half only when the length is odd; with an even length it
  // would be in the high half and this check would need a shift.
  EXPECT_EQ(record.back() & 0xFFFF, u'z');
}

}  // namespace

// A window thread posting while the VM thread closes and reopens the channel
// must never write into a freed ring.
TEST(FormUpcalls, PostsFromAnotherThreadNeverMeetAFreedRing) {
  // Set before the first open, so the poster also posts while no ring exists, and those posts must
  // do nothing.
  OPL_form_setUpcallTarget(nullptr, 4);
  std::atomic<bool> stop{false};
  std::thread poster([&] {
    // Yields between posts: a poster that only spins holds the channel's
    // lock for most of its time slice and starves the closing thread.
    while (!stop.load()) {
      OPL_form_postScreenCommand(1, 2);
      std::this_thread::yield();
    }
  });
  for (int round = 0; round < 300; round++) {
    OPL_form_openUpcallChannel();
    // Only this thread opens and closes, so the ring pointer stays valid throughout the drain,
    // even with the poster adding records.
    while (takeRecord(vylo::form::upcallRing()).size() != 0) {
    }
    OPL_form_closeUpcallChannel();
  }
  stop = true;
  // The poster uses stop by reference and a std::thread destroyed unjoined ends the process, so
  // the join must come before the test returns.
  poster.join();
  OPL_form_clearUpcallTarget(nullptr);
  EXPECT_EQ(OPL_form_upcallChannelUsers(), 0);
}
