// Bresenham's walk entered at any step: lines and triangle edges start at
// their first visible pixel instead of walking from an end far off the clip.
#pragma once

#include <cstdint>

#include "native/graphics/wide_arithmetic.h"

namespace vylo::graphics {

// After k steps of the walk (major length len, minor length m, len > 0) the
// minor coordinate has stepped floor((2 m k + len) / (2 len)) times and the
// error term is 2m - len + 2mk - 2 len * steps: the walk's own values, so a
// walk entered at step k draws the pixels the full walk would.
struct WalkState {
  int64_t steps;
  int64_t error;
};

inline WalkState walkAt(uint64_t len, uint64_t m, uint64_t k) {
  const QuotientRemainder qr = mulDivMod(2 * m, k, 2 * len);
  const bool carry = qr.remainder + len >= 2 * len;
  const int64_t steps = static_cast<int64_t>(qr.quotient) + (carry ? 1 : 0);
  const int64_t error = static_cast<int64_t>(2 * m) - static_cast<int64_t>(len) + static_cast<int64_t>(qr.remainder) -
                        (carry ? static_cast<int64_t>(2 * len) : 0);
  return {steps, error};
}

// The first step at which the minor coordinate has stepped `steps` times
// (m > 0, steps <= m).
inline uint64_t firstStepWith(uint64_t len, uint64_t m, uint64_t steps) {
  if (steps == 0) return 0;
  const QuotientRemainder qr = mulDivMod(len, 2 * steps - 1, 2 * m);
  return qr.quotient + (qr.remainder != 0 ? 1 : 0);
}

}  // namespace vylo::graphics
