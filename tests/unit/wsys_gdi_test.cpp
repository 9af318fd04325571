// GDI objects and drawing read back from DIB pixels: fills, blits between
// depths, raster operations, clipping by the context's clip list and origin,
// and the rules of selection and deletion.
#include <gtest/gtest.h>

#include <vector>

#include "platform/wsys/gdi.h"
#include "tests/unit/wsys_dib_helpers.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::wsys {
namespace {

using testing::makeDib1;
using testing::makeDib16;
using testing::memoryDC;

constexpr uint16_t kRed = rgbTo565(RGB(255, 0, 0));
constexpr uint16_t kBlue = rgbTo565(RGB(0, 0, 255));
constexpr uint16_t kWhite = 0xFFFF;

// The leftmost pixel is the top bit of its byte. With a stride of 4, x = 9 on row 1 reads byte 4 +
// 1 = 5 and shifts it right by 7 - 1 = 6.
bool bitAt(const uint8_t* bits, int32_t stride, int32_t x, int32_t y) {
  return (bits[y * stride + x / 8] >> (7 - x % 8) & 1) != 0;
}

TEST(WsysGdi, FillRectOn16BitDibWritesTopDownRowsInsideTheRectOnly) {
  uint16_t* px;
  HBITMAP bitmap = makeDib16(5, 4, &px);
  ASSERT_NE(bitmap, nullptr);
  HDC dc = memoryDC(bitmap);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Right and bottom are exclusive, so the fill covers columns 1 to 3 and, cut off at the height
  // of 4, rows 2 and 3.
  RECT r{1, 2, 4, 9};  // runs off the bottom
  EXPECT_TRUE(FillRect(dc, &r, red));
  // Rows are padded to 4 bytes: 5 pixels take 12 bytes, 6 words.
  for (int32_t y = 0; y < 4; y++) {
    // The sixth word of each row is padding and is left out of the comparison. Expecting 0 outside
    // the rectangle also requires a new DIB to start zeroed.
    for (int32_t x = 0; x < 5; x++) EXPECT_EQ(px[y * 6 + x], (x >= 1 && x < 4 && y >= 2) ? kRed : 0) << x << "," << y;
  }
  BITMAP info;
  // GetObject returns the number of bytes it wrote, so a full BITMAP must come back as its own
  // size.
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int32_t>(sizeof info));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 4);
  EXPECT_EQ(info.bmWidthBytes, 12);
  EXPECT_EQ(info.bmBitsPixel, 16);
  EXPECT_EQ(info.bmBits, px);
  // The context goes first: it still has the bitmap selected, and a selected object refuses
  // deletion. The brush was only passed to FillRect, so it is free at once.
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(WsysGdi, OneBitDibFillsByNearestPaletteColourAndWidensThroughItsPalette) {
  uint8_t* bits;
  // Blue is palette entry 0 and yellow entry 1, so a set bit reads as yellow when the bitmap is
  // widened later.
  HBITMAP mono = makeDib1(10, 2, RGB(0, 0, 255), RGB(255, 255, 0), &bits);
  ASSERT_NE(mono, nullptr);
  HDC monoDC = memoryDC(mono);
  // This colour is in neither palette entry. It differs from yellow by (55, 55, 225) and from blue
  // by (200, 200, 225), so yellow is nearer and the fill writes ones.
  HBRUSH yellowish = CreateSolidBrush(RGB(200, 200, 30));
  RECT r{3, 1, 9, 2};
  FillRect(monoDC, &r, yellowish);
  // Rows of 10 bits take 4 bytes.
  for (int32_t x = 0; x < 10; x++) {
    EXPECT_FALSE(bitAt(bits, 4, x, 0));
    EXPECT_EQ(bitAt(bits, 4, x, 1), x >= 3 && x < 9) << x;
  }
  uint16_t* px;
  HBITMAP colour = makeDib16(10, 2, &px);
  HDC colourDC = memoryDC(colour);
  EXPECT_TRUE(BitBlt(colourDC, 0, 0, 10, 2, monoDC, 0, 0, SRCCOPY));
  const uint16_t yellow = rgbTo565(RGB(255, 255, 0));
  EXPECT_EQ(px[0], kBlue);
  // Ten 16-bit pixels take 20 bytes, already a multiple of 4, so row 1 starts at word 10 without
  // padding.
  EXPECT_EQ(px[10 + 2], kBlue);
  EXPECT_EQ(px[10 + 3], yellow);
  EXPECT_EQ(px[10 + 8], yellow);
  EXPECT_EQ(px[10 + 9], kBlue);
  DeleteDC(monoDC);
  DeleteDC(colourDC);
  DeleteObject(yellowish);
  DeleteObject(mono);
  DeleteObject(colour);
}

