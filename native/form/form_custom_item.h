// What a CustomItem's native item owes the Java side when it gets a size:
// its size, paint and (when first shown) show upcalls, then a key that wakes
// the VM so that they are delivered at once.
#pragma once

#include <cstdint>

namespace vylo::form {

void postCustomItemSizes(int32_t itemId, bool firstShown);

}  // namespace vylo::form
