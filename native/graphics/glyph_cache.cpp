#include "native/graphics/glyph_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vylo::graphics {

namespace {

GlyphCache cache{};
bool ready = false;

int32_t bucketOf(uint16_t ch) { return (ch ^ ch >> 4 ^ ch >> 8 ^ ch >> 12) & 7; }

// Pushes the slot's entries onto the free list, bucket by bucket.
void releaseEntries(FontSlot& slot) {
  for (uint8_t& head : slot.buckets) {
    while (head != kNoGlyph) {
      GlyphEntry& e = cache.entries[head];
      const uint8_t next = e.next;
      e.next = cache.freeList;
      cache.freeList = head;
      head = next;
    }
  }
}

}  // namespace

void flushGlyphCache() {
  for (int32_t i = 0; i < kGlyphEntries; ++i)
    cache.entries[i].next = i == 0 ? kNoGlyph : static_cast<uint8_t>(i - 1);
  cache.freeList = kGlyphEntries - 1;
  cache.poolUsed = 0;
  std::memset(cache.pool, 0, kGlyphPoolBytes);
  for (int32_t s = 0; s < kFontSlots; ++s) std::memset(cache.slots[s].buckets, kNoGlyph, kGlyphBuckets);
}

void initGlyphCache() {
  if (ready) return;
  cache.slots = static_cast<FontSlot*>(std::calloc(kFontSlots, sizeof(FontSlot)));
  cache.entries = static_cast<GlyphEntry*>(std::calloc(kGlyphEntries, sizeof(GlyphEntry)));
  cache.pool = static_cast<uint8_t*>(std::malloc(kGlyphPoolBytes));
  if (cache.slots == nullptr || cache.entries == nullptr || cache.pool == nullptr) std::abort();
  flushGlyphCache();
  cache.current = -1;
  OPL_gfx_initText();
  ready = true;
}

void freeGlyphCache() {
  if (!ready) return;
  for (int32_t s = 0; s < kFontSlots && cache.slots[s].font != 0; ++s) OPL_gfx_closeFont(&cache.slots[s]);
  OPL_gfx_termText();
  std::free(cache.slots);
  std::free(cache.entries);
  std::free(cache.pool);
  cache = GlyphCache{};
  ready = false;
}

bool glyphCacheReady() { return ready; }

GlyphCache& glyphCache() {
  if (!ready) initGlyphCache();
  return cache;
}

FontSlot& selectFont(int32_t face, int32_t style, int32_t size) {
  glyphCache();
  if (cache.current >= 0 && cache.currentFace == face && cache.currentSize == size && cache.currentStyle == style)
    return cache.slots[cache.current];
  cache.currentFace = face;
  cache.currentStyle = style;
  cache.currentSize = size;
  const int32_t key = OPL_gfx_fontKey(face, style, size);
  for (int32_t s = 0; s < kFontSlots; ++s) {
    if (cache.slots[s].font != 0 && cache.slots[s].key == key) {
      cache.current = s;
      return cache.slots[s];
    }
  }
  FontSlot& last = cache.slots[kFontSlots - 1];
  if (last.font != 0) {
    releaseEntries(last);
    OPL_gfx_closeFont(&last);
  }
  std::memmove(&cache.slots[1], &cache.slots[0], sizeof(FontSlot) * (kFontSlots - 1));
  FontSlot& slot = cache.slots[0];
  slot = FontSlot{};
  std::memset(slot.buckets, kNoGlyph, kGlyphBuckets);
  slot.key = key;
  slot.face = face;
  slot.style = style;
  slot.size = size;
  OPL_gfx_openFont(&slot, face, style, size);
  cache.current = 0;
  return slot;
}

const GlyphEntry& glyphLookup(uint16_t ch) {
  FontSlot* slot = &cache.slots[cache.current];
  const int32_t bucket = bucketOf(ch);
  for (uint8_t i = slot->buckets[bucket]; i != kNoGlyph; i = cache.entries[i].next)
    if (cache.entries[i].ch == ch) return cache.entries[i];
  const RenderedGlyph rendered = OPL_gfx_renderGlyph(slot, ch);
  // The entry's fields are 8 bits wide; the strikes stay far inside them.
  const int32_t rows = std::clamp(slot->ascent + slot->descent, 0, 255);
  const int32_t width = std::clamp(rendered.width, 0, 255);
  const int32_t need = rows * ((width + 7) >> 3);
  if (cache.freeList == kNoGlyph || kGlyphPoolBytes - cache.poolUsed < need) flushGlyphCache();
  const uint8_t index = cache.freeList;
  GlyphEntry& e = cache.entries[index];
  cache.freeList = e.next;
  e.next = slot->buckets[bucket];
  slot->buckets[bucket] = index;
  e.offset = static_cast<uint32_t>(cache.poolUsed);
  e.ch = ch;
  e.width = static_cast<uint8_t>(width);
  e.advance = static_cast<uint8_t>(std::clamp(rendered.advance, 0, 255));
  e.rows = static_cast<uint8_t>(rows);
  cache.poolUsed += need;
  OPL_gfx_copyGlyphBits(cache.pool + e.offset, rows, width);
  return e;
}

FontMetrics fontMetrics(int32_t face, int32_t style, int32_t size) {
  const FontSlot& slot = selectFont(face, style, size);
  return FontMetrics{slot.ascent, slot.descent, slot.leading};
}

}  // namespace vylo::graphics
