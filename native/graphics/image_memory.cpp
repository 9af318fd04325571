#include "native/graphics/image_memory.h"

#include <cerrno>
#include <cstdlib>

#include "host/host_properties.h"
#include "native/graphics/surface_helpers.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kOutOfMemory = 18;

uint32_t bytesInUse = 0;
int32_t limit = 0;  // 0: no limit
bool limitRead = false;
ImageReclaim reclaim = Vylo_ReclaimMemory;

bool overLimit(uint64_t need) { return limit != 0 && bytesInUse + need > static_cast<uint64_t>(limit); }

}  // namespace

bool parseImageBufferLimit(const char* value, int32_t* out) {
  if (value == nullptr || *value == 0) return false;
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(value, &end, 10);
  if (errno != 0 || end == value) return false;  // no digits
  long long scale = 1;
  if (*end == 'K' || *end == 'k') scale = 1024, ++end;
  else if (*end == 'M' || *end == 'm') scale = 1048576, ++end;
  if (*end != 0) return false;
  // number <= 2^31 - 1 and scale <= 2^20: the product fits 64 bits.
  if (number < 0 || number > INT32_MAX || number * scale > INT32_MAX) return false;
  *out = static_cast<int32_t>(number * scale);
  return true;
}

void imageMemoryReserve(uint64_t need) {
  if (!limitRead) {
    limitRead = true;
    parseImageBufferLimit(OPL_os_getProperty(kImageBufferLimitProperty), &limit);
  }
  if (!overLimit(need)) return;
  reclaim(0);
  if (!overLimit(need)) return;
  reclaim(1);
  if (overLimit(need)) Vylo_ThrowByKind(kOutOfMemory);
}

void imageMemoryAdd(uint32_t bytes) { bytesInUse += bytes; }

uint32_t imageMemoryInUse() { return bytesInUse; }

void imageReleaseMemory(ImageSurface* surface) {
  if (surface == nullptr || surface->bitmap == 0) return;
  bytesInUse -= static_cast<uint32_t>(surface->stride) * surface->height;
  OPL_gfx_destroyDib(surface);
}

void resetImageMemoryForTests(ImageReclaim replacement) {
  bytesInUse = 0;
  limit = 0;
  limitRead = false;
  reclaim = replacement != nullptr ? replacement : Vylo_ReclaimMemory;
}

}  // namespace vylo::graphics
