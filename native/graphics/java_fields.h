// What the drawing natives share to read Java objects and do Java's int
// arithmetic: fields at the generated layout's offsets, wrapping addition
// and clip extents that never overflow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "layout/object_layout.h"

namespace vylo::graphics {

inline int32_t& intField(ObjectHeader* object, int offset) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(object) + offset);
}

inline ObjectHeader* refField(ObjectHeader* object, int offset) {
  return *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(object) + offset);
}

// Java's wrapping addition, without the undefined overflow of int.
inline int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// to - from, at least 0, at most INT32_MAX.
inline int32_t clipExtent(int32_t from, int32_t to) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(to) - from, 0, INT32_MAX));
}

}  // namespace vylo::graphics
