// The Java Image as the image store sees it: two reference fields, the byte
// array holding its ImageSurface record and, for an immutable image with
// transparency, the byte array of its alpha plane (one byte per pixel, rows
// without padding, 0 transparent to 255 opaque).
#pragma once

#include <cstdint>

#include "native/graphics/image_surface.h"
#include "layout/object_layout.h"

namespace vylo::graphics {

constexpr int32_t kImageRecordField = 0;  // `which` of allocPixelArray
constexpr int32_t kImageAlphaField = 1;

// Byte offsets of the two fields in an Image object, stated once by the
// image natives from the class's layout.
struct ImageFieldOffsets {
  int32_t record;
  int32_t alpha;
};
void setImageFieldOffsets(ImageFieldOffsets offsets);

ArrayObject* imageArray(ObjectHeader* image, int32_t which);
void clearImageArray(ObjectHeader* image, int32_t which);

// The address of the image's ImageSurface (the first element of its record
// array), or 0 for a null image or one without a record.
uint32_t nativeDataAddress(ObjectHeader* image);
inline ImageSurface* imageSurface(ObjectHeader* image) {
  return reinterpret_cast<ImageSurface*>(static_cast<uintptr_t>(nativeDataAddress(image)));
}

// The alpha bytes, exactly when the surface has flag 2 without flag 8 and
// the image holds an alpha array covering it; else null.
uint8_t* imageAlphaPlane(const ImageSurface* surface, ObjectHeader* image);

// A new Java byte array of `size` bytes stored in the image's record field
// (which 0) or alpha field (which 1) and returned; size -1 clears the record
// field and returns null. OutOfMemoryError when the heap refuses it. The
// image may move during the allocation: it is pushed as a root meanwhile.
ArrayObject* allocPixelArray(ObjectHeader* image, int32_t size, int32_t which);

}  // namespace vylo::graphics
