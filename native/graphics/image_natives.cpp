// The natives that give a new Java Image its surface: a blank mutable one,
// a copy, a transformed region, decoded data, ARGB ints, or (for "icon:"
// names) none. Each roots the Java references it keeps, builds through an
// ImageBuilder and restores the native-call state's top on the way out; a
// throw restores it with the frame.
#include <cstdint>
#include <cstring>

#include "generated/rom_layout.h"
#include "native/graphics/decode_image.h"
#include "native/graphics/image_builder.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/raster_primitives.h"
#include "vm/native_call_state.h"
#include "native/graphics/java_fields.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;
using namespace vylo::graphics;
namespace img = vylo::romlayout::Image;
namespace immutable = vylo::romlayout::ImmutableImage;

namespace {

constexpr int32_t kNullPointer = 0;
constexpr int32_t kArrayIndex = 1;
constexpr int32_t kIllegalArgument = 17;
constexpr int32_t kOutOfMemory = 18;

// The image store learns where the two arrays sit in an Image.
void stateFieldOffsets() {
  setImageFieldOffsets(ImageFieldOffsets{img::field_nativeStore, immutable::field_alpha});
}

// The builder of the image held by *holder, which the caller has rooted.
ImageBuilder* builderFor(ObjectHeader** holder, int32_t isMutable) {
  stateFieldOffsets();
  ImageBuilder* b = createImageBuilder(isMutable, allocPixelArray, dropImageAlpha, holder);
  if (b == nullptr) Vylo_ThrowByKind(kOutOfMemory);
  return b;
}

// A record array for the image, and a surface of w x h in it.
void allocate(ImageBuilder* b, int32_t w, int32_t h) {
  b->ops.allocArray(*b->holder, b->ops.recordSize(b), kImageRecordField);
  b->ops.allocSurface(b, w, h, 0);
}

}  // namespace

extern "C" {

void vylo_native_Image_mutableNative(ObjectHeader* image, int32_t w, int32_t h) {
  if (w < 0 || h < 0) Vylo_ThrowByKind(kIllegalArgument);
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&image);
  ImageBuilder* b = builderFor(&image, 1);
  allocate(b, w, h);
  b->ops.destroy(b);
  NativeCalls::restoreTop(top);
}

// A mutable image all of one ARGB colour: below alpha 255 it keeps an alpha
// plane, drawn into with the pixels, so what is drawn on it blends over that
// alpha and the image is drawn elsewhere pixel by pixel with it.
void vylo_native_Image_argbFillNative(ObjectHeader* image, int32_t argb) {
  stateFieldOffsets();
  ImageSurface* s = imageSurface(image);
  if (s == nullptr || (s->flags & kSurfaceMutable) == 0) return;
  const auto alpha = static_cast<uint8_t>(static_cast<uint32_t>(argb) >> 24);
  const int32_t w = s->width, h = s->height;
  if (alpha != 255) {
    uint32_t* top = NativeCalls::top();
    NativeCalls::pushRoot(&image);
    ArrayObject* plane = allocPixelArray(image, w * h, kImageAlphaField);
    std::memset(arrayData<uint8_t>(plane), alpha, static_cast<size_t>(w) * h);
    NativeCalls::restoreTop(top);
    s = imageSurface(image);  // the record may have moved with the allocation
    s->flags |= kSurfaceTransparent | kSurfacePartialAlpha;
  }
  RasterContext rc;
  initRasterContext(&rc, s, 0, 0, w, h, static_cast<uint32_t>(argb) | 0xFF000000u, kStrokeSolid);
  rasterFillRect(&rc, 0, 0, w, h);
}

void vylo_native_Image_copyNative(ObjectHeader* image, int32_t w, int32_t h, ObjectHeader* source) {
  stateFieldOffsets();
  if (imageSurface(source) == nullptr) return;  // a source without a store copies to none
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&image);
  NativeCalls::pushRoot(&source);
  ImageBuilder* b = builderFor(&image, 0);
  allocate(b, w, h);  // takes the alpha array the new image shares with the source
  b->ops.copySurface(b, imageSurface(source));  // looked up again: the source may have moved
  b->ops.destroy(b);
  NativeCalls::restoreTop(top);
}

void vylo_native_Image_regionNative(ObjectHeader* image, ObjectHeader* source, int32_t x, int32_t y, int32_t w,
                                    int32_t h, int32_t transform) {
  stateFieldOffsets();
  if (imageSurface(source) == nullptr) return;
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&image);
  NativeCalls::pushRoot(&source);
  ImageBuilder* b = builderFor(&image, 0);
  allocate(b, intField(image, img::field_width), intField(image, img::field_height));
  const ImageSurface* s = imageSurface(source);
  // The new image has an alpha array only when the source has one to give.
  const uint8_t* sourceAlpha = b->alphaPlane != nullptr ? imageAlphaPlane(s, source) : nullptr;
  b->ops.copyRegion(b, s, sourceAlpha, x, y, w, h, transform);
  b->ops.destroy(b);
  NativeCalls::restoreTop(top);
}

void vylo_native_Image_decodeNative(ObjectHeader* image, ArrayObject* data, int32_t offset, int32_t length) {
  if (data == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (offset < 0 || length < 0 || offset > data->length || length > data->length - offset)
    Vylo_ThrowByKind(kArrayIndex);
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&image);
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&data));
  const uint8_t* bytes = arrayData<uint8_t>(data) + offset;
  NativeCalls::pushInteriorRoot(reinterpret_cast<void**>(const_cast<uint8_t**>(&bytes)), &data->header);
  ImageBuilder* b = builderFor(&image, 0);
  if (decodeImage(b, bytes, length) != 0) {
    int32_t w = 0, h = 0;
    b->ops.getSize(b, &w, &h);
    intField(image, img::field_width) = w;
    intField(image, img::field_height) = h;
  }
  b->ops.destroy(b);
  NativeCalls::restoreTop(top);
}

void vylo_native_Image_rgbNative(ObjectHeader* image, ArrayObject* argb, int32_t w, int32_t h,
                                 int32_t processAlpha) {
  if (argb == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (w < 0 || h < 0) Vylo_ThrowByKind(kIllegalArgument);
  // In 64 bits: 65536 x 65536 must not wrap to 0.
  const int64_t pixels = static_cast<int64_t>(w) * h;
  if (argb->length < pixels) Vylo_ThrowByKind(kArrayIndex);
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&image);
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&argb));
  ImageBuilder* b = builderFor(&image, 0);
  if (processAlpha) b->ops.allocArray(image, static_cast<int32_t>(pixels), kImageAlphaField);
  allocate(b, w, h);
  b->ops.writeArgb(b, arrayData<uint32_t>(argb), w, h, processAlpha);
  b->ops.destroy(b);
  NativeCalls::restoreTop(top);
}

ObjectHeader* vylo_native_Image_iconNative(ObjectHeader* image, StringObject*) { return image; }

}  // extern "C"
