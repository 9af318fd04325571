#include "native/graphics/image_builder.h"

#include <algorithm>
#include <cstring>

#include "native/graphics/blit_image.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/image_memory.h"
#include "native/graphics/raster_primitives.h"
#include "native/graphics/surface_helpers.h"
#include "vm/native_call_state.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kIllegalArgument = 17;
constexpr int32_t kOutOfMemory = 18;
constexpr int32_t kPaletteEntries = 256;

// What an alpha scan found: a 0 and a value of 1..254.
struct AlphaSeen {
  bool zero = false;
  bool partial = false;
  void add(uint32_t a) {
    if (a == 0) zero = true;
    else if (a != 255) partial = true;
  }
};

// Flags 2 and 4 after an alpha plane was filled: all opaque drops the plane.
void settleAlpha(ImageBuilder* self, const AlphaSeen& seen) {
  ImageSurface* s = self->surface;
  if (!seen.zero && !seen.partial) {
    s->flags &= ~(kSurfaceTransparent | kSurfacePartialAlpha);
    self->ops.dropAlpha(self);
  } else if (seen.partial) {
    s->flags |= kSurfacePartialAlpha;
  } else {
    s->flags &= ~kSurfacePartialAlpha;
  }
}

void setPalette(ImageBuilder* self, const uint32_t* palette, int32_t count) {
  const int32_t n = palette == nullptr ? 0 : std::clamp(count, 0, kPaletteEntries);
  std::memset(self->paletteEntries, 0, sizeof self->paletteEntries);
  if (n > 0) std::memcpy(self->paletteEntries, palette, static_cast<size_t>(n) * 4);
  self->paletteCount = n;
  self->palette = n > 0 ? self->paletteEntries : nullptr;
}

int32_t recordSize(ImageBuilder*) { return sizeof(ImageSurface); }

// Takes the image's record (and its alpha array, when it has one covering
// the surface) into the builder, pushing both as interior roots.
bool attachArrays(ImageBuilder* self, int32_t w, int32_t h) {
  ObjectHeader* image = *self->holder;
  ArrayObject* record = imageArray(image, kImageRecordField);
  if (record == nullptr || record->length < static_cast<int32_t>(sizeof(ImageSurface))) return false;
  self->surface = reinterpret_cast<ImageSurface*>(arrayData<uint8_t>(record));
  NativeCalls::pushInteriorRoot(reinterpret_cast<void**>(&self->surface), &record->header);
  ArrayObject* alpha = imageArray(image, kImageAlphaField);
  if (self->alphaPlane == nullptr && alpha != nullptr && alpha->length >= static_cast<int64_t>(w) * h) {
    self->alphaPlane = arrayData<uint8_t>(alpha);
    NativeCalls::pushInteriorRoot(reinterpret_cast<void**>(&self->alphaPlane), &alpha->header);
  }
  return true;
}

int32_t allocSurface(ImageBuilder* self, int32_t w, int32_t h, int32_t alpha) {
  // The record keeps 16-bit sizes: refused before anything is allocated.
  if (w < 0 || h < 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) Vylo_ThrowByKind(kIllegalArgument);
  if (imageArray(*self->holder, kImageRecordField) == nullptr) return 0;
  const uint32_t stride = (static_cast<uint32_t>(w) * 2 + 3) & ~3u;
  const uint64_t need = static_cast<uint64_t>(stride) * static_cast<uint32_t>(h);  // up to 2^33
  imageMemoryReserve(need);  // may collect: arrays are looked up afterwards
  if (alpha != 0 && imageArray(*self->holder, kImageAlphaField) == nullptr) {
    const int64_t bytes = static_cast<int64_t>(w) * h;
    if (bytes > INT32_MAX) Vylo_ThrowByKind(kOutOfMemory);
    self->ops.allocArray(*self->holder, static_cast<int32_t>(bytes), kImageAlphaField);
  }
  if (!attachArrays(self, w, h)) return 0;
  ImageSurface* s = self->surface;
  imageReleaseMemory(s);  // a second allocSurface replaces the first bitmap
  *s = ImageSurface{};
  s->width = static_cast<uint16_t>(w);
  s->height = static_cast<uint16_t>(h);
  s->flags = self->isMutable ? kSurfaceMutable : 0;
  OPL_gfx_createDib(s);
  if (s->bitmap == 0) Vylo_ThrowByKind(kOutOfMemory);
  if (self->isMutable) {
    RasterContext rc;
    initRasterContext(&rc, s, 0, 0, w, h, 0xFFFFFFFF, kStrokeSolid);
    rasterFillRect(&rc, 0, 0, w, h);
  } else {
    // A decoder may leave pixels unwritten: they show no stale memory.
    for (int32_t y = 0; y < h; ++y) std::memset(surfaceRow(*s, y), 0, s->stride);
  }
  imageMemoryAdd(static_cast<uint32_t>(need));
  self->currentSurface = s;
  return 1;
}

