// How much each local is used, uses inside loops counting more: the
// translator gives the registers for locals to the heaviest.
#pragma once

#include <cstdint>
#include <vector>

namespace vylo {

// Per local 0..maxLocals-1: its loads, stores and increments, each weighted
// by 8 to the power of its loop depth (loops are the ranges a backward
// branch closes). All zero when the code has a shape the scan does not
// follow.
std::vector<uint32_t> localWeights(const std::vector<uint8_t>& code, int maxLocals);

}  // namespace vylo
