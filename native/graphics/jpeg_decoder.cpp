#include "native/graphics/image_decoders.h"

#include "vm/upcalls.h"

namespace vylo::graphics {

// Not decoded yet: the data is refused as malformed.
int32_t jpegdecoder(ImageBuilder*, const uint8_t*, int32_t) {
  Vylo_ThrowByKind(17);  // IllegalArgumentException
}

}  // namespace vylo::graphics
