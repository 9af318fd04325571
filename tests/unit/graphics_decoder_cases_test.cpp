// The decoders' exact cases on small files written here: PNG chunks and
// transparency, GIF blocks, LZW and interlace, WBMP sizes, a CMYK JPEG.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "native/graphics/image_fields.h"
#include "native/graphics/surface_helpers.h"
#include "tests/unit/graphics_decoder_test.h"
#include "vm/host_text.h"

namespace vylo::graphics {
namespace {

using testing::DecoderTest;
using testing::readFile;
using Bytes = std::vector<uint8_t>;

void be32(Bytes* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

Bytes chunk(const char* type, const Bytes& data, bool badCrc = false) {
  Bytes out;
  be32(&out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uint32_t crc = Vylo_crc32(0, out.data() + 4, static_cast<uint32_t>(data.size() + 4));
  be32(&out, badCrc ? ~crc : crc);
  return out;
}

Bytes header(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace = 0) {
  Bytes d;
  be32(&d, w);
  be32(&d, h);
  d.insert(d.end(), {depth, type, 0, 0, interlace});
  return chunk("IHDR", d);
}

Bytes compressed(const Bytes& raw) {
  uLongf n = compressBound(raw.size());
  Bytes out(n);
  compress(out.data(), &n, raw.data(), raw.size());
  out.resize(n);
  return out;
}

Bytes png(std::initializer_list<Bytes> chunks) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
  return out;
}

// A 4 x 1 palette image with indices 0 1 2 3 and the given tRNS.
Bytes palettePng(const Bytes& trns) {
  const Bytes plte = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  return png({header(4, 1, 8, 3), chunk("PLTE", plte), chunk("tRNS", trns),
              chunk("IDAT", compressed({0, 0, 1, 2, 3})), chunk("IEND", {})});
}

class DecoderCasesTest : public DecoderTest {
 protected:
  bool hasAlphaPlane() { return imageArray(image_, kImageAlphaField) != nullptr; }
};

TEST_F(DecoderCasesTest, PngStructureAndCrcs) {
  const Bytes idat = chunk("IDAT", compressed({0, 10, 20}));
  const Bytes iend = chunk("IEND", {});
  struct Case {
    const char* what;
    Bytes file;
    const char* thrown;
    bool recordMade;
  };
  Bytes longChunk = png({header(2, 1, 8, 0)});
  be32(&longChunk, 0xFFFFFFF4u);  // length + 12 wraps to 0
  longChunk.insert(longChunk.end(), {'t', 'E', 'X', 't', 0, 0, 0, 0});
  Bytes badPlteCrc = png({header(2, 1, 8, 3), chunk("PLTE", {1, 2, 3}, true), chunk("IDAT", compressed({0, 0, 0})), iend});
  Bytes badIendCrc = png({header(2, 1, 8, 0), idat, chunk("IEND", {}, true)});
  const Case cases[] = {
      {"colour type 2 depth 4", png({header(2, 1, 4, 2), idat, iend}), "IllegalArgumentException", false},
      {"width 0", png({header(0, 1, 8, 0), idat, iend}), "IllegalArgumentException", false},
      {"height 65536", png({header(1, 65536, 8, 0), idat, iend}), "IllegalArgumentException", false},
      {"a chunk length near 2^32", longChunk, "IllegalArgumentException", true},
      {"IDAT continued after tEXt",
       [&] {
         const Bytes z = compressed({0, 10, 20});
         const Bytes a(z.begin(), z.begin() + 4), b(z.begin() + 4, z.end());
         return png({header(2, 1, 8, 0), chunk("IDAT", a), chunk("tEXt", {'a', 0, 'b'}), chunk("IDAT", b), iend});
       }(),
       "IllegalArgumentException", true},
      {"bad ancillary CRC", png({header(2, 1, 8, 0), chunk("tEXt", {'a', 0, 'b'}, true), idat, iend}),
       "IllegalArgumentException", true},
      {"bad PLTE CRC", badPlteCrc, "", true},
      {"bad IEND CRC", badIendCrc, "", true},
  };
  for (const Case& c : cases) {
    const Result r = decode(c.file);
    EXPECT_EQ(r.thrown, c.thrown) << c.what;
    EXPECT_EQ(imageArray(image_, kImageRecordField) != nullptr, c.recordMade) << c.what;
    if (std::string(c.thrown).empty()) {
      EXPECT_EQ(r.status, 1) << c.what;
    }
  }
}

TEST_F(DecoderCasesTest, PngTransparencyBecomesAKeyColourOrAPlane) {
  ASSERT_EQ(decode(palettePng({0, 255})).thrown, "");
  EXPECT_EQ(surface()->flags & (2 | 4 | 8), 2 | 8);
  EXPECT_FALSE(hasAlphaPlane());
  EXPECT_EQ(argb(), (std::vector<uint32_t>{0x00F80000, 0xFF00FC00, 0xFF0000F8, 0xFFF8FCF8}));

  ASSERT_EQ(decode(palettePng({0, 128})).thrown, "");
  EXPECT_EQ(surface()->flags & (2 | 4 | 8), 2 | 4);
  EXPECT_TRUE(hasAlphaPlane());
  EXPECT_EQ(argb(), (std::vector<uint32_t>{0x00F80000, 0x8000FC00, 0xFF0000F8, 0xFFF8FCF8}));

  // A grey key whose RGB565 equals its neighbour's has its blue bit 3
  // flipped: grey 9 stays opaque.
  ASSERT_EQ(decode(png({header(2, 1, 8, 0), chunk("tRNS", {0, 8}), chunk("IDAT", compressed({0, 8, 9})),
                        chunk("IEND", {})}))
                .thrown,
            "");
  EXPECT_EQ(surface()->keyColour, OPL_gfx_rgbTo565(0x080800));
  EXPECT_EQ(argb(), (std::vector<uint32_t>{0x00080800, 0xFF080808}));

  // An opaque RGBA image keeps no plane.
  ASSERT_EQ(decode(png({header(1, 1, 8, 6), chunk("IDAT", compressed({0, 1, 2, 3, 255})), chunk("IEND", {})})).thrown,
            "");
  EXPECT_EQ(surface()->flags & 2, 0);
  EXPECT_FALSE(hasAlphaPlane());
}

TEST_F(DecoderCasesTest, TransparentPaletteEntryMovesOffAnOpaqueEntrysColour) {
  // Entries 0 and 1 share an RGB565; entry 0 is transparent.
  const Bytes plte = {8, 8, 8, 9, 9, 9};
  ASSERT_EQ(decode(png({header(2, 1, 8, 3), chunk("PLTE", plte), chunk("tRNS", {0}),
                        chunk("IDAT", compressed({0, 0, 1})), chunk("IEND", {})}))
                .thrown,
            "");
  const std::vector<uint32_t> got = argb();
  EXPECT_EQ(got[0] >> 24, 0u);
  EXPECT_EQ(got[1], 0xFF080808u);  // still opaque
  EXPECT_EQ(surface()->keyColour, OPL_gfx_rgbTo565(0x080807));  // blue moved down by 1, the first change that works
}

// GIF bytes: a header of the screen size and table, then the rest.
Bytes gif(int w, int h, const Bytes& table, const Bytes& rest) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a', static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
               static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), 0, 0, 0};
  if (!table.empty()) {
    int bits = 0;
    while ((2 << bits) * 3 < static_cast<int>(table.size())) ++bits;
    out[10] = static_cast<uint8_t>(0x80 | bits);
    out.insert(out.end(), table.begin(), table.end());
  }
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

Bytes descriptor(int w, int h, bool interlaced) {
  return {',', 0, 0, 0, 0, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h), 0,
          static_cast<uint8_t>(interlaced ? 0x40 : 0)};
}