// 3-3-2 bits to the high bits of each channel.
uint16_t from332(uint8_t c) {
  return static_cast<uint16_t>((c >> 5) << 13 | ((c >> 2) & 7) << 8 | (c & 3) << 3);
}

void writeRow(ImageBuilder* self, int32_t row, const uint8_t* data, const uint8_t* alpha, int32_t format) {
  ImageSurface* s = self->surface;
  if (s == nullptr || row < 0 || row >= s->height) return;
  const int32_t width = s->width;
  if (alpha != nullptr && self->alphaPlane != nullptr) {
    std::memcpy(self->alphaPlane + static_cast<size_t>(row) * width, alpha, static_cast<size_t>(width));
    s->flags |= kSurfaceTransparent;
  }
  if (data == nullptr) return;
  uint16_t* out = surfaceRow(*s, row);
  if (format == kRowRgb) {
    for (int32_t x = 0; x < width; ++x, data += 3) out[x] = OPL_gfx_rgbTo565(data[0] << 16 | data[1] << 8 | data[2]);
  } else if (format == kRowIndexed && self->palette != nullptr) {
    // setTransparentColour marks its entry with alpha bits.
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t entry = self->palette[data[x]];
      out[x] = entry > 0xFFFFFF ? s->keyColour : OPL_gfx_rgbTo565(entry);
    }
  } else if (format == kRowIndexed) {
    for (int32_t x = 0; x < width; ++x) out[x] = from332(data[x]);
  }
}

void writeIndexedRow(ImageBuilder* self, int32_t row, const uint8_t* data) {
  writeRow(self, row, data, nullptr, kRowIndexed);
}

void copySurface(ImageBuilder* self, const ImageSurface* source) {
  ImageSurface* s = self->surface;
  if (s == nullptr || source == nullptr) return;
  const int32_t rows = std::min(s->height, source->height);
  const size_t bytes = static_cast<size_t>(std::min(s->width, source->width)) * 2;
  for (int32_t y = 0; y < rows; ++y) std::memcpy(surfaceRow(*s, y), surfaceRow(*source, y), bytes);
  s->flags = (s->flags & kSurfaceMutable) |
             (source->flags & (kSurfaceTransparent | kSurfacePartialAlpha | kSurfaceKeyColour));
  s->keyColour = source->keyColour;
}

void copyRegion(ImageBuilder* self, const ImageSurface* source, const uint8_t* sourceAlpha, int32_t x, int32_t y,
                int32_t w, int32_t h, int32_t transform) {
  ImageSurface* s = self->surface;
  if (s == nullptr || source == nullptr) return;
  RasterContext rc;
  initRasterContext(&rc, s, 0, 0, s->width, s->height, 0xFFFFFFFF, kStrokeSolid);
  blitImage(rc, source, 0, 0, kAnchorTop | kAnchorLeft, x, y, w, h, transform, false, true, sourceAlpha,
            self->alphaPlane);
  // Flag 4 goes with the alpha bytes: without it partial values would draw
  // opaque while getRGB reports them.
  s->flags = (s->flags & kSurfaceMutable) |
             (source->flags & (kSurfaceTransparent | kSurfacePartialAlpha | kSurfaceKeyColour));
  s->keyColour = source->keyColour;
}

