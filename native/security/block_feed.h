// The buffering MD5 and SHA-1 share: bytes go to a 64-byte block function,
// whole blocks straight from the input, the rest through the context's
// partial-block buffer; the message length is kept in bits as two words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vylo::security {

template <typename Context, typename BlockFn>
void feedBlocks(Context* c, const uint8_t* data, size_t length, BlockFn block) {
  uint32_t addBits = static_cast<uint32_t>(length << 3);
  c->bits[0] += addBits;
  c->bits[1] += static_cast<uint32_t>(length >> 29) + (c->bits[0] < addBits ? 1 : 0);
  while (length > 0) {
    if (c->buffered == 0 && length >= 64) {
      block(c->state, data);
      data += 64;
      length -= 64;
      continue;
    }
    size_t take = 64 - c->buffered;
    if (take > length) take = length;
    std::memcpy(c->buffer + c->buffered, data, take);
    c->buffered += static_cast<uint32_t>(take);
    data += take;
    length -= take;
    if (c->buffered == 64) {
      block(c->state, c->buffer);
      c->buffered = 0;
    }
  }
}

}  // namespace vylo::security
