/*
 * Maps one anonymous region at the first need and gives the same one to later requests. The size
 * setting counts only at that moment; changing it afterwards leaves the region as it is.
 */
#include "vm/host_heap_region.h"

#include <sys/mman.h>

namespace vylo::host {

namespace {
int32_t sizeSetting = kDefaultHeapSetting;
void* regionBase = nullptr;  // VM thread only
uint32_t regionBytes = 0;
}  // namespace

int32_t heapSizeSetting() { return sizeSetting; }
void setHeapSizeSetting(int32_t bytes) { sizeSetting = bytes; }

bool reserveHeapRegion() {
  if (regionBase != nullptr) return true;
  // Rounds up to a multiple of 4: 1001 becomes 1004, 1000 stays.
  uint32_t bytes = (static_cast<uint32_t>(sizeSetting) + 3) & ~3u;
  void* region = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return false;
  regionBase = region;
  regionBytes = bytes;
  return true;
}

}  // namespace vylo::host

void OPL_os_getHeapRegion(void** base, int32_t* size) {
  // A non-zero size is refused before anything is mapped.
  bool whole = *size == 0 && vylo::host::reserveHeapRegion();
  *base = whole ? vylo::host::regionBase : nullptr;
  *size = whole ? static_cast<int32_t>(vylo::host::regionBytes) : 0;
}

void Vylo_getHeapRegion(void** base, int32_t* size) { OPL_os_getHeapRegion(base, size); }
void Vylo_releaseHeapRegion(void*, int32_t) {}