// LZW data of minimum code size 4 holding the codes as given, 5 bits each.
Bytes lzw(const std::vector<int>& codes) {
  Bytes packed;
  uint32_t bits = 0;
  int count = 0;
  for (int code : codes) {
    bits |= static_cast<uint32_t>(code) << count;
    count += 5;
    while (count >= 8) {
      packed.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) packed.push_back(static_cast<uint8_t>(bits));
  Bytes out = {4, static_cast<uint8_t>(packed.size())};
  out.insert(out.end(), packed.begin(), packed.end());
  out.insert(out.end(), {0, ';'});
  return out;
}

Bytes greyTable(int n) {
  Bytes t;
  for (int i = 0; i < n; ++i) t.insert(t.end(), {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(i * 16), static_cast<uint8_t>(i * 16)});
  return t;
}

TEST_F(DecoderCasesTest, GifInterlacedRowsAndLzwCodes) {
  // Ten rows of one pixel, file order 0..9, each a clear so the width stays 5.
  std::vector<int> codes;
  for (int i = 0; i < 10; ++i) codes.insert(codes.end(), {16, i});
  codes.push_back(17);
  Bytes d = descriptor(1, 10, true), data = lzw(codes);
  d.insert(d.end(), data.begin(), data.end());
  ASSERT_EQ(decode(gif(1, 10, greyTable(16), d)).thrown, "");
  const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};  // row of the i-th decoded pixel
  const std::vector<uint32_t> got = argb();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(got[order[i]], 0xFF000000u | OPL_gfx_565ToRgb(OPL_gfx_rgbTo565(i * 0x101010))) << i;

  // Codes below the clear code are roots even beyond a 4-entry table: such
  // pixels show entry 0. The free code right after a clear is refused.
  Bytes small = descriptor(3, 1, false), ok = lzw({16, 1, 9, 2, 17});
  small.insert(small.end(), ok.begin(), ok.end());
  ASSERT_EQ(decode(gif(3, 1, greyTable(4), small)).thrown, "");
  EXPECT_EQ(argb(), (std::vector<uint32_t>{0xFF101010, 0xFF000000, 0xFF202020}));
  Bytes bad = descriptor(3, 1, false), freeFirst = lzw({16, 18, 17});
  bad.insert(bad.end(), freeFirst.begin(), freeFirst.end());
  EXPECT_EQ(decode(gif(3, 1, greyTable(4), bad)).thrown, "IllegalArgumentException");
}

