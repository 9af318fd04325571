#include "native/security/hmac_sha1.h"

#include <cstring>

namespace vylo::security {

void hmacSha1(const uint8_t* key, size_t keyLength, const uint8_t* data, size_t length,
              uint8_t out[kHmacSha1Length]) {
  constexpr size_t kBlock = 64;
  uint8_t block[kBlock] = {};
  Sha1Context c;
  if (keyLength > kBlock) {
    sha1Init(&c);
    sha1Update(&c, key, keyLength);
    sha1Finish(&c, block);
  } else {
    std::memcpy(block, key, keyLength);
  }
  uint8_t pad[kBlock];
  for (size_t i = 0; i < kBlock; i++) pad[i] = block[i] ^ 0x36;
  uint8_t inner[kSha1Length];
  sha1Init(&c);
  sha1Update(&c, pad, kBlock);
  sha1Update(&c, data, length);
  sha1Finish(&c, inner);
  for (size_t i = 0; i < kBlock; i++) pad[i] = block[i] ^ 0x5c;
  sha1Init(&c);
  sha1Update(&c, pad, kBlock);
  sha1Update(&c, inner, sizeof inner);
  sha1Finish(&c, out);
  std::memset(block, 0, sizeof block);
  std::memset(pad, 0, sizeof pad);
  std::memset(&c, 0, sizeof c);
}

bool sameMac(const uint8_t* a, const uint8_t* b, size_t length) {
  uint8_t differ = 0;
  for (size_t i = 0; i < length; i++) differ |= static_cast<uint8_t>(a[i] ^ b[i]);
  return differ == 0;
}

}  // namespace vylo::security
