#include "native/graphics/palette_key_colour.h"

#include <initializer_list>

#include "native/graphics/surface_helpers.h"

namespace vylo::graphics {

namespace {

bool collides(uint32_t rgb, const uint32_t* palette, const uint8_t* alpha, int32_t count) {
  const uint16_t key = OPL_gfx_rgbTo565(rgb);
  for (int32_t i = 0; i < count; ++i)
    if (alpha[i] == 255 && OPL_gfx_rgbTo565(palette[i] & 0xFFFFFF) == key) return true;
  return false;
}

// The channel at shift moved by delta, or -1 when it leaves 0..255.
int64_t moved(uint32_t rgb, int shift, int32_t delta) {
  const int32_t c = static_cast<int32_t>((rgb >> shift) & 0xFF) + delta;
  if (c < 0 || c > 255) return -1;
  return (rgb & ~(0xFFu << shift)) | static_cast<uint32_t>(c) << shift;
}

int64_t allMoved(uint32_t rgb, int32_t delta) {
  int64_t out = rgb;
  for (int shift : {0, 8, 16}) {
    out = moved(static_cast<uint32_t>(out), shift, delta);
    if (out < 0) return -1;
  }
  return out;
}

uint32_t freeColour(uint32_t rgb, const uint32_t* palette, const uint8_t* alpha, int32_t count) {
  static const int kShifts[] = {0, 8, 16};  // blue, green, red
  for (int32_t k = 1; k <= 255; ++k)
    for (int32_t sign : {1, -1})
      for (int shift : kShifts) {
        const int64_t c = moved(rgb, shift, sign * k);
        if (c >= 0 && !collides(static_cast<uint32_t>(c), palette, alpha, count)) return static_cast<uint32_t>(c);
      }
  for (int32_t sign : {1, -1})
    for (int32_t k = 1; k <= 255; ++k) {
      const int64_t c = allMoved(rgb, sign * k);
      if (c >= 0 && !collides(static_cast<uint32_t>(c), palette, alpha, count)) return static_cast<uint32_t>(c);
    }
  return rgb;
}

}  // namespace

void separateTransparentEntries(uint32_t* palette, const uint8_t* alpha, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (alpha[i] != 0) continue;
    const uint32_t former = palette[i] & 0xFFFFFF;
    if (!collides(former, palette, alpha, count)) continue;
    const uint32_t colour = freeColour(former, palette, alpha, count);
    for (int32_t j = i; j < count; ++j)
      if (alpha[j] == 0 && (palette[j] & 0xFFFFFF) == former) palette[j] = (palette[j] & 0xFF000000u) | colour;
  }
}

}  // namespace vylo::graphics