TEST_F(DecoderCasesTest, GifBlocksAndFailures) {
  Bytes frame = descriptor(2, 1, false), data = lzw({16, 1, 0, 17});
  frame.insert(frame.end(), data.begin(), data.end());
  const Bytes gce5 = {'!', 0xF9, 5, 1, 0, 0, 0, 0, 0};
  const Bytes gce = {'!', 0xF9, 4, 1, 0, 0, 0, 0};  // transparent index 0
  Bytes withGce5 = gce5, withGce = gce;
  withGce5.insert(withGce5.end(), frame.begin(), frame.end());
  withGce.insert(withGce.end(), frame.begin(), frame.end());
  EXPECT_EQ(decode(gif(2, 1, greyTable(2), withGce5)).thrown, "IllegalArgumentException");
  // Entry 0 (black) is transparent and entry 1 has the same RGB565: entry 1
  // stays opaque.
  ASSERT_EQ(decode(gif(2, 1, {0, 0, 0, 1, 2, 3}, withGce)).thrown, "");
  const std::vector<uint32_t> got = argb();
  EXPECT_EQ(got[0], 0xFF000000u);
  EXPECT_EQ(got[1] >> 24, 0u);

  EXPECT_EQ(decode(gif(2, 1, {}, {';'})).thrown, "");  // header and trailer only: the screen's size
  EXPECT_EQ(surface()->width, 2);
  const Bytes whole = gif(2, 1, greyTable(2), {';'});
  Bytes noSubBlocks = descriptor(2, 1, false), beyondFree = descriptor(2, 1, false), codes = lzw({16, 1, 30, 17});
  noSubBlocks.push_back(4);
  beyondFree.insert(beyondFree.end(), codes.begin(), codes.end());
  const struct {
    const char* what;
    Bytes file;
  } refused[] = {
      {"incomplete table", Bytes(whole.begin(), whole.begin() + 16)},
      {"short descriptor", gif(2, 1, greyTable(2), {',', 0, 0, 0})},
      {"frame off the screen", gif(2, 1, greyTable(2), descriptor(3, 1, false))},
      {"screen width 0", gif(0, 1, greyTable(2), frame)},
      {"no sub-blocks", gif(2, 1, greyTable(2), noSubBlocks)},
      {"a code beyond the free code", gif(2, 1, greyTable(2), beyondFree)},
  };
  for (const auto& c : refused) EXPECT_EQ(decode(c.file).thrown, "IllegalArgumentException") << c.what;
}