void writeArgb(ImageBuilder* self, const uint32_t* argb, int32_t w, int32_t h, int32_t processAlpha) {
  ImageSurface* s = self->surface;
  if (s == nullptr || argb == nullptr || w < 0 || h < 0) return;
  const int32_t cols = std::min<int32_t>(w, s->width), rows = std::min<int32_t>(h, s->height);
  AlphaSeen seen;
  for (int32_t y = 0; y < rows; ++y) {
    const uint32_t* in = argb + static_cast<size_t>(y) * w;
    uint16_t* out = surfaceRow(*s, y);
    uint8_t* plane = self->alphaPlane != nullptr ? self->alphaPlane + static_cast<size_t>(y) * s->width : nullptr;
    for (int32_t x = 0; x < cols; ++x) {
      out[x] = OPL_gfx_rgbTo565(in[x]);
      if (!processAlpha) continue;
      const uint32_t a = in[x] >> 24;
      seen.add(a);
      if (plane != nullptr) plane[x] = static_cast<uint8_t>(a);
    }
  }
  if (!processAlpha) {
    s->flags &= ~kSurfaceTransparent;
    return;
  }
  s->flags |= kSurfaceTransparent;
  settleAlpha(self, seen);
}

void destroy(ImageBuilder* self) {
  // The storage array goes with the roots when the caller restores the top.
  self->palette = nullptr;
  self->self = nullptr;
}

void getSize(ImageBuilder* self, int32_t* w, int32_t* h) {
  *w = self->surface != nullptr ? self->surface->width : 0;
  *h = self->surface != nullptr ? self->surface->height : 0;
}

void setTransparentColour(ImageBuilder* self, uint32_t rgb, int32_t index) {
  ImageSurface* s = self->surface;
  if (s == nullptr) return;
  s->flags |= kSurfaceTransparent | kSurfaceKeyColour;
  s->keyColour = OPL_gfx_rgbTo565(rgb);
  if (index >= 0 && index < self->paletteCount && self->palette != nullptr) self->palette[index] |= 0xFF000000u;
}

void finishAlpha(ImageBuilder* self) {
  ImageSurface* s = self->surface;
  if (s == nullptr || (s->flags & (kSurfaceTransparent | kSurfaceKeyColour)) != kSurfaceTransparent) return;
  AlphaSeen seen;
  if (const uint8_t* plane = self->alphaPlane) {
    const size_t n = static_cast<size_t>(s->width) * s->height;
    for (size_t i = 0; i < n && !(seen.zero && seen.partial); ++i) seen.add(plane[i]);
  }
  settleAlpha(self, seen);
}

}  // namespace

ImageBuilder* createImageBuilder(int32_t isMutable, AllocArrayFn allocArray, DropAlphaFn dropAlpha,
                                 ObjectHeader** holder) {
  ArrayObject* storage = Vylo_NewByteArray(sizeof(ImageBuilder));
  if (storage == nullptr) return nullptr;
  auto* b = reinterpret_cast<ImageBuilder*>(arrayData<uint8_t>(storage));
  b->storage = storage;
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&b->storage));  // also keeps it in place
  b->sampleDepth = 8;
  b->self = b;
  b->holder = holder;
  b->ops = ImageBuilderOps{setPalette, recordSize, allocSurface, writeRow,  writeIndexedRow,
                           copySurface, dropAlpha, copyRegion, writeArgb, destroy,
                           getSize, allocArray, setTransparentColour, finishAlpha};
  b->isMutable = isMutable != 0 ? 1 : 0;
  return b;
}

void dropImageAlpha(ImageBuilder* self) {
  clearImageArray(*self->holder, kImageAlphaField);
  self->alphaPlane = nullptr;
}

}  // namespace vylo::graphics
