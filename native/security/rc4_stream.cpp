#include "native/security/rc4_stream.h"

namespace vylo::security {

void rc4Crypt(uint8_t s[256], int32_t* i, int32_t* j, const uint8_t* in, uint8_t* out, size_t length) {
  uint32_t x = static_cast<uint32_t>(*i) & 0xff;
  uint32_t y = static_cast<uint32_t>(*j) & 0xff;
  for (size_t n = 0; n < length; n++) {
    x = (x + 1) & 0xff;
    uint8_t sx = s[x];
    y = (y + sx) & 0xff;
    uint8_t sy = s[y];
    s[x] = sy;
    s[y] = sx;
    out[n] = static_cast<uint8_t>(in[n] ^ s[(sx + sy) & 0xff]);
  }
  *i = static_cast<int32_t>(x);
  *j = static_cast<int32_t>(y);
}

}  // namespace vylo::security
