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
// at a time): whole 32-byte blocks go by two plain four-word stores a
// round, the rest by memset.
void MemOps::zeroFill(void* address, uint32_t n) {
  VYLO_ASSERT((reinterpret_cast<uintptr_t>(address) & 3) == 0 && (n & 3) == 0);
#if defined(__arm__)
  uint32_t blocks = n >> 5;
  if (blocks != 0) {
    register uint32_t z0 asm("r4") = 0;
    register uint32_t z1 asm("r5") = 0;
    register uint32_t z2 asm("r6") = 0;
    register uint32_t z3 asm("r7") = 0;
    asm volatile(
        "1:\n\t"
        "stmia %0!, {r4, r5, r6, r7}\n\t"
        "stmia %0!, {r4, r5, r6, r7}\n\t"
        "subs %1, %1, #1\n\t"
        "bne 1b"
        : "+r"(address), "+r"(blocks)
        : "r"(z0), "r"(z1), "r"(z2), "r"(z3)
        : "memory", "cc");
    n &= 31;
  }
#endif
  std::memset(address, 0, n);
}

}  // namespace vylo
