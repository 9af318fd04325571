// The glyph cache: 72 font slots replaced in order of opening, 100 glyph
// entries in 8 hash buckets per font, and one 81920-byte pool of 1-bit glyph
// rows. Characters are rendered once by the platform font layer and drawn
// from here. Used on the VM thread only.
#pragma once

#include <cstdint>

#include "native/graphics/glyph_platform.h"

namespace vylo::graphics {

constexpr int32_t kFontSlots = 72;
constexpr int32_t kGlyphEntries = 100;
constexpr int32_t kGlyphBuckets = 8;
constexpr int32_t kGlyphPoolBytes = 81920;
constexpr uint8_t kNoGlyph = 255;

struct FontSlot {
  PlatformFont font;  // 0 when the slot is free
  int32_t key;
  int32_t ascent, descent, leading;
  int32_t style, size, face;
  uint8_t buckets[kGlyphBuckets];
};

struct GlyphEntry {
  uint32_t offset;  // in the pool
  uint16_t ch;
  uint8_t next;
  uint8_t rows;
  uint8_t advance;
  uint8_t width;
};

struct GlyphCache {
  FontSlot* slots;
  GlyphEntry* entries;
  uint8_t* pool;
  int32_t poolUsed;
  uint8_t freeList;
  int32_t current;  // slot of the current font, -1 for none
  int32_t currentFace, currentStyle, currentSize;
};

// Allocates and flushes the cache and opens the platform's text context.
void initGlyphCache();
// Closes the fonts, the text context, and frees the cache.
void freeGlyphCache();
// The cache, made by the first caller when initGlyphCache has not run.
GlyphCache& glyphCache();
bool glyphCacheReady();

void flushGlyphCache();
// Makes (face, style, size) the current font; returns its slot.
FontSlot& selectFont(int32_t face, int32_t style, int32_t size);
// The entry of ch in the current font, rendered when missing.
const GlyphEntry& glyphLookup(uint16_t ch);

struct FontMetrics {
  int32_t ascent, descent, leading;
};
FontMetrics fontMetrics(int32_t face, int32_t style, int32_t size);

}  // namespace vylo::graphics
