// The platform font layer of the glyph cache: window-system fonts, and a
// 1-bit text bitmap in a memory context that characters are rendered into
// one at a time.
#pragma once

#include <cstdint>

namespace vylo::graphics {

using PlatformFont = uintptr_t;  // the window system's font handle; 0 for none

// Font faces, styles and sizes of the Font class.
constexpr int32_t kFaceSystem = 0;
constexpr int32_t kFaceMonospace = 32;
constexpr int32_t kFaceProportional = 64;
constexpr int32_t kStyleBold = 1;
constexpr int32_t kStyleItalic = 2;
constexpr int32_t kStyleUnderlined = 4;
constexpr int32_t kSizeMedium = 0;
constexpr int32_t kSizeSmall = 8;
constexpr int32_t kSizeLarge = 16;

// Explicit pixel heights (negative sizes) stop here; the strikes the window
// system chooses for them keep every glyph inside the cache's 8-bit fields.
constexpr int32_t kLargestExplicitHeight = 500;

struct FontSlot;

int32_t OPL_gfx_fontKey(int32_t face, int32_t style, int32_t size);
PlatformFont OPL_gfx_createFont(int32_t face, int32_t style, int32_t size);
// Creates the font into the slot, selects it into the text context and reads
// ascent, descent and external leading.
void OPL_gfx_openFont(FontSlot* slot, int32_t face, int32_t style, int32_t size);
void OPL_gfx_closeFont(FontSlot* slot);

struct RenderedGlyph {
  int32_t width;    // inked width found from the right; the advance when there is no ink
  int32_t advance;
};
// Renders ch of the slot's font into the text bitmap.
RenderedGlyph OPL_gfx_renderGlyph(FontSlot* slot, uint16_t ch);
// Copies `rows` rows of (width + 7) >> 3 bytes of the rendered glyph to dest.
void OPL_gfx_copyGlyphBits(uint8_t* dest, int32_t rows, int32_t width);

void OPL_gfx_initText();
void OPL_gfx_termText();
void OPL_gfx_growTextBitmap(int32_t width, int32_t height);

}  // namespace vylo::graphics