TEST(WsysGdi, SixteenToOneBitTurnsTheSourceBackgroundColourIntoOnes) {
  uint16_t* px;
  HBITMAP colour = makeDib16(8, 1, &px);
  HDC colourDC = memoryDC(colour);
  // Red lands on x = 0, 3 and 6. With the leftmost pixel in the top bit, that is the 0b10010010
  // expected from the blit.
  for (int32_t x = 0; x < 8; x++) px[x] = x % 3 == 0 ? kRed : kBlue;
  // The background colour is set on the source context, and before the blit: it decides which
  // pixels become ones, whatever the destination's palette holds.
  SetBkColor(colourDC, RGB(255, 0, 0));
  uint8_t* bits;
  HBITMAP mono = makeDib1(8, 1, RGB(0, 0, 0), RGB(255, 255, 255), &bits);
  HDC monoDC = memoryDC(mono);
  EXPECT_TRUE(BitBlt(monoDC, 0, 0, 8, 1, colourDC, 0, 0, SRCCOPY));
  EXPECT_EQ(bits[0], 0b10010010);
  // 1 to 1 copies the bits whatever the palettes.
  uint8_t* otherBits;
  // These palettes tell copying from colour matching. Matched by nearest colour, black would go to
  // entry 1 (7, 7, 7) and white to entry 0 (9, 9, 9), which would invert every bit.
  HBITMAP other = makeDib1(8, 1, RGB(9, 9, 9), RGB(7, 7, 7), &otherBits);
  HDC otherDC = memoryDC(other);
  EXPECT_TRUE(BitBlt(otherDC, 0, 0, 8, 1, monoDC, 0, 0, SRCCOPY));
  EXPECT_EQ(otherBits[0], 0b10010010);
  for (HDC dc : {colourDC, monoDC, otherDC}) DeleteDC(dc);
  for (HBITMAP b : {colour, mono, other}) DeleteObject(b);
}

