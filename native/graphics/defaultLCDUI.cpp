// The drawing natives of javax.microedition.lcdui.Graphics and the pixel
// natives of Image. Each reads the context's state from its fields, stores
// the destination's surface in the native word (the record array may have
// moved since the last call, so the word is set afresh every time), adds the
// translation and calls the rasteriser, the blitter or the text renderer.
// A context without a destination surface draws nowhere. Ranges are checked
// by subtraction or in 64 bits, so no length near 2^31 wraps past an array.
#include <algorithm>
#include <cstdint>

#include "generated/rom_layout.h"
#include "native/graphics/blit_image.h"
#include "native/graphics/graphics_state.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/image_memory.h"
#include "native/graphics/pixel_transfer.h"
#include "native/graphics/raster_primitives.h"
#include "native/graphics/surface_helpers.h"
#include "native/graphics/text_draw.h"
#include "native/graphics/java_fields.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;
using namespace vylo::graphics;
namespace gfx = vylo::romlayout::Graphics;
namespace font = vylo::romlayout::Font;
namespace img = vylo::romlayout::Image;

namespace {

constexpr int32_t kNullPointer = 0;
constexpr int32_t kArrayIndex = 1;
constexpr int32_t kStringIndex = 16;
constexpr int32_t kIllegalArgument = 17;

bool prepare(ObjectHeader* g, RasterContext* rc) { return prepare(g, rc, intField(g, gfx::field_stroke)); }

int32_t tx(ObjectHeader* g, int32_t x) { return wrapAdd(x, intField(g, gfx::field_transX)); }
int32_t ty(ObjectHeader* g, int32_t y) { return wrapAdd(y, intField(g, gfx::field_transY)); }

// 0 is valid; else one horizontal and one vertical constant below 128,
// sharing no bit with the forbidden ones.
bool checkAnchor(int32_t anchor, int32_t forbidden) {
  if (anchor == 0) return true;
  if (anchor < 1 || anchor > 127 || (anchor & forbidden) != 0) return false;
  const int32_t h = anchor & (kAnchorHCenter | kAnchorLeft | kAnchorRight);
  const int32_t v = anchor & (kAnchorVCenter | kAnchorTop | kAnchorBottom | kAnchorBaseline);
  return h != 0 && (h & (h - 1)) == 0 && v != 0 && (v & (v - 1)) == 0;
}

void text(ObjectHeader* g, int32_t x, int32_t y, int32_t anchor, const uint16_t* chars, int32_t count) {
  RasterContext rc;
  if (!prepare(g, &rc)) return;
  ObjectHeader* f = refField(g, gfx::field_font);
  if (f == nullptr) return;
  drawText(&rc, intField(f, font::field_face), intField(f, font::field_style), intField(f, font::field_size),
           tx(g, x), ty(g, y), anchor, chars, count);
}

// Arc angles: the start of the swept range, reduced to -359..359, and the
// extent as a magnitude.
int32_t arcStart(int32_t start, int32_t arc) {
  const int64_t s = arc < 0 ? static_cast<int64_t>(start) + arc : start;
  return static_cast<int32_t>((s + 360) % 360);
}
int32_t arcExtent(int32_t arc) {
  return static_cast<int32_t>(std::min<int64_t>(arc < 0 ? -static_cast<int64_t>(arc) : arc, INT32_MAX));
}

}  // namespace

