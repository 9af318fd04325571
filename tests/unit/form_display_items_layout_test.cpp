// The StringItem layout against a plain reading of its rule: DrawText
// measures the whole text again after every forced break.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "native/form/items/string_item_layout.h"
#include "platform/wsys/gdi_text.h"
#include "tests/unit/wsys_dib_helpers.h"

namespace vylo::form {
namespace {

using namespace vylo::wsys;

// Holds layOutStringItemText against plainLayout, a slow reference that inserts one forced break
// at a time and lets DrawText measure the whole text again. Both take their character widths from
// the same memory DC and font, so a difference can come only from the breaking or the measuring.
// Random texts compare the broken text and its size; fixed cases pin the empty text, the NUL
// character and the limit on forced breaks.
class StringItemLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uint16_t* pixels = nullptr;
    bitmap_ = wsys::testing::makeDib16(8, 8, &pixels);
    dc_ = wsys::testing::memoryDC(bitmap_);
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    const std::u16string face = u"Tahoma";
    // The copy writes no terminator; the zeros from lf{} end the name.
    face.copy(lf.lfFaceName, face.size());
    font_ = CreateFontIndirect(&lf);
    SelectObject(dc_, font_);
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    lineHeight_ = tm.tmHeight;
  }
  // The DC goes first, because the font and the bitmap are still selected into it.
  void TearDown() override {
    DeleteDC(dc_);
    DeleteObject(font_);
    DeleteObject(bitmap_);
  }

  int32_t advance(char16_t c) const {
    SIZE size{};
    GetTextExtentPoint32(dc_, &c, 1, &size);
    return size.cx;
  }
  // Only measures and draws nothing. A word that can't be wrapped makes right exceed maxWidth,
  // which is the sign that a forced break is needed.
  RECT drawTextExtent(const std::u16string& text, int32_t maxWidth) const {
    RECT r{0, 0, maxWidth, 0};
    DrawText(dc_, text.data(), static_cast<int32_t>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK);
    return r;
  }

  // The rule as written: measure, force one break, measure everything again.
  std::u16string plainLayout(std::u16string text, int32_t maxWidth) const {
    for (char16_t& c : text)
      if (c == 0) c = u'?';
    if (text.empty() || drawTextExtent(text, maxWidth).right <= maxWidth) return text;
    // Taken from the length before any insertion, so the added line breaks don't raise it: 12
    // characters allow one break, 100000 allow 6250.
    const size_t limit = std::max<size_t>(1, text.size() / 16);
    size_t breaks = 0;
    size_t start = 0;
    do {
      int32_t sum = 0;
      size_t best = start;
      size_t at = std::u16string::npos;
      for (size_t i = start; i < text.size(); ++i) {
        const char16_t c = text[i];
        // From 0x2E80 on, a line may break before or after the character without a space.
        if (c >= 0x2E80 || (i > 0 && text[i - 1] >= 0x2E80)) best = i;
        sum += advance(c);
        if (sum > maxWidth) {
          // Prefers the last allowed place, then the spot before the overflowing character. If the
          // very first character is too wide, the break goes after it, so every round moves
          // forward.
          at = best > start ? best : i > start ? i : start + 1;
          break;
        }
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') best = i + 1;
      }
      // The rest of the text ran out without overflowing, so there is nothing left to break.
      if (at == std::u16string::npos) break;
      text.insert(at, 1, u'\n');
      start = at + 1;
      ++breaks;
    } while (breaks < limit && drawTextExtent(text, maxWidth).right > maxWidth);
    return text;
  }

  StringItemText layOut(const std::u16string& text, int32_t maxWidth) const {
    return layOutStringItemText(text, maxWidth, [this](char16_t c) { return advance(c); }, lineHeight_);
  }

  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  int32_t lineHeight_ = 0;
};

