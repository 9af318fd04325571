#include "native/graphics/blit_image.h"

#include <algorithm>
#include <cstring>

#include "native/graphics/raster_pixel.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kIllegalArgument = 17;

// The source pixel of the destination offset (u, v) inside the transformed
// region, relative to the region: sx = sx0 + sxu * u + sxv * v, sy alike.
struct Walk {
  int32_t sx0, sy0, sxu, syu, sxv, syv;
};

Walk walkOf(int32_t transform, int32_t w, int32_t h) {
  switch (transform) {
    case kTransNone: return {0, 0, 1, 0, 0, 1};
    case kTransMirrorRot180: return {0, h - 1, 1, 0, 0, -1};  // upside down
    case kTransMirror: return {w - 1, 0, -1, 0, 0, 1};
    case kTransRot180: return {w - 1, h - 1, -1, 0, 0, -1};
    case kTransMirrorRot270: return {0, 0, 0, 1, 1, 0};  // about the main diagonal
    case kTransRot90: return {0, h - 1, 0, -1, 1, 0};
    case kTransRot270: return {w - 1, 0, 0, 1, -1, 0};
    default: return {w - 1, h - 1, 0, -1, -1, 0};  // kTransMirrorRot90
  }
}

// The visible part of a blit, the first pixel of both sides and the steps
// of the source (pixels and alpha bytes) per destination column and row.
struct Plan {
  int32_t cols, rows;
  const uint16_t* src;
  int32_t srcStepU, srcStepV;
  int32_t alpha, alphaStepU, alphaStepV;  // indexes into the source plane
  uint16_t* dst;
  int32_t dstStride;  // in pixels
  int32_t dstAlpha, dstAlphaStride;  // indexes into the destination plane
};

// Calls pixel(dst, src, alphaIndex, dstAlphaIndex) for every visible pixel;
// inlined, so no call is made per pixel.
template <typename Pixel>
inline void eachPixel(const Plan& p, Pixel pixel) {
  for (int32_t r = 0; r < p.rows; ++r) {
    uint16_t* d = p.dst + r * p.dstStride;
    const uint16_t* s = p.src + r * p.srcStepV;
    int32_t a = p.alpha + r * p.alphaStepV;
    const int32_t da = p.dstAlpha + r * p.dstAlphaStride;
    for (int32_t c = 0; c < p.cols; ++c, s += p.srcStepU, a += p.alphaStepU) pixel(d + c, *s, a, da + c);
  }
}

// Transforms 0 and 1 keep rows whole. A source row below its destination on
// the same surface is moved first, so drawing an image into itself reads no
// row it has already written.
void moveRows(const Plan& p, bool sameSurface) {
  const size_t bytes = static_cast<size_t>(p.cols) * 2;
  const bool upwards = sameSurface && p.srcStepV > 0 && p.dst > p.src;
  for (int32_t i = 0; i < p.rows; ++i) {
    const int32_t r = upwards ? p.rows - 1 - i : i;
    std::memmove(p.dst + r * p.dstStride, p.src + r * p.srcStepV, bytes);
  }
}

}  // namespace

