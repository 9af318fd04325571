// base ^ exponent mod modulus on unsigned big-endian byte strings, the
// arithmetic of RSA.
#pragma once

#include <cstdint>

namespace vylo::security {

constexpr int32_t kModExpTooLong = -1;  // an operand longer than 0x0FFFFFFF bytes
constexpr int32_t kModExpFailed = -2;   // even or zero modulus, or no memory

// Writes the result in its minimal length from result[0] (room for the
// modulus's length is needed) and returns that length, or a code above; the
// result is untouched on failure.
int32_t modExp(const uint8_t* base, int32_t baseLength, const uint8_t* exponent, int32_t exponentLength,
               const uint8_t* modulus, int32_t modulusLength, uint8_t* result, int32_t resultLength);

}  // namespace vylo::security
