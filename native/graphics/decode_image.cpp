#include "native/graphics/decode_image.h"

#include <cstring>

#include "native/graphics/image_decoders.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kIllegalArgument = 17;

struct DecoderRow {
  int32_t signatureLength;
  int32_t moreThan;  // the data must be longer than this
  uint8_t signature[8];
  int32_t (*decode)(ImageBuilder*, const uint8_t*, int32_t);
};

// Tested in this order: two zero bytes would also start other data.
const DecoderRow kDecoders[] = {
    {8, 8, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, pngDecode},
    {3, 3, {'G', 'I', 'F'}, gifDecode},
    {2, 2, {0x00, 0x00}, wbmpDecode},
    {3, 4, {0xFF, 0xD8, 0xFF}, jpegdecoder},
};

}  // namespace

int32_t decodeImage(ImageBuilder* builder, const uint8_t* data, int32_t length) {
  for (const DecoderRow& row : kDecoders) {
    if (length > row.moreThan && std::memcmp(data, row.signature, static_cast<size_t>(row.signatureLength)) == 0)
      return row.decode(builder, data, length);
  }
  Vylo_ThrowByKind(kIllegalArgument);
}

}  // namespace vylo::graphics
