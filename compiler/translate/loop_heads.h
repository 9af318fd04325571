// Where the loops of a method end: for each stack-map label, the pc of the
// last branch back to it, so that the translator knows the bytecode a loop
// head starts before it emits the loop.
#pragma once

#include <cstdint>
#include <vector>

namespace vylo {

// Per stack-map entry: the pc of the last goto or if* at or after it whose
// target it is, else -1. All -1 when the code has a shape the scan does not
// follow.
std::vector<int> loopEndsAtLabels(const std::vector<uint8_t>& code, const std::vector<uint32_t>& stackMap);

}  // namespace vylo
