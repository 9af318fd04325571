// Reference locals known non-null at each stack-map label: locals the method
// never stores (arguments, `this`) that every path to the label has
// dereferenced already (an arraylength or array element of the local), so
// their null checks need not repeat in loops.
#pragma once

#include <cstdint>
#include <vector>

namespace vylo {

// Per stack-map entry a mask of locals 0-31; all zero when the code has
// a shape the analysis does not follow.
std::vector<uint32_t> nonNullLocalsAtLabels(const std::vector<uint8_t>& code, const std::vector<uint32_t>& stackMap,
                                            const std::vector<int32_t>& handlers);

}  // namespace vylo
