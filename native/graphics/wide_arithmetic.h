// a * b / c for operands of up to 62 bits whose product exceeds 64 bits
// (line deltas of full int32 range); ARM has no 128-bit integer type.
#pragma once

#include <cstdint>

namespace vylo::graphics {

struct QuotientRemainder {
  uint64_t quotient;
  uint64_t remainder;
};

// c > 0 and c < 2^62; the quotient must fit 64 bits.
QuotientRemainder mulDivMod(uint64_t a, uint64_t b, uint64_t c);

}  // namespace vylo::graphics
