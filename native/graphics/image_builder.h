// ImageBuilder: the one way a decoder or an image-creating native fills a
// new image. The caller pushes its Image reference as a root and passes the
// variable (the holder); the builder finds the record array and the alpha
// plane through it and pushes both as interior roots, so they stay in place
// while it writes. The builder itself lives in a Java byte array kept by a
// root it pushes: a throw leaves nothing allocated behind. Every root goes
// when the caller restores the native-call state's top, after destroy.
//
// Surface flags (image_surface.h): 1 mutable, 2 transparency, 4 partial
// alpha in the plane, 8 a key colour instead of a plane.
#pragma once

#include <cstdint>

#include "native/graphics/image_surface.h"
#include "layout/object_layout.h"

namespace vylo::graphics {

struct ImageBuilder;

constexpr int32_t kRowRgb = 1;  // writeRow: 3 bytes per pixel, R G B
constexpr int32_t kRowIndexed = 0;  // one byte per pixel: a palette index, or 3-3-2 without a palette
constexpr int32_t kMaxSurfaceSide = 65535;  // the record keeps 16-bit sizes

using AllocArrayFn = ArrayObject* (*)(ObjectHeader* image, int32_t size, int32_t which);
using DropAlphaFn = void (*)(ImageBuilder* self);

// In this order.
struct ImageBuilderOps {
  // Up to 256 ARGB entries; an entry with alpha bits set draws the key colour.
  void (*setPalette)(ImageBuilder* self, const uint32_t* palette, int32_t count);
  int32_t (*recordSize)(ImageBuilder* self);
  // Counts the pixel bytes against the limit and makes the bitmap: white for
  // a mutable image, cleared otherwise. A side above 65535:
  // IllegalArgumentException, before anything is allocated. alpha non-zero
  // makes the image an alpha array of w * h bytes when it has none. 0 when
  // the image has no record.
  int32_t (*allocSurface)(ImageBuilder* self, int32_t w, int32_t h, int32_t alpha);
  void (*writeRow)(ImageBuilder* self, int32_t row, const uint8_t* data, const uint8_t* alpha, int32_t format);
  void (*writeIndexedRow)(ImageBuilder* self, int32_t row, const uint8_t* data);
  void (*copySurface)(ImageBuilder* self, const ImageSurface* source);
  DropAlphaFn dropAlpha;
  void (*copyRegion)(ImageBuilder* self, const ImageSurface* source, const uint8_t* sourceAlpha, int32_t x, int32_t y,
                     int32_t w, int32_t h, int32_t transform);
  void (*writeArgb)(ImageBuilder* self, const uint32_t* argb, int32_t w, int32_t h, int32_t processAlpha);
  void (*destroy)(ImageBuilder* self);
  void (*getSize)(ImageBuilder* self, int32_t* w, int32_t* h);
  AllocArrayFn allocArray;
  void (*setTransparentColour)(ImageBuilder* self, uint32_t rgb, int32_t index);
  void (*finishAlpha)(ImageBuilder* self);
};

struct ImageBuilder {
  int32_t sampleDepth;  // 8: the index width writeIndexedRow takes
  ImageBuilder* self;
  ImageSurface* surface;  // inside the image's record array; null before allocSurface
  uint8_t* alphaPlane;  // width * height bytes, or null
  ObjectHeader** holder;  // the caller's rooted variable holding the Image
  ImageBuilderOps ops;
  ImageSurface* currentSurface;
  uint32_t* palette;  // paletteEntries once set, else null
  int32_t isMutable;
  // The builder's own:
  int32_t paletteCount;
  ArrayObject* storage;  // the byte array holding this builder
  uint32_t paletteEntries[256];
};

// A builder whose table holds the given allocator and alpha dropper (the
// image natives pass allocPixelArray and dropImageAlpha); null when the heap
// has no room for it (the caller raises OutOfMemoryError).
ImageBuilder* createImageBuilder(int32_t isMutable, AllocArrayFn allocArray, DropAlphaFn dropAlpha,
                                 ObjectHeader** holder);

// The companion of allocPixelArray: clears the image's alpha field and
// forgets the builder's plane.
void dropImageAlpha(ImageBuilder* self);

}  // namespace vylo::graphics