std::u16string randomText(std::mt19937& rng) {
  static const std::u16string kPieces[] = {u" ", u" ", u"  ", u"\t", u"\n", u"\r\n", u"\r", std::u16string(1, u'\0')};
  // 0x2E7F and 0x2E80 sit on either side of the limit for breaking without a space.
  static const char16_t kLetters[] = {u'a', u'i', u'm', u'W', u'.', 0x2E7F, 0x2E80, 0x4E00, 0x3042, 0xFF21};
  std::u16string text;
  const int tokens = std::uniform_int_distribution<int>(0, 40)(rng);
  for (int t = 0; t < tokens; ++t) {
    if (rng() % 3 == 0) {
      text += kPieces[rng() % std::size(kPieces)];
      continue;
    }
    // About one word in eight has 20 to 90 characters, long enough to need several breaks.
    const int length = rng() % 8 == 0 ? std::uniform_int_distribution<int>(20, 90)(rng) : 1 + rng() % 9;
    const bool ideographs = rng() % 4 == 0;
    for (int i = 0; i < length; ++i)
      text += ideographs ? kLetters[5 + rng() % 5] : kLetters[rng() % 5];
  }
  return text;
}

TEST_F(StringItemLayoutTest, RandomTextsBreakAsTheRuleSaysAndMeasureAsDrawText) {
  // The fixed seed lets a failing round be repeated.
  std::mt19937 rng(20261215);
  int severalBreaks = 0;
  for (int round = 0; round < 400; ++round) {
    const std::u16string text = randomText(rng);
    // Every fiftieth round may go down to width 0, where even one character is too wide.
    const int32_t maxWidth = std::uniform_int_distribution<int32_t>(round % 50 == 0 ? 0 : 12, 130)(rng);
    const StringItemText fast = layOut(text, maxWidth);
    ASSERT_EQ(fast.displayText, plainLayout(text, maxWidth)) << "round " << round << " width " << maxWidth;
    // Empty text has a fixed size of its own, tested below, rather than DrawText's.
    if (text.empty()) continue;
    severalBreaks += fast.forcedBreaks > 1;
    const RECT extent = drawTextExtent(fast.displayText, maxWidth);
    ASSERT_EQ(fast.width, extent.right) << "round " << round;
    ASSERT_EQ(fast.height, extent.bottom) << "round " << round;
  }
  EXPECT_GT(severalBreaks, 40) << "the texts must exercise the measure between breaks";
}

TEST_F(StringItemLayoutTest, EmptyTextIsTwoByTwoAndNulShowsAsQuestionMark) {
  const StringItemText empty = layOut(u"", 100);
  EXPECT_EQ(empty.width, 2);
  EXPECT_EQ(empty.height, 2);
  const StringItemText nul = layOut(std::u16string(u"a\0b", 3), 100);
  EXPECT_EQ(nul.displayText, u"a?b");
  EXPECT_EQ(nul.height, lineHeight_);
}

TEST_F(StringItemLayoutTest, ShortWordTooWideGetsOneBreakAtTheOverflowingCharacter) {
  const std::u16string word = u"WWWWWWWWWWWW";  // 12 characters: at most one forced break
  const int32_t w = advance(u'W');
  const StringItemText out = layOut(word, 5 * w);
  EXPECT_EQ(out.forcedBreaks, 1);
  EXPECT_EQ(out.displayText, u"WWWWW\nWWWWWWW");
  // Five characters stay on the first line; the other seven may not be broken again and set the
  // width, beyond the 5 * w allowed.
  EXPECT_EQ(out.width, 7 * w);
}

TEST_F(StringItemLayoutTest, HundredThousandCharacterWordStopsAtTheBreakLimit) {
  const std::u16string word(100000, u'm');
  const int32_t m = advance(u'm');
  // Ten characters fit and the eleventh overflows, so each break takes ten.
  const StringItemText out = layOut(word, 10 * m + m / 2);
  ASSERT_EQ(out.forcedBreaks, 100000 / 16);
  EXPECT_EQ(out.displayText.size(), 100000u + 100000 / 16);
  EXPECT_EQ(out.displayText.substr(0, 22), u"mmmmmmmmmm\nmmmmmmmmmm\n");
  // 6250 breaks use up 62500 characters, which leaves one line of 37500.
  EXPECT_EQ(out.width, (100000 - 10 * (100000 / 16)) * m);  // the unbroken rest
  EXPECT_EQ(out.height, (100000 / 16 + 1) * lineHeight_);
}

}  // namespace
}  // namespace vylo::form