TEST(WsysGdi, RasterOperationsCombineSourceDestinationAndBrush) {
  struct Case {
    DWORD rop;
    uint16_t expected16;
    uint8_t expected1;  // destination bits 0b1100 with source bits 0b1010
  };
  // The four hex digits of the two values pair up as 0/0, F/0, 0/F and F/F, so each combination of
  // a source and a destination bit occurs. SRCINVERT, for example, must give 0x0FF0.
  const uint16_t s = 0x0F0F;
  const uint16_t d = 0x00FF;
  const Case cases[] = {
      {SRCCOPY, s, 0b1010},           {SRCPAINT, s | d, 0b1110},  {SRCAND, s & d, 0b1000},
      {SRCINVERT, s ^ d, 0b0110},     {BLACKNESS, 0, 0b0000},     {WHITENESS, 0xFFFF, 0b1111},
      {PATCOPY, rgbTo565(RGB(255, 255, 0)), 0b1111},  // yellow is nearer white
  };
  uint16_t* src16;
  uint16_t* dst16;
  uint8_t* src1;
  uint8_t* dst1;
  HBITMAP bs16 = makeDib16(1, 1, &src16);
  HBITMAP bd16 = makeDib16(1, 1, &dst16);
  HBITMAP bs1 = makeDib1(4, 1, 0, RGB(255, 255, 255), &src1);
  HBITMAP bd1 = makeDib1(4, 1, 0, RGB(255, 255, 255), &dst1);
  HDC s16 = memoryDC(bs16), d16 = memoryDC(bd16), s1 = memoryDC(bs1), d1 = memoryDC(bd1);
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // The brush stays selected in both destination contexts through the loop, but only PATCOPY takes
  // its result from it.
  SelectObject(d16, yellow);
  SelectObject(d1, yellow);
  for (const Case& c : cases) {
    *src16 = s;
    *dst16 = d;
    // Source and destination are written afresh before each blit, because the previous operation
    // has overwritten the destination pixel.
    EXPECT_TRUE(BitBlt(d16, 0, 0, 1, 1, s16, 0, 0, c.rop));
    EXPECT_EQ(*dst16, c.expected16) << std::hex << c.rop;
    *src1 = 0b1010 << 4;
    *dst1 = 0b1100 << 4;
    EXPECT_TRUE(BitBlt(d1, 0, 0, 4, 1, s1, 0, 0, c.rop));
    // The four pixels occupy the upper half of the byte; the lower half is padding and is shifted
    // away before comparing.
    EXPECT_EQ(*dst1 >> 4, c.expected1) << std::hex << c.rop;
  }
  EXPECT_FALSE(BitBlt(d16, 0, 0, 1, 1, s16, 0, 0, 0x00BB0226)) << "an operation not drawn here";
  // SRCCOPY needs a source and fails without one, while the PATCOPY below succeeds with a null
  // source because it reads only the brush.
  EXPECT_FALSE(BitBlt(d16, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  SelectObject(d16, GetStockObject(NULL_BRUSH));
  *dst16 = d;
  EXPECT_TRUE(BitBlt(d16, 0, 0, 1, 1, nullptr, 0, 0, PATCOPY));
  EXPECT_EQ(*dst16, d) << "the null brush draws nothing";
  for (HDC dc : {s16, d16, s1, d1}) DeleteDC(dc);
  // The yellow brush was still selected in the 1-bit destination context until the loop above
  // deleted it. Deleting the brush earlier would be refused.
  EXPECT_TRUE(DeleteObject(yellow));
}

// A 6 x 6 destination whose context has an origin of (1, 1) and a clip of
// two rectangles; the source is a 3 x 3 DIB numbered 1..9.
TEST(WsysGdi, BlitsAndFillsStayInsideTheClipListAndTheSurfacesAndHonourTheOrigin) {
  uint16_t* src;
  HBITMAP bs = makeDib16(3, 3, &src);
  // Three 16-bit pixels take 6 bytes, padded to 8, so a source row is 4 words long. For i = 4 the
  // value 5 goes to word 1 * 4 + 1 = 5.
  for (int32_t i = 0; i < 9; i++) src[(i / 3) * 4 + i % 3] = static_cast<uint16_t>(i + 1);
  uint16_t* dst;
  HBITMAP bd = makeDib16(6, 6, &dst);
  HDC s = memoryDC(bs);
  HDC d = memoryDC(bd);
  d->origin = Point{1, 1};
  // The clip is in surface coordinates and is not shifted by the origin. Its rectangles form an L:
  // rows 0 and 1 in full, then columns 0 to 2 of rows 2 to 5.
  d->clip = {Rect{0, 0, 6, 2}, Rect{0, 2, 3, 6}};
  // Source (-1,-1)..(5,5) onto caller (0,0): only source (0..2, 0..2) exists,
  // landing on surface (2..4, 2..4), of which the clip keeps x < 3.
  EXPECT_TRUE(BitBlt(d, 0, 0, 6, 6, s, -1, -1, SRCCOPY));
  std::vector<uint16_t> got;
  for (int32_t y = 0; y < 6; y++) {
    for (int32_t x = 0; x < 6; x++) got.push_back(dst[y * 6 + x]);
  }
  std::vector<uint16_t> expected(36, 0);
  // Only the source's left column, numbered 1, 4 and 7, lands inside the clip, at surface column
  // 2.
  expected[2 * 6 + 2] = 1;
  expected[3 * 6 + 2] = 4;
  expected[4 * 6 + 2] = 7;
  EXPECT_EQ(got, expected);

  // A fill from caller (-5,-5) to (10,10): both clip rectangles, nothing else.
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RECT all{-5, -5, 10, 10};
  FillRect(d, &all, white);
  for (int32_t y = 0; y < 6; y++) {
    for (int32_t x = 0; x < 6; x++) EXPECT_EQ(dst[y * 6 + x], (y < 2 || x < 3) ? kWhite : expected[y * 6 + x]);
  }
  // Far-away coordinates are refused or clipped, never wrapped onto the surface.
  RECT far{INT32_MAX - 2, INT32_MAX - 2, INT32_MAX, INT32_MAX};
  // The fill reports success although it touches no pixel. The blit below is refused instead: its
  // right edge, INT32_MAX - 1 + 2, does not fit in 32 bits.
  EXPECT_TRUE(FillRect(d, &far, CreateSolidBrush(0)));
  EXPECT_FALSE(BitBlt(d, INT32_MAX - 1, 0, 2, 2, s, 0, 0, SRCCOPY));
  DeleteDC(s);
  DeleteDC(d);
}

TEST(WsysGdi, OverlappingBlitWithinOneSurfaceScrolls) {
  uint16_t* px;
  HBITMAP b = makeDib16(1, 6, &px);  // rows padded to 2 words
  HDC dc = memoryDC(b);
  // Two clip rectangles: the second reads rows the first has written.
  dc->clip = {Rect{0, 0, 1, 3}, Rect{0, 3, 1, 6}};
  for (DWORD rop : {SRCCOPY, SRCPAINT}) {
    // Each row has its own bit, 1 to 32, so a result shows exactly which rows went into it.
    for (int32_t y = 0; y < 6; y++) px[y * 2] = static_cast<uint16_t>(1 << y);
    // Rows 0 to 4 move down by one, and row 0 keeps its value. Each row must combine with its
    // source as it was before the blit; a plain top-down copy in place would spread the 1 of row 0
    // over all of them.
    EXPECT_TRUE(BitBlt(dc, 0, 1, 1, 5, dc, 0, 0, rop));
    std::vector<uint16_t> got;
    for (int32_t y = 0; y < 6; y++) got.push_back(px[y * 2]);
    // With SRCPAINT row 2 becomes 4 | 2 = 6. Had it read row 1 after that row turned into 3, it
    // would be 7.
    const std::vector<uint16_t> expected =
        rop == SRCCOPY ? std::vector<uint16_t>{1, 1, 2, 4, 8, 16} : std::vector<uint16_t>{1, 3, 6, 12, 24, 48};
    EXPECT_EQ(got, expected) << std::hex << rop;
  }
  DeleteDC(dc);
}

TEST(WsysGdi, SelectionDeletionAndTheFreshMemoryContext) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAP first;
  // Slot 3 of the context holds its selected bitmap. A new memory context starts with a 1 x 1
  // monochrome one, which later serves to push the test's bitmap out again.
  HGDIOBJ initial = dc->selected[3];
  ASSERT_EQ(GetObject(initial, sizeof first, &first), static_cast<int32_t>(sizeof first));
  EXPECT_EQ(first.bmWidth, 1);
  EXPECT_EQ(first.bmHeight, 1);
  EXPECT_EQ(first.bmBitsPixel, 1);

  uint16_t* px;
  HBITMAP bitmap = makeDib16(2, 2, &px);
  // SelectObject hands back the object it replaces, and null when it refuses. Putting the old
  // object back is what frees the new one for deletion.
  EXPECT_EQ(SelectObject(dc, bitmap), initial);
  EXPECT_FALSE(DeleteObject(bitmap)) << "selected";
  HDC other = CreateCompatibleDC(dc);
  EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "one context at a time";
  EXPECT_EQ(SelectObject(dc, initial), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(SelectObject(dc, bitmap), nullptr) << "deleted";
  // A deleted handle is still recognised as dead: selecting it gives null and asking for its data
  // writes 0 bytes.
  EXPECT_EQ(GetObject(bitmap, sizeof first, &first), 0);

  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ firstBrush = SelectObject(dc, brush);
  EXPECT_EQ(firstBrush, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects stay";
  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);

  HBRUSH held = CreateSolidBrush(0);
  SelectObject(other, held);
  EXPECT_FALSE(DeleteObject(held));
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(held)) << "free once its context is gone";
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(WsysGdi, CreateDibSectionRefusesOtherShapes) {
  using testing::dibHeader;
  using testing::Info16;
  using testing::Info1;
  struct Case {
    const char* what;
    Info16 info;
  };
  // Each row departs from the accepted 5-6-5 layout or from a usable size. The last would need
  // 100000 * 2 * 100000 = 20,000,000,000 bytes, more than a 32-bit size can express.
  const Case cases[] = {
      {"5-5-5 masks", {dibHeader(4, -4, 16, BI_BITFIELDS), {0x7C00, 0x03E0, 0x001F}}},
      {"16 bits without masks", {dibHeader(4, -4, 16, BI_RGB), {0xF800, 0x07E0, 0x001F}}},
      {"24 bits", {dibHeader(4, -4, 24, BI_RGB), {}}},
      {"zero width", {dibHeader(0, -4, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0x001F}}},
      {"huge", {dibHeader(100000, -100000, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0x001F}}},
  };
  for (const Case& c : cases) {
    // The pointer starts as a non-null dummy, so finding null afterwards proves that the failed
    // call cleared it.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&c.info), DIB_RGB_COLORS, &bits,
                               nullptr, 0),
              nullptr)
        << c.what;
    EXPECT_EQ(bits, nullptr) << c.what;
  }
  Info1 fourColours{dibHeader(4, -4, 1, BI_RGB), {}};
  // A 1-bit pixel can select only two colours, so a header that claims four is refused.
  fourColours.header.biClrUsed = 4;
  EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&fourColours), DIB_RGB_COLORS, nullptr,
                             nullptr, 0),
            nullptr);
}

