// The host's heap region, in which the kernel builds every run's heap.
// It is one mapping of the heap size setting, made when the VM thread starts
// (or at the first request of a VM started without that thread, as the unit
// tests do) and kept for the life of the process. Every VM run builds its heap
// in this same region; the end of a run gives nothing back, so restarts never
// map again.
#pragma once

#include <cstdint>

extern "C" {
// With *size 0: the region's base and size; for any other size base 0 and
// size 0 (there is one region only).
void OPL_os_getHeapRegion(void** base, int32_t* size);
void Vylo_getHeapRegion(void** base, int32_t* size);
// Does nothing: the region stays for the next run.
void Vylo_releaseHeapRegion(void* base, int32_t size);
}

namespace vylo::host {

constexpr int32_t kDefaultHeapSetting = 8388608;

// The heap size setting: what the free-memory check reads and, at the
// moment the region is mapped, its size (rounded up to 4).
int32_t heapSizeSetting();
void setHeapSizeSetting(int32_t bytes);
// Maps the region unless it exists; false when there is no memory for it.
bool reserveHeapRegion();

}  // namespace vylo::host
