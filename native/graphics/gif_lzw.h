// GIF's variable-width LZW over data sub-blocks, codes up to 12 bits.
#pragma once

#include <cstdint>

namespace vylo::graphics {

// Where decoded bytes go; answers false once it wants no more.
struct LzwSink {
  virtual bool put(const uint8_t* bytes, int32_t count) = 0;
};

enum class LzwResult { kDone, kBadData };

// Decodes the image data starting at data[*pos] (the minimum code size, then
// sub-blocks) until the end code, a clear code once the sink is full, or an
// error; *pos is left after the last sub-block read. kBadData for a code
// beyond the free code, the free code with no string before it, a string of
// more than 4096 bytes, a minimum code size outside 1..11, or sub-blocks
// that run out.
LzwResult lzwDecode(const uint8_t* data, int32_t length, int32_t* pos, LzwSink* sink);

}  // namespace vylo::graphics
