#include "vm/mem_ops.h"

#include <cstring>

#include "vm/fatal.h"

namespace vylo {

// memmove picks the safe direction itself (and moves words when it can), so
// both entries share it; they stay apart to keep the callers' intent visible.
void MemOps::copyForward(const void* source, void* destination, uint32_t n) {
  std::memmove(destination, source, n);
}

void MemOps::copyBackward(const void* source, void* destination, uint32_t n) {
  std::memmove(destination, source, n);
}

void MemOps::zeroFill(void* address, uint32_t n) {
  VYLO_ASSERT((reinterpret_cast<uintptr_t>(address) & 3) == 0 && (n & 3) == 0);
  std::memset(address, 0, n);
}

}  // namespace vylo
