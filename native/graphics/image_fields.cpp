#include "native/graphics/image_fields.h"

#include "vm/fatal.h"
#include "vm/native_call_state.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kIllegalArgument = 17;
constexpr int32_t kOutOfMemory = 18;

ImageFieldOffsets offsets{};

ArrayObject** field(ObjectHeader* image, int32_t which) {
  const int32_t offset = which == kImageAlphaField ? offsets.alpha : offsets.record;
  VYLO_ASSERT(offset >= 8);  // stated, and past the object header
  return reinterpret_cast<ArrayObject**>(reinterpret_cast<uint8_t*>(image) + offset);
}

}  // namespace

void setImageFieldOffsets(ImageFieldOffsets given) { offsets = given; }

// Only immutable images have the alpha field: in a mutable one its offset
// lies past the object.
bool hasField(ObjectHeader* image, int32_t which) {
  if (image == nullptr) return false;
  if (which != kImageAlphaField) return true;
  return static_cast<uint32_t>(offsets.alpha) + 4 <= objectSize(image);
}

ArrayObject* imageArray(ObjectHeader* image, int32_t which) {
  return hasField(image, which) ? *field(image, which) : nullptr;
}

void clearImageArray(ObjectHeader* image, int32_t which) {
  if (hasField(image, which)) *field(image, which) = nullptr;
}

uint32_t nativeDataAddress(ObjectHeader* image) {
  ArrayObject* record = imageArray(image, kImageRecordField);
  if (record == nullptr || record->length < static_cast<int32_t>(sizeof(ImageSurface))) return 0;
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arrayData<uint8_t>(record)));
}

uint8_t* imageAlphaPlane(const ImageSurface* surface, ObjectHeader* image) {
  if (surface == nullptr || (surface->flags & (kSurfaceTransparent | kSurfaceKeyColour)) != kSurfaceTransparent)
    return nullptr;
  ArrayObject* alpha = imageArray(image, kImageAlphaField);
  if (alpha == nullptr || alpha->length < static_cast<int64_t>(surface->width) * surface->height) return nullptr;
  return arrayData<uint8_t>(alpha);
}

ArrayObject* allocPixelArray(ObjectHeader* image, int32_t size, int32_t which) {
  if (size == -1 && which == kImageRecordField) {
    clearImageArray(image, which);
    return nullptr;
  }
  uint32_t* top = NativeCalls::top();
  if (!hasField(image, which)) Vylo_ThrowByKind(kIllegalArgument);
  NativeCalls::pushRoot(&image);
  ArrayObject* array = Vylo_NewByteArray(size);
  if (array == nullptr) Vylo_ThrowByKind(kOutOfMemory);
  *field(image, which) = array;
  NativeCalls::restoreTop(top);
  return array;
}

}  // namespace vylo::graphics
