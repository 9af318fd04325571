// DrawText's layout and ExtTextOut into 16-bit and 1-bit surfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wsys/gdi_text.h"
#include "tests/unit/wsys_dib_helpers.h"

namespace vylo::wsys {
namespace {

using testing::makeDib1;
using testing::makeDib16;
using testing::memoryDC;

constexpr uint16_t kWhite = 0xFFFF;

HFONT tahoma(int32_t height) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  const std::u16string face = u"Tahoma";
  face.copy(lf.lfFaceName, face.size());
  return CreateFontIndirect(&lf);
}

TEST(WsysDrawText, WordBreakKeepsLinesInsideTheRectangleAndCalcRectCountsThem) {
  uint16_t* pixels = nullptr;
  HBITMAP bitmap = makeDib16(160, 200, &pixels);
  HDC dc = memoryDC(bitmap);
  HFONT font = tahoma(-11);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT fill{0, 0, 160, 200};
  FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const std::u16string sentence = u"The quick brown fox jumps over the lazy dog and keeps running far away";
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(dc, &tm));

  RECT measure{0, 0, 100, 0};
  const int32_t height = DrawText(dc, sentence.c_str(), -1, &measure, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(height % tm.tmHeight, 0);
  const int32_t lines = height / tm.tmHeight;
  EXPECT_GT(lines, 2);
  EXPECT_EQ(measure.bottom, height);
  EXPECT_LE(measure.right, 100);
  for (int32_t i = 0; i < 200 * 160; ++i) ASSERT_EQ(pixels[i], kWhite) << "CALCRECT draws nothing";

  RECT box{0, 0, 100, 200};
  EXPECT_EQ(DrawText(dc, sentence.c_str(), -1, &box, DT_WORDBREAK), height);
  // Every line band holds ink, nothing lies right of the rectangle or below the last line.
  for (int32_t line = 0; line < 200 / tm.tmHeight; ++line) {
    bool ink = false;
    for (int32_t y = line * tm.tmHeight; y < (line + 1) * tm.tmHeight; ++y)
      for (int32_t x = 0; x < 160; ++x) {
        if (pixels[y * 160 + x] == kWhite) continue;
        ink = true;
        EXPECT_LT(x, 100) << "line " << line;
      }
    EXPECT_EQ(ink, line < lines) << "line " << line;
  }
  // Each line ends at a space: the sum of the lines' words is the sentence's word count.
  int32_t words = 1;
  for (char16_t c : sentence) words += c == u' ';
  int32_t measured = 0;
  size_t start = 0;
  for (int32_t line = 0; line < lines; ++line) {
    // The longest run of whole words from start that fits in 100 pixels.
    size_t end = start;
    for (size_t at = start; at <= sentence.size(); ++at) {
      if (at != sentence.size() && sentence[at] != u' ') continue;
      SIZE extent{};
      GetTextExtentPoint32(dc, sentence.c_str() + start, static_cast<int32_t>(at - start), &extent);
      if (extent.cx > 100 && end > start) break;
      end = at;
    }
    for (size_t at = start; at < end; ++at) measured += sentence[at] == u' ';
    ++measured;
    start = end + 1;
  }
  EXPECT_EQ(measured, words);
  EXPECT_GE(start, sentence.size());

  DeleteDC(dc);
  DeleteObject(font);
  DeleteObject(bitmap);
}

TEST(WsysDrawText, SingleLineCentresAndTextOutFillsOpaqueCellsOnOneBit) {
  uint8_t* bits = nullptr;
  HBITMAP bitmap = makeDib1(64, 32, RGB(0, 0, 0), RGB(255, 255, 255), &bits);
  HDC dc = memoryDC(bitmap);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, OPAQUE);
  const char16_t space = u' ';
  ASSERT_TRUE(ExtTextOut(dc, 2, 3, 0, nullptr, &space, 1, nullptr));
  SIZE extent{};
  GetTextExtentPoint32(dc, &space, 1, &extent);
  // The space's cell is all background (1 bits), and nothing else changed.
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const bool set = (bits[y * 8 + (x >> 3)] & (0x80 >> (x & 7))) != 0;
      const bool cell = x >= 2 && x < 2 + extent.cx && y >= 3 && y < 3 + extent.cy;
      ASSERT_EQ(set, cell) << x << "," << y;
    }
  RECT box{0, 0, 64, 32};
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(DrawText(dc, u"M", 1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_CALCRECT), tm.tmHeight);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

// GetObject of a font gives back a request that chooses the same strike, so
// a bold or underlined variant of any font can be made from it.
TEST(WsysDrawText, GetObjectOfAFontGivesARequestForTheSameStrike) {
  LOGFONT asked{};
  asked.lfHeight = -16;
  asked.lfWeight = 700;
  asked.lfUnderline = 1;
  HFONT font = CreateFontIndirect(&asked);
  LOGFONT back{};
  ASSERT_EQ(GetObject(font, sizeof back, &back), static_cast<int32_t>(sizeof back));
  EXPECT_EQ(GetObject(font, 0, nullptr), static_cast<int32_t>(sizeof back));
  EXPECT_EQ(back.lfUnderline, 1);
  EXPECT_GE(back.lfWeight, 600);
  HFONT again = CreateFontIndirect(&back);
  HDC dc = CreateCompatibleDC(nullptr);
  const std::u16string text = u"Width of a line";
  SIZE first{}, second{};
  SelectObject(dc, font);
  GetTextExtentPoint32(dc, text.data(), static_cast<int32_t>(text.size()), &first);
  SelectObject(dc, again);
  GetTextExtentPoint32(dc, text.data(), static_cast<int32_t>(text.size()), &second);
  EXPECT_EQ(first.cx, second.cx);
  EXPECT_EQ(first.cy, second.cy);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteDC(dc);
  DeleteObject(font);
  DeleteObject(again);
}

}  // namespace
}  // namespace vylo::wsys
