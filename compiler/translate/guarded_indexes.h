// Loop guards that prove an index in bounds: a label whose only way in is
// the taken branch of `iload i; aload a; arraylength; if_icmplt` starts
// with i < a.length, and with i >= 0 too when every path keeps i
// non-negative (stores of constants >= 0, and i++ only where i is below some
// bound, so it cannot wrap). There a[i] needs no bounds check.
#pragma once

#include <cstdint>
#include <vector>

namespace vylo {

struct GuardedIndex {
  int array = -1;  // local holding the array, -1: none
  int index = -1;  // local holding the index
};

// Per stack-map entry; all none when the code has a shape the scan does not
// follow.
std::vector<GuardedIndex> guardedIndexesAtLabels(const std::vector<uint8_t>& code,
                                                 const std::vector<uint32_t>& stackMap,
                                                 const std::vector<int32_t>& handlers);

}  // namespace vylo
