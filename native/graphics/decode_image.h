// The choice of the decoder for encoded image data by its first bytes.
#pragma once

#include <cstdint>

#include "native/graphics/image_builder.h"

namespace vylo::graphics {

// Hands the bytes to the PNG, GIF, WBMP or JPEG decoder whose signature
// they start with (each needing more bytes than its signature) and returns
// its result; IllegalArgumentException for anything else.
int32_t decodeImage(ImageBuilder* builder, const uint8_t* data, int32_t length);

}  // namespace vylo::graphics
