// HMAC-SHA1 (RFC 2104) over the runtime's SHA-1, and a comparison of two
// MACs whose time does not depend on where they first differ.
#pragma once

#include <cstddef>
#include <cstdint>

#include "native/security/digests.h"

namespace vylo::security {

constexpr int kHmacSha1Length = kSha1Length;

void hmacSha1(const uint8_t* key, size_t keyLength, const uint8_t* data, size_t length,
              uint8_t out[kHmacSha1Length]);

bool sameMac(const uint8_t* a, const uint8_t* b, size_t length);

}  // namespace vylo::security
