// The natives of com.vylo.nokia.NokiaGraphicsImpl: 16-bit pixel arrays,
// ARGB triangles and polygons, image drawing with a transform, and the
// alpha of the context's colour. They draw with the Graphics's translation,
// clip and surface. Array ranges are checked in 64 bits, so no length near
// 2^31 wraps past an array.
#include <algorithm>
#include <cstdint>

#include "generated/rom_layout.h"
#include "native/graphics/blit_image.h"
#include "native/graphics/direct_pixels.h"
#include "native/graphics/graphics_state.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/raster_primitives.h"
#include "native/graphics/surface_helpers.h"
#include "native/graphics/java_fields.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;
using namespace vylo::graphics;
namespace gfx = vylo::romlayout::Graphics;
namespace nokia = vylo::romlayout::NokiaGraphicsImpl;

namespace {

constexpr int32_t kNullPointer = 0;
constexpr int32_t kArrayIndex = 1;
constexpr int32_t kIllegalArgument = 17;
constexpr int32_t kOutOfMemory = 18;

ObjectHeader* graphicsOf(ObjectHeader* self) { return refField(self, nokia::field_graphics); }

int32_t tx(ObjectHeader* g, int32_t x) { return wrapAdd(x, intField(g, gfx::field_transX)); }
int32_t ty(ObjectHeader* g, int32_t y) { return wrapAdd(y, intField(g, gfx::field_transY)); }

bool checkAnchor(int32_t anchor, int32_t forbidden) {
  if (anchor == 0) return true;
  if (anchor < 1 || anchor > 127 || (anchor & forbidden) != 0) return false;
  const int32_t h = anchor & (kAnchorHCenter | kAnchorLeft | kAnchorRight);
  const int32_t v = anchor & (kAnchorVCenter | kAnchorTop | kAnchorBottom | kAnchorBaseline);
  return h != 0 && (h & (h - 1)) == 0 && v != 0 && (v & (v - 1)) == 0;
}

bool sixteenBitFormat(int32_t f) { return f == kFormat444 || f == kFormat565 || f == kFormat4444; }

// offset + scanlength * (height - 1) + width must stay within the array.
void checkPixelRange(const ArrayObject* a, int32_t offset, int32_t scanlength, int32_t width, int32_t height) {
  if (offset < 0 || scanlength < 0 || offset > a->length) Vylo_ThrowByKind(kArrayIndex);
  const int64_t end = static_cast<int64_t>(offset) + static_cast<int64_t>(scanlength) * (static_cast<int64_t>(height) - 1) + width;
  if (end > a->length) Vylo_ThrowByKind(kArrayIndex);
}

// The manipulation's transform code: counter-clockwise rotations, then flips.
int32_t transformOf(int32_t manipulation) {
  int32_t code;
  switch (manipulation & 0x1FFF) {
    case 0: code = 0; break;
    case 90: code = 6; break;
    case 180: code = 3; break;
    case 270: code = 5; break;
    default: Vylo_ThrowByKind(kIllegalArgument);
  }
  const bool h = (manipulation & 0x2000) != 0, v = (manipulation & 0x4000) != 0, turned = code == 5 || code == 6;
  if (h && v) code ^= 3;
  else if (h) code ^= turned ? 1 : 2;
  else if (v) code ^= turned ? 2 : 1;
  return code;
}

// For a coloured shape the context's colour and device colour are argb's
// while it is drawn.
struct ShapeColour {
  ObjectHeader* g;
  int32_t colour, device;
  ShapeColour(ObjectHeader* graphics, int32_t argb) : g(graphics) {
    colour = intField(g, gfx::field_colour);
    device = intField(g, gfx::field_deviceColour);
    intField(g, gfx::field_colour) = argb;
    intField(g, gfx::field_deviceColour) = OPL_gfx_rgbTo565(static_cast<uint32_t>(argb));
  }
  void restore() const {
    intField(g, gfx::field_colour) = colour;
    intField(g, gfx::field_deviceColour) = device;
  }
};

void checkPolygon(ArrayObject* xs, int32_t xOffset, ArrayObject* ys, int32_t yOffset, int32_t n) {
  if (xs == nullptr || ys == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (xOffset < 0 || yOffset < 0 || static_cast<int64_t>(xOffset) + n > xs->length ||
      static_cast<int64_t>(yOffset) + n > ys->length)
    Vylo_ThrowByKind(kArrayIndex);
}

}  // namespace

extern "C" {

void vylo_native_NokiaGraphicsImpl_drawPixels(ObjectHeader* self, ArrayObject* pixels, int32_t transparency,
                                              int32_t offset, int32_t scanlength, int32_t x, int32_t y,
                                              int32_t width, int32_t height, int32_t manipulation, int32_t format) {
  if (!sixteenBitFormat(format)) Vylo_ThrowByKind(kIllegalArgument);
  if (width < 0 || height < 0 || manipulation < 0 || manipulation >= 0x8000) Vylo_ThrowByKind(kIllegalArgument);
  const int32_t code = transformOf(manipulation);
  if (pixels == nullptr) Vylo_ThrowByKind(kNullPointer);
  checkPixelRange(pixels, offset, scanlength, width, height);
  if (width == 0 || height == 0) return;
  ObjectHeader* g = graphicsOf(self);
  RasterContext rc;
  if (!prepare(g, &rc, kStrokeSolid)) return;
  transferPixels(rc, tx(g, x), ty(g, y), width, height, arrayData<uint16_t>(pixels) + offset, scanlength, code, format,
                 transparency != 0);
}

void vylo_native_NokiaGraphicsImpl_getPixelsInt(ObjectHeader* self, ArrayObject* pixels, int32_t offset,
                                                int32_t scanlength, int32_t x, int32_t y, int32_t width,
                                                int32_t height, int32_t format) {
  if ((format != kFormat888 && format != kFormat8888) || x < 0 || y < 0 || width < 0 || height < 0)
    Vylo_ThrowByKind(kIllegalArgument);
  if (pixels == nullptr) Vylo_ThrowByKind(kNullPointer);
  checkPixelRange(pixels, offset, scanlength, width, height);
  if (width == 0 || height == 0) return;
  ObjectHeader* g = graphicsOf(self);
  const ImageSurface* s = destinationSurface(g);
  if (s != nullptr) readPixels32(*s, tx(g, x), ty(g, y), width, height, arrayData<int32_t>(pixels) + offset, scanlength);
}

void vylo_native_NokiaGraphicsImpl_getPixelsShort(ObjectHeader* self, ArrayObject* pixels, int32_t offset,
                                                  int32_t scanlength, int32_t x, int32_t y, int32_t width,
                                                  int32_t height, int32_t format) {
  if (!sixteenBitFormat(format) || x < 0 || y < 0 || width < 0 || height < 0) Vylo_ThrowByKind(kIllegalArgument);
  if (pixels == nullptr) Vylo_ThrowByKind(kNullPointer);
  checkPixelRange(pixels, offset, scanlength, width, height);
  if (width == 0 || height == 0) return;
  ObjectHeader* g = graphicsOf(self);
  const ImageSurface* s = destinationSurface(g);
  if (s != nullptr)
    readPixels16(*s, tx(g, x), ty(g, y), width, height, arrayData<uint16_t>(pixels) + offset, scanlength, format);
}

void vylo_native_NokiaGraphicsImpl_drawTriangle(ObjectHeader* self, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                                int32_t x3, int32_t y3, int32_t argb) {
  if (static_cast<uint32_t>(argb) < 0x01000000u) return;
  ObjectHeader* g = graphicsOf(self);
  const ShapeColour colour(g, argb);
  RasterContext rc;
  if (prepare(g, &rc, intField(g, gfx::field_stroke))) {
    rasterLine(&rc, tx(g, x1), ty(g, y1), tx(g, x2), ty(g, y2));
    rasterLine(&rc, tx(g, x2), ty(g, y2), tx(g, x3), ty(g, y3));
    rasterLine(&rc, tx(g, x3), ty(g, y3), tx(g, x1), ty(g, y1));
  }
  colour.restore();
}

void vylo_native_NokiaGraphicsImpl_fillTriangle(ObjectHeader* self, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                                int32_t x3, int32_t y3, int32_t argb) {
  if (static_cast<uint32_t>(argb) < 0x01000000u) return;
  ObjectHeader* g = graphicsOf(self);
  const ShapeColour colour(g, argb);
  RasterContext rc;
  if (prepare(g, &rc, kStrokeSolid))
    rasterFillTriangle(&rc, tx(g, x1), ty(g, y1), tx(g, x2), ty(g, y2), tx(g, x3), ty(g, y3));
  colour.restore();
}

void vylo_native_NokiaGraphicsImpl_drawPolygon(ObjectHeader* self, ArrayObject* xs, int32_t xOffset, ArrayObject* ys,
                                               int32_t yOffset, int32_t n, int32_t argb) {
  checkPolygon(xs, xOffset, ys, yOffset, n);
  if (n < 1 || static_cast<uint32_t>(argb) < 0x01000000u) return;
  ObjectHeader* g = graphicsOf(self);
  const ShapeColour colour(g, argb);
  RasterContext rc;
  if (prepare(g, &rc, intField(g, gfx::field_stroke))) {
    const int32_t* px = arrayData<int32_t>(xs) + xOffset;
    const int32_t* py = arrayData<int32_t>(ys) + yOffset;
    rasterLine(&rc, tx(g, px[n - 1]), ty(g, py[n - 1]), tx(g, px[0]), ty(g, py[0]));
    for (int32_t i = 0; i + 1 < n; ++i) rasterLine(&rc, tx(g, px[i]), ty(g, py[i]), tx(g, px[i + 1]), ty(g, py[i + 1]));
  }
  colour.restore();
}

void vylo_native_NokiaGraphicsImpl_fillPolygon(ObjectHeader* self, ArrayObject* xs, int32_t xOffset, ArrayObject* ys,
                                               int32_t yOffset, int32_t n, int32_t argb) {
  checkPolygon(xs, xOffset, ys, yOffset, n);
  if (n < 1 || static_cast<uint32_t>(argb) < 0x01000000u) return;
  ObjectHeader* g = graphicsOf(self);
  const ShapeColour colour(g, argb);
  RasterContext rc;
  bool drawn = true;
  if (prepare(g, &rc, kStrokeSolid))
    drawn = tryRasterFillPolygon(&rc, arrayData<int32_t>(xs) + xOffset, arrayData<int32_t>(ys) + yOffset, n,
                                 intField(g, gfx::field_transX), intField(g, gfx::field_transY));
  colour.restore();
  if (!drawn) Vylo_ThrowByKind(kOutOfMemory);
}

void vylo_native_NokiaGraphicsImpl_drawImageNative(ObjectHeader* self, ObjectHeader* image, int32_t xs, int32_t ys,
                                                   int32_t w, int32_t h, int32_t transform, int32_t x, int32_t y,
                                                   int32_t anchor) {
  if (image == nullptr) Vylo_ThrowByKind(kNullPointer);
  const ImageSurface* source = imageSurface(image);
  const int32_t sw = source != nullptr ? source->width : 0, sh = source != nullptr ? source->height : 0;
  if (h < 0 || w < 0 || !checkAnchor(anchor, kAnchorBaseline) || xs < 0 || ys < 0 || transform < 0 ||
      transform > 7 || w > sw - xs || h > sh - ys)
    Vylo_ThrowByKind(kIllegalArgument);
  ObjectHeader* g = graphicsOf(self);
  RasterContext rc;
  if (source == nullptr || source == destinationSurface(g) || !prepare(g, &rc, kStrokeSolid)) return;
  blitImage(rc, source, tx(g, x), ty(g, y), anchor, xs, ys, w, h, transform, true, false,
            imageAlphaPlane(source, image), nullptr);
}

int32_t vylo_native_NokiaGraphicsImpl_getNativePixelFormat(ObjectHeader*) { return kFormat565; }

void vylo_native_NokiaGraphicsImpl_setAlpha(ObjectHeader*, ObjectHeader* g, int32_t alpha) {
  if (g == nullptr) Vylo_ThrowByKind(kNullPointer);
  int32_t& colour = intField(g, gfx::field_colour);
  colour = static_cast<int32_t>((static_cast<uint32_t>(colour) & 0xFFFFFFu) | static_cast<uint32_t>(alpha) << 24);
}

}  // extern "C"