TEST(WsysGdi, BottomUpDibKeepsItsTopRowLastInMemory) {
  // The positive height asks for bottom-up rows; the other DIB headers here pass a negative one.
  // Two 16-bit pixels fill 4 bytes, so rows have no padding.
  testing::Info16 info{testing::dibHeader(2, 3, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0x001F}};
  void* bits;
  HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(b, nullptr);
  HDC dc = memoryDC(b);
  RECT top{0, 0, 2, 1};
  FillRect(dc, &top, CreateSolidBrush(RGB(255, 0, 0)));
  auto* px = static_cast<uint16_t*>(bits);
  EXPECT_EQ(px[0], 0);
  // The top of three rows is the last in memory and starts at word 2 * 2 = 4, while word 0 belongs
  // to the bottom row.
  EXPECT_EQ(px[2 * 2], kRed);
  EXPECT_EQ(px[2 * 2 + 1], kRed);
  DeleteDC(dc);
}

TEST(WsysGdi, DrawingOnTheScreenMarksTheFramebufferChanged) {
  Framebuffer& fb = Framebuffer::screen();
  Rect changed;
  {
    // Changes left by earlier tests are taken away first, or they would widen the rectangle
    // checked at the end. The block releases the lock before any drawing.
    std::lock_guard<std::mutex> hold(fb.lock());
    fb.takeChanged(&changed);
  }
  HDC dc = createScreenDC(Point{10, 20}, {Rect{0, 0, 100, 100}});
  // With the origin added this is (15, 25) to (210, 28) on the screen, and the clip cuts the right
  // side to 100.
  RECT r{5, 5, 200, 8};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, red);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 2, 1, nullptr, 0, 0, PATCOPY));
  deleteScreenDC(dc);
  EXPECT_TRUE(DeleteObject(red)) << "a deleted screen context lets go of its brush";
  std::lock_guard<std::mutex> hold(fb.lock());
  ASSERT_TRUE(fb.takeChanged(&changed));
  // The changed area is the box around both drawings: the fill (15, 25) to (100, 28) and the red
  // blit (10, 20) to (12, 21).
  EXPECT_EQ(changed, (Rect{10, 20, 100, 28}));
  EXPECT_EQ(fb.pixels()[25 * fb.width() + 15], kWhite);
  EXPECT_EQ(fb.pixels()[25 * fb.width() + 100], 0);
  EXPECT_EQ(fb.pixels()[20 * fb.width() + 11], kRed);
}

TEST(WsysGdi, ScreenContextFromBeforeARotationNoLongerDraws) {
  Framebuffer& fb = Framebuffer::screen();
  {
    std::lock_guard<std::mutex> hold(fb.lock());
    fb.resize(240, 320);
  }
  HDC old = createScreenDC(Point{0, 0}, {Rect{0, 0, 240, 320}});
  {
    std::lock_guard<std::mutex> hold(fb.lock());
    fb.resize(320, 240);
  }
  RECT bottom{0, 300, 240, 320};  // past the end of the rotated screen's rows
  // The context was made for 240 x 320, where row 300 exists. After the resize it must refuse to
  // draw, and below it is refused as a blit source too.
  EXPECT_FALSE(FillRect(old, &bottom, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
  HDC fresh = createScreenDC(Point{0, 0}, {fb.bounds()});
  EXPECT_FALSE(BitBlt(fresh, 0, 0, 10, 10, old, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(fresh, 0, 0, 10, 10, nullptr, 0, 0, WHITENESS));
  deleteScreenDC(old);
  deleteScreenDC(fresh);
  vylo::testing::restoreUsualScreen();  // the next test has the usual screen
}

}  // namespace
}  // namespace vylo::wsys
