// The glyph cache, text drawing and measuring: the cache's replacement and
// flush rules as one table, widths and bitmaps against the BDF strikes the
// build made, and a golden scene of every face, style and size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "native/graphics/glyph_cache.h"
#include "native/graphics/raster_primitives.h"
#include "native/graphics/text_draw.h"
#include "platform/wsys/png_writer.h"
#include "tests/unit/graphics_bdf_reader.h"
#include "tests/unit/graphics_surface_test.h"
#include "tests/unit/wsys_png_reader.h"

namespace vylo::graphics {
namespace {

using testing::BdfFont;
using testing::readBdf;
using testing::TestSurface;

constexpr int32_t kTop = 16;
constexpr int32_t kLeft = 4;

void freshCache() {
  freeGlyphCache();
  initGlyphCache();
}

int32_t slotOfKey(int32_t key) {
  for (int32_t s = 0; s < kFontSlots; ++s)
    if (glyphCache().slots[s].font != 0 && glyphCache().slots[s].key == key) return s;
  return -1;
}

// The rows drawn with ink (pixels not the background).
std::vector<int32_t> inkedRows(const TestSurface& t, int32_t width, int32_t height) {
  std::vector<int32_t> rows;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (t.at(x, y) != 0) {
        rows.push_back(y);
        break;
      }
  return rows;
}

struct CacheCase {
  const char* name;
  std::function<void()> check;
};

TEST(GlyphCache, ReplacementFlushAndAnchorRules) {
  const std::vector<CacheCase> cases = {
      {"the 73rd distinct font closes the first opened though it was used a moment ago",
       [] {
         for (int32_t i = 1; i <= kFontSlots; ++i) selectFont(kFaceSystem, 0, -i);
         const int32_t firstKey = OPL_gfx_fontKey(kFaceSystem, 0, -1);
         ASSERT_EQ(slotOfKey(firstKey), kFontSlots - 1);
         selectFont(kFaceSystem, 0, -1);  // a hit: it stays where it is
         EXPECT_EQ(slotOfKey(firstKey), kFontSlots - 1);
         selectFont(kFaceSystem, 0, -(kFontSlots + 1));
         EXPECT_EQ(slotOfKey(firstKey), -1);
         EXPECT_EQ(slotOfKey(OPL_gfx_fontKey(kFaceSystem, 0, -2)), kFontSlots - 1);
         EXPECT_EQ(glyphCache().slots[0].key, OPL_gfx_fontKey(kFaceSystem, 0, -(kFontSlots + 1)));
       }},
      {"the 101st distinct character flushes and becomes the first glyph of the new pool",
       [] {
         selectFont(kFaceSystem, 0, kSizeMedium);
         for (uint16_t ch = 0x100; ch < 0x100 + kGlyphEntries; ++ch) glyphLookup(ch);
         const int32_t used = glyphCache().poolUsed;
         EXPECT_GT(used, 0);
         const GlyphEntry& e = glyphLookup(u'A');
         EXPECT_EQ(e.offset, 0u);
         EXPECT_EQ(glyphCache().poolUsed, e.rows * ((e.width + 7) >> 3));
         // The glyphs before the flush are gone: the next one follows 'A' in the pool.
         const GlyphEntry& again = glyphLookup(0x100);
         EXPECT_EQ(again.offset, static_cast<uint32_t>(e.rows * ((e.width + 7) >> 3)));
       }},
      {"a space has no ink: its width equals its advance",
       [] {
         selectFont(kFaceProportional, kStyleBold, kSizeLarge);
         const GlyphEntry& space = glyphLookup(u' ');
         EXPECT_GT(space.advance, 0);
         EXPECT_EQ(space.width, space.advance);
       }},
      {"BASELINE at y draws rows from y - ascent, BOTTOM from y - ascent - descent",
       [] {
         const FontMetrics m = fontMetrics(kFaceSystem, 0, kSizeMedium);
         const uint16_t text[] = {u'\u00C9', u'g', u'|'};
         auto rowsFor = [&](int32_t y, int32_t anchor) {
           TestSurface t(60, 60);
           t.fill(0);
           RasterContext rc = t.context();
           drawText(&rc, kFaceSystem, 0, kSizeMedium, 4, y, anchor, text, 3);
           return inkedRows(t, 60, 60);
         };
         const std::vector<int32_t> top = rowsFor(10, 16);
         ASSERT_FALSE(top.empty());
         EXPECT_EQ(rowsFor(10 + m.ascent, 64), top);
         EXPECT_EQ(rowsFor(10 + m.ascent + m.descent, 32), top);
         EXPECT_GE(top.front(), 10);
         EXPECT_LT(top.back(), 10 + m.ascent + m.descent);
       }},
      {"stringWidth of one character is its advance; RIGHT places the text by its inked width",
       [] {
         const uint16_t a = u'a';
         const TextWidth w = textWidth(kFaceSystem, 0, kSizeMedium, &a, 1);
         const GlyphEntry& g = glyphLookup(a);
         EXPECT_EQ(w.advances, g.advance);
         EXPECT_EQ(w.inked, g.width);
         EXPECT_NE(g.width, g.advance);
         TestSurface t(60, 30);
         t.fill(0);
         RasterContext rc = t.context();
         drawText(&rc, kFaceSystem, 0, kSizeMedium, 40, 2, kAnchorRight | kTop, &a, 1);
         int32_t rightmost = -1;
         for (const auto& p : t.drawn()) rightmost = std::max(rightmost, p.first);
         EXPECT_EQ(rightmost, 39);
       }},
      {"explicit heights up to 500 take a strike whose glyphs fit the 8-bit fields",
       [] {
         const FontMetrics big = fontMetrics(kFaceSystem, 0, -500);
         const FontMetrics large = fontMetrics(kFaceSystem, 0, kSizeLarge);
         EXPECT_EQ(big.ascent, large.ascent);
         EXPECT_EQ(big.descent, large.descent);
         selectFont(kFaceSystem, 0, -100000);
         const GlyphEntry& w = glyphLookup(u'W');
         EXPECT_EQ(w.rows, large.ascent + large.descent);
       }},
  };
  for (const CacheCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshCache();
    c.check();
  }
  freeGlyphCache();
}

// Face, style, size of the Font class and the BDF file the build made for
// it; bold Tahoma's regular-weight bitmaps at 14 and 16 pixels are widened
// by a pixel when baked.
struct Strike {
  int32_t face, style, size;
  const char* file;
  bool widened = false;
};
const Strike kStrikes[] = {
    {kFaceSystem, 0, kSizeSmall, "tahoma-11"},
    {kFaceSystem, 0, kSizeMedium, "tahoma-14"},
    {kFaceProportional, 0, kSizeLarge, "tahoma-16"},
    {kFaceSystem, kStyleBold, kSizeSmall, "tahomabd-11"},
    {kFaceProportional, kStyleBold, kSizeMedium, "tahomabd-14", true},
    {kFaceSystem, kStyleBold, kSizeLarge, "tahomabd-16", true},
    {kFaceMonospace, 0, kSizeSmall, "LiberationMono-Regular-11"},
    {kFaceMonospace, 0, kSizeMedium, "LiberationMono-Regular-14"},
    {kFaceMonospace, 0, kSizeLarge, "LiberationMono-Regular-16"},
    {kFaceMonospace, kStyleBold, kSizeSmall, "LiberationMono-Bold-11"},
    {kFaceMonospace, kStyleBold, kSizeMedium, "LiberationMono-Bold-14"},
    {kFaceMonospace, kStyleBold, kSizeLarge, "LiberationMono-Bold-16"},
};

BdfFont bdfOf(const Strike& s) { return readBdf(std::string(VYLO_BDF_DIR) + "/" + s.file + ".bdf"); }

TEST(GlyphCache, MetricsAndAdvancesAgreeWithTheBdfStrikes) {
  freshCache();
  const std::u16string sample = u"The quick brown fox, 1234 \u00C9t\u00E9 \u0141\u00F3d\u017A \u20AC5 \u2014 done.";
  for (const Strike& s : kStrikes) {
    SCOPED_TRACE(s.file);
    const BdfFont bdf = bdfOf(s);
    ASSERT_TRUE(bdf.ok);
    const FontMetrics m = fontMetrics(s.face, s.style, s.size);
    EXPECT_EQ(m.ascent, bdf.ascent);
    EXPECT_EQ(m.descent, bdf.descent);
    int32_t dwidths = 0;
    for (char16_t c : sample) {
      ASSERT_EQ(bdf.glyphs.count(c), 1u) << static_cast<int>(c);
      dwidths += bdf.glyphs.at(c).advance;
    }
    const auto* chars = reinterpret_cast<const uint16_t*>(sample.data());
    EXPECT_EQ(textWidth(s.face, s.style, s.size, chars, static_cast<int32_t>(sample.size())).advances, dwidths);
    // Every baked glyph's advance, and a character the strike lacks draws the box.
    int32_t differ = 0;
    for (const auto& [ch, glyph] : bdf.glyphs) {
      const auto c = static_cast<uint16_t>(ch);
      differ += textWidth(s.face, s.style, s.size, &c, 1).advances != glyph.advance;
    }
    EXPECT_EQ(differ, 0);
    const uint16_t absent = 0x4E00;
    selectFont(s.face, s.style, s.size);
    EXPECT_GT(glyphLookup(absent).width, 2);
  }
  freeGlyphCache();
}

TEST(GlyphCache, GlyphBitsMatchTheBdfBitmaps) {
  freshCache();
  const char16_t samples[] = {u'A', u'g', u'Q', u'\u00C5', u'\u20AC', u'j', u'@'};
  for (const Strike& s : kStrikes) {
    SCOPED_TRACE(s.file);
    const BdfFont bdf = bdfOf(s);
    ASSERT_TRUE(bdf.ok);
    for (char16_t ch : samples) {
      SCOPED_TRACE(static_cast<int>(ch));
      const testing::BdfGlyph& b = bdf.glyphs.at(ch);
      selectFont(s.face, s.style, s.size);
      const GlyphEntry& e = glyphLookup(ch);
      const uint8_t* bits = glyphCache().pool + e.offset;
      const int32_t bytes = (e.width + 7) >> 3;
      const int32_t top = bdf.ascent - (b.yoff + b.height);
      auto ink = [&](int32_t x, int32_t y) { return b.ink(x, y) || (s.widened && b.ink(x - 1, y)); };
      int32_t rightmost = -1;
      for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x <= b.width; ++x)
          if (ink(x, y) && x + b.xoff >= 0) rightmost = std::max(rightmost, x + b.xoff);
      EXPECT_EQ(e.width, rightmost + 1);
      for (int32_t row = 0; row < e.rows; ++row)
        for (int32_t col = 0; col < e.width; ++col) {
          const bool cached = (bits[row * bytes + (col >> 3)] & (0x80 >> (col & 7))) != 0;
          ASSERT_EQ(cached, ink(col - b.xoff, row - top)) << "row " << row << " col " << col;
        }
    }
  }
  freeGlyphCache();
}

// Every face, style and size; the anchors against marked lines; alpha 128
// over a coloured band; a clip cutting through glyphs.
void drawTextScene(TestSurface* t) {
  t->fill(0xFFFF);
  ImageSurface* s = t->get();
  auto draw = [&](const std::u16string& text, int32_t face, int32_t style, int32_t size, int32_t x, int32_t y,
                  int32_t anchor, uint32_t argb, int32_t cx = 0, int32_t cy = 0, int32_t cw = 4096, int32_t ch = 4096) {
    RasterContext rc;
    initRasterContext(&rc, s, cx, cy, cw, ch, argb, kStrokeSolid);
    drawText(&rc, face, style, size, x, y, anchor, reinterpret_cast<const uint16_t*>(text.data()),
             static_cast<int32_t>(text.size()));
  };
  auto rule = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) {
    RasterContext rc;
    initRasterContext(&rc, s, 0, 0, s->width, s->height, argb, kStrokeSolid);
    rasterFillRect(&rc, x, y, w, h);
  };
  const int32_t faces[] = {kFaceSystem, kFaceMonospace, kFaceProportional};
  const int32_t sizes[] = {kSizeSmall, kSizeMedium, kSizeLarge};
  for (int32_t f = 0; f < 3; ++f)
    for (int32_t style = 0; style < 8; ++style)
      for (int32_t z = 0; z < 3; ++z)
        draw(u"Ag\u00C9\u0416\u20AC\u4E00", faces[f], style, sizes[z], 2 + z * 112, 2 + (f * 8 + style) * 24, kLeft | kTop,
             0xFF000000 | (f == 1 ? 0x0000A0 : 0x000000));
  rule(170, 585, 1, 45, 0xFFFF0000);
  draw(u"HCENTER", kFaceSystem, 0, kSizeMedium, 170, 588, kAnchorHCenter | kTop, 0xFF000000);
  draw(u"RIGHT", kFaceSystem, kStyleBold, kSizeMedium, 170, 608, kAnchorRight | kTop, 0xFF000000);
  rule(0, 650, 340, 1, 0xFFFF0000);
  draw(u"BOTTOM", kFaceProportional, 0, kSizeLarge, 10, 650, kLeft | kAnchorBottom, 0xFF000000);
  draw(u"BASELINE", kFaceMonospace, 0, kSizeLarge, 120, 650, kLeft | kAnchorBaseline, 0xFF000000);
  rule(10, 658, 320, 20, 0xFFFF0000);
  draw(u"alpha 128 over red", kFaceSystem, kStyleBold, kSizeLarge, 14, 660, kLeft | kTop, 0x800000FF);
  rule(20, 688, 100, 1, 0xFF00A000);
  rule(20, 697, 100, 1, 0xFF00A000);
  draw(u"Clipped glyphs", kFaceProportional, kStyleBold, kSizeLarge, 10, 684, kLeft | kTop, 0xFF000000, 20, 689, 100, 8);
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GlyphCache, TextSceneMatchesTheGoldenImage) {
  freshCache();
  TestSurface t(340, 704);
  drawTextScene(&t);
  ImageSurface* s = t.get();
  const std::vector<uint8_t> png =
      wsys::encodePNG565(surfaceRow(*s, 0), s->width, s->height, s->stride / 2);
  freeGlyphCache();
  if (const char* out = std::getenv("VYLO_WRITE_TEXT_GOLDEN")) {
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                               static_cast<std::streamsize>(png.size()));
  }
  const wsys::testing::DecodedPNG drawn = wsys::testing::decodePNG(png);
  const wsys::testing::DecodedPNG golden =
      wsys::testing::decodePNG(readFile(std::string(VYLO_GRAPHICS_FIXTURES) + "/text_scene.png"));
  ASSERT_EQ(golden.error, "");
  ASSERT_EQ(drawn.width, golden.width);
  ASSERT_EQ(drawn.height, golden.height);
  int32_t differing = 0;
  for (size_t i = 0; i < drawn.rgb.size(); i += 3)
    differing += drawn.rgb[i] != golden.rgb[i] || drawn.rgb[i + 1] != golden.rgb[i + 1] ||
                 drawn.rgb[i + 2] != golden.rgb[i + 2];
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace vylo::graphics