TEST_F(DecoderCasesTest, GifColumnsBeyondANarrowFrameTakeTheKeyOrEntryZero) {
  Bytes frame = descriptor(2, 1, false), data = lzw({16, 2, 2, 17});
  frame.insert(frame.end(), data.begin(), data.end());
  ASSERT_EQ(decode(gif(3, 1, greyTable(4), frame)).thrown, "");
  EXPECT_EQ(argb(), (std::vector<uint32_t>{0xFF202020, 0xFF202020, 0xFF000000}));
  Bytes keyed = {'!', 0xF9, 4, 1, 0, 0, 3, 0};
  keyed.insert(keyed.end(), frame.begin(), frame.end());
  ASSERT_EQ(decode(gif(3, 1, greyTable(4), keyed)).thrown, "");
  EXPECT_EQ(argb()[2] >> 24, 0u);
}

TEST_F(DecoderCasesTest, WbmpSizes) {
  const Bytes width9 = {0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x7F};
  ASSERT_EQ(decode(width9).thrown, "");
  EXPECT_EQ(argb()[0], 0xFFF8FCF8u);
  EXPECT_EQ(argb()[9], 0xFF000000u);
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"one byte short", Bytes(width9.begin(), width9.end() - 1)},
      {"width 0", {0, 0, 0, 2, 0, 0}},
      {"an integer that runs off", {0, 0, 0x81}},
      {"an integer past 31 bits", {0, 0, 0x88, 0x80, 0x80, 0x80, 0x80, 0x00, 1}},
      {"width 65536", {0, 0, 0x84, 0x80, 0x00, 1}},
      {"type 1", {1, 0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.file).thrown, "IllegalArgumentException") << c.what;
    EXPECT_EQ(imageArray(image_, kImageRecordField), nullptr) << c.what;  // refused before anything is made
  }
}

TEST_F(DecoderCasesTest, RowBuffersThatCannotBeMadeRaiseOutOfMemoryError) {
  // A rooted filler leaves room for the data, the image and, for PNG, its
  // alpha plane and inflated data, but not for the rows.
  ArrayObject* filler = nullptr;
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&filler));
  const auto leaveFree = [&](uint32_t bytes) {
    filler = nullptr;
    release();  // the last image and data, pinned by their roots, would split the free space
    Heap::runCollector();
    filler = Vylo_NewByteArray(static_cast<int32_t>(Heap::freeMemory() - bytes));
    ASSERT_NE(filler, nullptr);
  };
  const int32_t w = 8000;
  Bytes wbmp = {0, 0, 0xBE, 0x40, 1};  // w x 1
  wbmp.resize(wbmp.size() + (w + 7) / 8, 0xAA);
  leaveFree(5000);
  EXPECT_EQ(decode(wbmp).thrown, "OutOfMemoryError");
  ASSERT_NE(surface(), nullptr);  // it was the rows that failed
  EXPECT_EQ(surface()->width, w);
  leaveFree(4000000);  // and with room the same file decodes
  EXPECT_EQ(decode(wbmp).thrown, "");

  Bytes rgbaRow(1 + 4 * static_cast<size_t>(w), 255);
  rgbaRow[0] = 0;
  const Bytes rgba = png({header(w, 1, 8, 6), chunk("IDAT", compressed(rgbaRow)), chunk("IEND", {})});
  leaveFree(55000);  // plane 8000 and data 32001 fit; rows of 24000 and 8000 do not
  EXPECT_EQ(decode(rgba).thrown, "OutOfMemoryError");
  ASSERT_NE(surface(), nullptr);
  EXPECT_EQ(surface()->width, w);
  leaveFree(4000000);
  EXPECT_EQ(decode(rgba).thrown, "");
}

TEST_F(DecoderCasesTest, CmykJpegIsRefused) {
  EXPECT_EQ(decode(readFile(std::string(VYLO_IMAGE_FIXTURES) + "/go/video-001.cmyk.jpeg")).thrown,
            "IllegalArgumentException");
}

}  // namespace
}  // namespace vylo::graphics