void blitImage(const RasterContext& g, const ImageSurface* source, int32_t x, int32_t y, int32_t anchor, int32_t xs,
               int32_t ys, int32_t w, int32_t h, int32_t transform, bool useAlpha, bool copyAlpha,
               const uint8_t* sourceAlpha, uint8_t* destAlpha) {
  if (source == nullptr) return;
  // In 64 bits: xs + w passes 2^31 for w near 2^31 - 1.
  if (transform < kTransNone || transform > kTransMirrorRot90 || xs < 0 || ys < 0 ||
      static_cast<int64_t>(xs) + w > source->width || static_cast<int64_t>(ys) + h > source->height)
    Vylo_ThrowByKind(kIllegalArgument);
  if (g.surface == nullptr) return;  // a Graphics with nothing to draw into
  const bool swap = transform >= kTransMirrorRot270;
  const int64_t width = swap ? h : w, height = swap ? w : h;
  int64_t x0 = x, y0 = y;
  if (anchor & kAnchorHCenter) x0 -= width >> 1;
  else if (anchor & kAnchorRight) x0 -= width;
  if (anchor & kAnchorVCenter) y0 -= height >> 1;
  else if (anchor & kAnchorBottom) y0 -= height;
  const int64_t cx1 = std::max<int64_t>(x0, g.clipX1), cx2 = std::min<int64_t>(x0 + width, g.clipX2);
  const int64_t cy1 = std::max<int64_t>(y0, g.clipY1), cy2 = std::min<int64_t>(y0 + height, g.clipY2);
  if (cx1 >= cx2 || cy1 >= cy2) return;

  // Inside the clip everything fits 32 bits again.
  const auto u0 = static_cast<int32_t>(cx1 - x0), v0 = static_cast<int32_t>(cy1 - y0);
  const Walk k = walkOf(transform, w, h);
  const int32_t sx = xs + k.sx0 + k.sxu * u0 + k.sxv * v0, sy = ys + k.sy0 + k.syu * u0 + k.syv * v0;
  const int32_t srcPitch = source->stride / 2, alphaPitch = source->width;
  const ImageSurface& dest = *g.surface;
  Plan p;
  p.cols = static_cast<int32_t>(cx2 - cx1);
  p.rows = static_cast<int32_t>(cy2 - cy1);
  p.src = surfaceRow(*source, sy) + sx;
  p.srcStepU = k.syu * srcPitch + k.sxu;
  p.srcStepV = k.syv * srcPitch + k.sxv;
  // Plane indexes only where a plane exists: its length bounds them.
  p.alpha = sourceAlpha != nullptr ? sy * alphaPitch + sx : 0;
  p.alphaStepU = sourceAlpha != nullptr ? k.syu * alphaPitch + k.sxu : 0;
  p.alphaStepV = sourceAlpha != nullptr ? k.syv * alphaPitch + k.sxv : 0;
  p.dst = surfaceRow(dest, static_cast<int32_t>(cy1)) + cx1;
  p.dstStride = dest.stride / 2;
  // A transparent mutable destination has a plane of its own to keep.
  uint8_t* plane = copyAlpha ? destAlpha : g.alphaPlane;
  p.dstAlpha = plane != nullptr ? static_cast<int32_t>(cy1) * dest.width + static_cast<int32_t>(cx1) : 0;
  p.dstAlphaStride = plane != nullptr ? dest.width : 0;

  const uint16_t flags = source->flags;
  const bool transparent = (flags & kSurfaceTransparent) != 0, keyed = (flags & kSurfaceKeyColour) != 0;
  if (!copyAlpha && plane != nullptr) {
    const bool keyedSource = useAlpha && transparent && keyed;
    const uint8_t* alphas = useAlpha && transparent && !keyed ? sourceAlpha : nullptr;
    const uint16_t key = source->keyColour;
    eachPixel(p, [=](uint16_t* d, uint16_t s, int32_t a, int32_t da) {
      const uint32_t alpha = keyedSource ? (s == key ? 0 : 255) : alphas != nullptr ? alphas[a] : 255;
      compositeOver(d, plane + da, s, alpha);
    });
  } else if (useAlpha && transparent && keyed) {
    const uint16_t key = source->keyColour;
    eachPixel(p, [key](uint16_t* d, uint16_t s, int32_t, int32_t) {
      if (s != key) *d = s;
    });
  } else if (useAlpha && transparent && sourceAlpha != nullptr && (flags & kSurfacePartialAlpha)) {
    eachPixel(p, [sourceAlpha](uint16_t* d, uint16_t s, int32_t a, int32_t) {
      const uint32_t alpha = sourceAlpha[a];
      if (alpha == 255) *d = s;
      else if (alpha != 0) *d = blend565(*d, s, alpha);
    });
  } else if (useAlpha && transparent && sourceAlpha != nullptr) {
    eachPixel(p, [sourceAlpha](uint16_t* d, uint16_t s, int32_t a, int32_t) {
      if (sourceAlpha[a] != 0) *d = s;
    });
  } else if (copyAlpha && transparent && !keyed && sourceAlpha != nullptr && destAlpha != nullptr) {
    eachPixel(p, [sourceAlpha, destAlpha](uint16_t* d, uint16_t s, int32_t a, int32_t da) {
      *d = s;
      destAlpha[da] = sourceAlpha[a];
    });
  } else if (transform == kTransNone || transform == kTransMirrorRot180) {
    moveRows(p, source == g.surface);
  } else {
    eachPixel(p, [](uint16_t* d, uint16_t s, int32_t, int32_t) { *d = s; });
  }
}

void drawImageNative(const RasterContext& g, int32_t x, int32_t y, int32_t anchor, const ImageSurface* source,
                     const uint8_t* sourceAlpha) {
  if (source == nullptr) return;
  blitImage(g, source, x, y, anchor, 0, 0, source->width, source->height, kTransNone, true, false, sourceAlpha,
            nullptr);
}

}  // namespace vylo::graphics
