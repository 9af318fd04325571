// The bitmap fonts the window system draws with: strikes baked at build time
// from the BDF files of Debian's font packages (see tools/font_baker). The
// tables are generated into the build tree.
#pragma once

#include <cstdint>

namespace vylo::wsys {

struct BakedGlyph {
  uint16_t ch;       // UTF-16 code unit
  uint8_t advance;   // pen advance in pixels
  uint8_t width;     // bitmap width
  uint8_t height;    // bitmap rows
  int8_t left;       // first column relative to the pen
  int8_t top;        // first row relative to the cell's top (ascent above the baseline)
  uint32_t bits;     // offset of the rows in the strike's bits, (width + 7) >> 3 bytes each
};

struct BakedStrike {
  const char* face;   // family name, as CreateFontIndirect matches it
  int16_t pixelSize;  // em height in pixels
  int16_t weight;     // 400 or 700
  uint8_t fixedPitch;
  int16_t ascent;
  int16_t descent;
  int16_t underlineRow;  // row of the underline inside the cell
  const BakedGlyph* glyphs;  // sorted by ch
  uint16_t count;
  const uint8_t* bits;
  BakedGlyph missing;  // the box drawn for characters the strike lacks
};

extern const BakedStrike kBakedStrikes[];
extern const int32_t kBakedStrikeCount;

// The glyph of ch, or the strike's missing-glyph box.
const BakedGlyph& bakedGlyph(const BakedStrike& strike, uint16_t ch);

}  // namespace vylo::wsys
