// JavaString: makes java.lang.String objects from the kernel.
// They serve exception messages and the upcalls. A string made here owns a
// fresh char array from its first element.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

namespace vylo {

class JavaString {
 public:
  // n zero characters; null when the heap is full.
  static StringObject* ofLengthOrNull(int32_t n);
  static StringObject* fromUtf16OrNull(const uint16_t* chars, int32_t count);
  static StringObject* fromAsciiOrNull(const char* text);
  // A string over an existing char array (shared, not copied).
  static StringObject* sharingOrNull(ArrayObject* chars, int32_t count);
  static uint16_t* mutableChars(StringObject* s) { return const_cast<uint16_t*>(stringChars(s)); }
};

}  // namespace vylo
