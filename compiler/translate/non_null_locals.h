// Reference locals known non-null at each stack-map label: every path to
// the label dereferenced the local (its arraylength, an element or a
// field), passed a null test of it or stored a new array or a constant in
// it after the local's last store on that path, so loops check it once.
#pragma once

#include <cstdint>
#include <vector>

namespace vylo {

// A goto whose target first dereferences a local (after nothing but loads
// and constants) may check that local before it jumps, under the same
// handlers: a loop entered that way finds the local non-null at its head.
struct CheckBeforeGoto {
  int pc;     // of the goto
  int local;  // to null-check there
};

// Per stack-map entry a mask of locals 0-31; all zero when the code has
// a shape the analysis does not follow. The masks count on the checks of
// `checks` (cleared when none are needed).
std::vector<uint32_t> nonNullLocalsAtLabels(const std::vector<uint8_t>& code, const std::vector<uint32_t>& stackMap,
                                            const std::vector<int32_t>& handlers,
                                            std::vector<CheckBeforeGoto>* checks);

}  // namespace vylo
