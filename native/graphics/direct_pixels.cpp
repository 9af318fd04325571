#include "native/graphics/direct_pixels.h"

#include <algorithm>
#include <cstring>

#include "native/graphics/raster_pixel.h"
#include "native/graphics/surface_helpers.h"

namespace vylo::graphics {

namespace {

// The array element (sx, sy) of the destination offset (u, v):
// sx = sx0 + sxu * u + sxv * v, sy alike; w x h is the untransformed size.
struct Walk {
  int32_t sx0, sy0, sxu, syu, sxv, syv;
};

Walk walkOf(int32_t code, int32_t w, int32_t h) {
  switch (code) {
    case 0: return {0, 0, 1, 0, 0, 1};
    case 1: return {0, h - 1, 1, 0, 0, -1};
    case 2: return {w - 1, 0, -1, 0, 0, 1};
    case 3: return {w - 1, h - 1, -1, 0, 0, -1};
    case 4: return {0, 0, 0, 1, 1, 0};
    case 5: return {0, h - 1, 0, -1, 1, 0};
    case 6: return {w - 1, 0, 0, 1, -1, 0};
    default: return {w - 1, h - 1, 0, -1, -1, 0};
  }
}

// The rectangle's part inside [x1, x2) x [y1, y2), in 64 bits.
struct Cut {
  int32_t left, top, cols, rows;
};

bool cut(int64_t x, int64_t y, int64_t w, int64_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Cut* c) {
  const int64_t l = std::max<int64_t>(x, x1), r = std::min<int64_t>(x + w, x2);
  const int64_t t = std::max<int64_t>(y, y1), b = std::min<int64_t>(y + h, y2);
  if (l >= r || t >= b) return false;
  *c = {static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r - l), static_cast<int32_t>(b - t)};
  return true;
}

uint16_t to4444(uint16_t p, int32_t format) {
  const uint32_t rgb = OPL_gfx_565ToRgb(p);
  const uint16_t v = static_cast<uint16_t>((rgb >> 12 & 0xF00) | (rgb >> 8 & 0xF0) | (rgb >> 4 & 0xF));
  return format == kFormat4444 ? static_cast<uint16_t>(v | 0xF000) : v;
}

}  // namespace

void transferPixels(const RasterContext& g, int32_t x, int32_t y, int32_t width, int32_t height,
                    const uint16_t* pixels, int32_t scanlength, int32_t code, int32_t format, bool transparency) {
  if (g.surface == nullptr) return;
  const bool swap = code >= 4;
  Cut c;
  if (!cut(x, y, swap ? height : width, swap ? width : height, g.clipX1, g.clipY1, g.clipX2, g.clipY2, &c)) return;
  const int32_t u0 = static_cast<int32_t>(c.left - static_cast<int64_t>(x));
  const int32_t v0 = static_cast<int32_t>(c.top - static_cast<int64_t>(y));
  const Walk k = walkOf(code, width, height);
  const int32_t sx = k.sx0 + k.sxu * u0 + k.sxv * v0, sy = k.sy0 + k.syu * u0 + k.syv * v0;
  const uint16_t* src = pixels + static_cast<int64_t>(sy) * scanlength + sx;
  const int64_t stepU = static_cast<int64_t>(k.syu) * scanlength + k.sxu;
  const int64_t stepV = static_cast<int64_t>(k.syv) * scanlength + k.sxv;
  const bool blend = format == kFormat4444 && transparency;
  for (int32_t r = 0; r < c.rows; ++r) {
    uint16_t* d = surfaceRow(*g.surface, c.top + r) + c.left;
    const uint16_t* s = src + r * stepV;
    if (g.alphaPlane != nullptr) {  // a transparent mutable image: its alpha follows
      uint8_t* da = g.alphaPlane + static_cast<int64_t>(c.top + r) * g.surface->width + c.left;
      for (int32_t i = 0; i < c.cols; ++i, s += stepU) {
        const uint16_t v = *s;
        const uint32_t a = v >> 12;
        compositeOver(d + i, da + i, format == kFormat565 ? v : rgb444To565(v), !blend || a == 15 ? 255 : a * 16);
      }
      continue;
    }
    if (format == kFormat565 && stepU == 1) {
      std::memcpy(d, s, static_cast<size_t>(c.cols) * 2);  // the row keeps order and direction
      continue;
    }
    for (int32_t i = 0; i < c.cols; ++i, s += stepU) {
      const uint16_t v = *s;
      if (format == kFormat565) {
        d[i] = v;
      } else if (!blend) {
        d[i] = rgb444To565(v);
      } else {
        const uint32_t a = v >> 12;
        if (a == 15) d[i] = rgb444To565(v);
        else if (a != 0) d[i] = blend565(d[i], rgb444To565(v), a * 16);
      }
    }
  }
}

void readPixels16(const ImageSurface& s, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t* pixels,
                  int32_t scanlength, int32_t format) {
  Cut c;
  if (!cut(x, y, width, height, 0, 0, s.width, s.height, &c)) return;
  for (int32_t r = 0; r < c.rows; ++r) {
    const uint16_t* row = surfaceRow(s, c.top + r) + c.left;
    uint16_t* out = pixels + static_cast<int64_t>(c.top - static_cast<int64_t>(y) + r) * scanlength +
                    (c.left - static_cast<int64_t>(x));
    for (int32_t i = 0; i < c.cols; ++i) out[i] = format == kFormat565 ? row[i] : to4444(row[i], format);
  }
}

void readPixels32(const ImageSurface& s, int32_t x, int32_t y, int32_t width, int32_t height, int32_t* pixels,
                  int32_t scanlength) {
  Cut c;
  if (!cut(x, y, width, height, 0, 0, s.width, s.height, &c)) return;
  for (int32_t r = 0; r < c.rows; ++r) {
    const uint16_t* row = surfaceRow(s, c.top + r) + c.left;
    int32_t* out = pixels + static_cast<int64_t>(c.top - static_cast<int64_t>(y) + r) * scanlength +
                   (c.left - static_cast<int64_t>(x));
    for (int32_t i = 0; i < c.cols; ++i) out[i] = static_cast<int32_t>(OPL_gfx_565ToRgb(row[i]));
  }
}

}  // namespace vylo::graphics
