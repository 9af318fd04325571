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

// The C library's memset stores under conditions, which the emulator
// charges for like branches, and the heap clears every region it opens (4 KB
// at a time): whole 32-byte blocks go by eight plain word stores a round,
// the rest by memset. Single stores rather than a store-multiple: the
// emulator checks the alignment of each word a store-multiple writes.
void MemOps::zeroFill(void* address, uint32_t n) {
  VYLO_ASSERT((reinterpret_cast<uintptr_t>(address) & 3) == 0 && (n & 3) == 0);
#if defined(__arm__)
  uint32_t blocks = n >> 5;
  if (blocks != 0) {
    asm volatile(
        "1:\n\t"
        "str %2, [%0]\n\t"
        "str %2, [%0, #4]\n\t"
        "str %2, [%0, #8]\n\t"
        "str %2, [%0, #12]\n\t"
        "str %2, [%0, #16]\n\t"
        "str %2, [%0, #20]\n\t"
        "str %2, [%0, #24]\n\t"
        "str %2, [%0, #28]\n\t"
        "add %0, %0, #32\n\t"
        "subs %1, %1, #1\n\t"
        "bne 1b"
        : "+r"(address), "+r"(blocks)
        : "r"(0)
        : "memory", "cc");
    n &= 31;
  }
#endif
  std::memset(address, 0, n);
}

}  // namespace vylo
