// Image memory accounting: the pixel bytes of every live surface (stride *
// height) against the "com.vylo.imagebufferlimit" limit, read once on the
// first allocation. Process-wide; touched only on the VM thread.
#pragma once

#include <cstdint>

#include "native/graphics/image_surface.h"

namespace vylo::graphics {

constexpr const char* kImageBufferLimitProperty = "com.vylo.imagebufferlimit";

// The limit a property value gives: a decimal number (its leading part, as
// strtol reads it) with an optional K/k (1024) or M/m (1048576). False, and
// the limit left as it was, for any other suffix, an empty or missing value,
// or a scaled value outside 0..2^31 - 1.
bool parseImageBufferLimit(const char* value, int32_t* limit);

// Room for `need` more pixel bytes: when the limit (0: none) would be passed,
// the collector runs (reclaim 0), then a full collection (reclaim 1); still
// above it, OutOfMemoryError. Counts nothing: see imageMemoryAdd.
void imageMemoryReserve(uint64_t need);
void imageMemoryAdd(uint32_t bytes);
uint32_t imageMemoryInUse();

// Image.finalize: a surface still holding its bitmap gives back its bytes,
// its bitmap is deleted and its handle cleared. Null or released: nothing.
void imageReleaseMemory(ImageSurface* surface);

// Tests: forget the bytes in use and the limit (read again on the next
// reservation), and replace the reclaim requests (null: Vylo_ReclaimMemory).
using ImageReclaim = void (*)(int32_t mode);
void resetImageMemoryForTests(ImageReclaim reclaim);

}  // namespace vylo::graphics
