// The decoders of encoded images. Each takes the whole encoded range, already
// recognised by its first bytes, and fills a new image through the builder
// once it knows the size. A decoder returns non-zero when it produced an
// image; malformed data raises IllegalArgumentException, and a failed
// allocation OutOfMemoryError, through the kernel.
#pragma once

#include <cstdint>

#include "native/graphics/image_builder.h"

namespace vylo::graphics {

int32_t pngDecode(ImageBuilder* builder, const uint8_t* data, int32_t length);
int32_t gifDecode(ImageBuilder* builder, const uint8_t* data, int32_t length);
int32_t wbmpDecode(ImageBuilder* builder, const uint8_t* data, int32_t length);
int32_t jpegdecoder(ImageBuilder* builder, const uint8_t* data, int32_t length);

}  // namespace vylo::graphics