extern "C" {

void vylo_native_Graphics_drawLine(ObjectHeader* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  RasterContext rc;
  if (prepare(g, &rc)) rasterLine(&rc, tx(g, x1), ty(g, y1), tx(g, x2), ty(g, y2));
}

void vylo_native_Graphics_fillRect(ObjectHeader* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  RasterContext rc;
  if (prepare(g, &rc, kStrokeSolid)) rasterFillRect(&rc, tx(g, x), ty(g, y), w, h);
}

void vylo_native_Graphics_drawRect(ObjectHeader* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  RasterContext rc;
  if (prepare(g, &rc)) rasterDrawRect(&rc, tx(g, x), ty(g, y), w, h);
}

void vylo_native_Graphics_drawRoundRect(ObjectHeader* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcW,
                                        int32_t arcH) {
  RasterContext rc;
  if (!prepare(g, &rc)) return;
  if (w < 2 || h < 2) rasterDrawRect(&rc, tx(g, x), ty(g, y), w, h);
  else rasterDrawRoundRect(&rc, tx(g, x), ty(g, y), w, h, arcW, arcH);
}

void vylo_native_Graphics_fillRoundRect(ObjectHeader* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcW,
                                        int32_t arcH) {
  RasterContext rc;
  if (!prepare(g, &rc, kStrokeSolid)) return;
  if (w < 3 || h < 3) rasterFillRect(&rc, tx(g, x), ty(g, y), w, h);
  else rasterFillRoundRect(&rc, tx(g, x), ty(g, y), w, h, arcW, arcH);
}

void vylo_native_Graphics_fillArc(ObjectHeader* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start,
                                  int32_t arc) {
  RasterContext rc;
  if (prepare(g, &rc, kStrokeSolid)) rasterFillArc(&rc, tx(g, x), ty(g, y), w, h, arcStart(start, arc), arcExtent(arc));
}

void vylo_native_Graphics_drawArc(ObjectHeader* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start,
                                  int32_t arc) {
  RasterContext rc;
  if (prepare(g, &rc)) rasterDrawArc(&rc, tx(g, x), ty(g, y), w, h, arcStart(start, arc), arcExtent(arc));
}

void vylo_native_Graphics_fillTriangle(ObjectHeader* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                       int32_t y3) {
  RasterContext rc;
  if (prepare(g, &rc, kStrokeSolid))
    rasterFillTriangle(&rc, tx(g, x1), ty(g, y1), tx(g, x2), ty(g, y2), tx(g, x3), ty(g, y3));
}

void vylo_native_Graphics_drawString(ObjectHeader* g, StringObject* str, int32_t x, int32_t y, int32_t anchor) {
  if (str == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (!checkAnchor(anchor, kAnchorVCenter)) Vylo_ThrowByKind(kIllegalArgument);
  text(g, x, y, anchor, stringChars(str), str->count);
}

void vylo_native_Graphics_drawSubstring(ObjectHeader* g, StringObject* str, int32_t offset, int32_t len, int32_t x,
                                        int32_t y, int32_t anchor) {
  if (str == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (offset < 0 || len < 0 || offset > str->count || len > str->count - offset) Vylo_ThrowByKind(kStringIndex);
  if (!checkAnchor(anchor, kAnchorVCenter)) Vylo_ThrowByKind(kIllegalArgument);
  text(g, x, y, anchor, stringChars(str) + offset, len);
}

void vylo_native_Graphics_drawChar(ObjectHeader* g, int32_t ch, int32_t x, int32_t y, int32_t anchor) {
  if (!checkAnchor(anchor, kAnchorVCenter)) Vylo_ThrowByKind(kIllegalArgument);
  const auto c = static_cast<uint16_t>(ch);
  text(g, x, y, anchor, &c, 1);
}

void vylo_native_Graphics_drawChars(ObjectHeader* g, ArrayObject* data, int32_t offset, int32_t len, int32_t x,
                                    int32_t y, int32_t anchor) {
  if (data == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (offset < 0 || len < 0 || offset > data->length || len > data->length - offset) Vylo_ThrowByKind(kArrayIndex);
  if (!checkAnchor(anchor, kAnchorVCenter)) Vylo_ThrowByKind(kIllegalArgument);
  text(g, x, y, anchor, arrayData<uint16_t>(data) + offset, len);
}

void vylo_native_Graphics_drawImage(ObjectHeader* g, ObjectHeader* image, int32_t x, int32_t y, int32_t anchor) {
  if (image == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (!checkAnchor(anchor, kAnchorBaseline)) Vylo_ThrowByKind(kIllegalArgument);
  RasterContext rc;
  if (!prepare(g, &rc)) return;
  const ImageSurface* source = imageSurface(image);
  if (source == nullptr) return;  // an image without a store is empty
  drawImageNative(rc, tx(g, x), ty(g, y), anchor, source, imageAlphaPlane(source, image));
}

void vylo_native_Graphics_drawRegion(ObjectHeader* g, ObjectHeader* image, int32_t xs, int32_t ys, int32_t w,
                                     int32_t h, int32_t transform, int32_t x, int32_t y, int32_t anchor) {
  if (image == nullptr) Vylo_ThrowByKind(kNullPointer);
  const ImageSurface* source = imageSurface(image);
  ImageSurface* dest = destinationSurface(g);
  const int32_t sw = source != nullptr ? source->width : 0, sh = source != nullptr ? source->height : 0;
  if ((source != nullptr && source == dest) || h < 0 || w < 0 || xs < 0 || ys < 0 || transform < 0 ||
      transform > 7 || !checkAnchor(anchor, kAnchorBaseline) || w > sw - xs || h > sh - ys)
    Vylo_ThrowByKind(kIllegalArgument);
  RasterContext rc;
  if (source == nullptr || !prepare(g, &rc)) return;
  blitImage(rc, source, tx(g, x), ty(g, y), anchor, xs, ys, w, h, transform, true, false,
            imageAlphaPlane(source, image), nullptr);
}

void vylo_native_Graphics_drawRGB(ObjectHeader* g, ArrayObject* rgb, int32_t offset, int32_t scanlength, int32_t x,
                                  int32_t y, int32_t w, int32_t h, int32_t processAlpha) {
  if (rgb == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (w == 0 || h == 0) return;
  RasterContext rc;
  if (!prepare(g, &rc)) {
    rc = RasterContext{};  // still checks the array range: nothing is drawn
  }
  drawRgbNative(rc, rgb, offset, scanlength, tx(g, x), ty(g, y), w, h, processAlpha);
}

void vylo_native_Graphics_copyArea(ObjectHeader* g, int32_t xs, int32_t ys, int32_t w, int32_t h, int32_t xd,
                                   int32_t yd, int32_t anchor) {
  RasterContext rc;
  if (!prepare(g, &rc) || *(reinterpret_cast<uint8_t*>(g) + gfx::field_screenBehaviour) != 0) {
    Vylo_ThrowByClassName("java/lang/IllegalStateException");
    return;
  }
  copyAreaNative(rc, tx(g, xs), ty(g, ys), w, h, tx(g, xd), ty(g, yd), anchor);
}

int32_t vylo_native_Graphics_getDisplayColor(ObjectHeader*, int32_t rgb) {
  return static_cast<int32_t>(OPL_gfx_565ToRgb(OPL_gfx_rgbTo565(static_cast<uint32_t>(rgb))));
}

int32_t vylo_native_Graphics_setGraphicsColor(int32_t argb, int32_t, int32_t) {
  return OPL_gfx_rgbTo565(static_cast<uint32_t>(argb));
}

void vylo_native_Image_getRGB(ObjectHeader* image, ArrayObject* rgb, int32_t offset, int32_t scanlength, int32_t x,
                              int32_t y, int32_t w, int32_t h) {
  if (rgb == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (w == 0 || h == 0) return;
  // An image without a store reads as 0 x 0.
  getRgbNative(rgb, offset, scanlength, x, y, w, h, imageSurface(image), image);
}

void vylo_native_Image_finalize(ObjectHeader* image) { imageReleaseMemory(imageSurface(image)); }

}  // extern "C"
