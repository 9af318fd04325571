// WBMP type 0: a header of multi-byte integers, then one bit per pixel,
// rows starting on byte boundaries, 1 white.
#include "native/graphics/image_decoders.h"
#include "native/graphics/image_fields.h"
#include "vm/native_call_state.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kIllegalArgument = 17;
constexpr int32_t kOutOfMemory = 18;

// A multi-byte integer at *pos: 7 bits a byte, most significant first, bit 7
// set on every byte but the last. Refused when it runs off the data or
// passes 31 bits.
int32_t readInteger(const uint8_t* data, int32_t length, int32_t* pos) {
  uint32_t value = 0;
  for (;;) {
    if (*pos >= length || value > (0x7FFFFFFFu >> 7)) Vylo_ThrowByKind(kIllegalArgument);
    const uint8_t byte = data[(*pos)++];
    value = value << 7 | (byte & 0x7F);
    if ((byte & 0x80) == 0) return static_cast<int32_t>(value);
  }
}

}  // namespace

int32_t wbmpDecode(ImageBuilder* builder, const uint8_t* data, int32_t length) {
  uint32_t* const entryTop = NativeCalls::top();
  static const uint32_t kBlackWhite[2] = {0x000000, 0xFFFFFF};
  builder->ops.setPalette(builder, kBlackWhite, 2);
  int32_t pos = 0;
  if (readInteger(data, length, &pos) != 0 || pos >= length || data[pos++] != 0) Vylo_ThrowByKind(kIllegalArgument);
  const int32_t width = readInteger(data, length, &pos);
  const int32_t height = readInteger(data, length, &pos);
  // The record keeps 16-bit sizes; the rows must all be there before
  // anything is allocated.
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
    Vylo_ThrowByKind(kIllegalArgument);
  const int64_t rowBytes = (static_cast<int64_t>(width) + 7) / 8;
  if (rowBytes * height > static_cast<int64_t>(length) - pos) Vylo_ThrowByKind(kIllegalArgument);
  builder->ops.allocArray(*builder->holder, builder->ops.recordSize(builder), kImageRecordField);
  if (builder->ops.allocSurface(builder, width, height, 0) == 0) Vylo_ThrowByKind(kOutOfMemory);
  ArrayObject* row = Vylo_NewByteArray(width);
  if (row == nullptr) Vylo_ThrowByKind(kOutOfMemory);
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&row));
  uint8_t* pixels = arrayData<uint8_t>(row);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* bits = data + pos + rowBytes * y;
    for (int32_t x = 0; x < width; ++x) pixels[x] = (bits[x >> 3] >> (7 - (x & 7))) & 1;
    builder->ops.writeIndexedRow(builder, y, pixels);
  }
  builder->ops.finishAlpha(builder);
  NativeCalls::restoreTop(entryTop);  // the root above lives in this frame
  return 1;
}

}  // namespace vylo::graphics
