// The RC4 key stream over a permutation and its two indexes, as the cipher
// object keeps them; the key schedule is the Java class's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vylo::security {

// out[n] = in[n] XOR the next key-stream byte; in and out may be the same.
void rc4Crypt(uint8_t s[256], int32_t* i, int32_t* j, const uint8_t* in, uint8_t* out, size_t length);

}  // namespace vylo::security
