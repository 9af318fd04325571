// Raw memory operations of the kernel and the class library.
#pragma once

#include <cstdint>

namespace vylo {

class MemOps {
 public:
  // Copies n bytes upward, any alignment. Note the order: source first.
  static void copyForward(const void* source, void* destination, uint32_t n);
  // The same downward, for overlapping ranges whose destination lies above
  // the source (System.arraycopy within one array).
  static void copyBackward(const void* source, void* destination, uint32_t n);
  // Zeroes n bytes; address word-aligned, n a multiple of 4.
  static void zeroFill(void* address, uint32_t n);
};

}  // namespace vylo
