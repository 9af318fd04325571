// The bytes one VM run hands to the next (the application manager's command state).
// Up to 4096 in a static block, more in an allocated one. A later save replaces
// what was kept; taking them forgets them.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/object_layout.h"

extern "C" {
// 1 kept, 0 out of memory.
int32_t OPL_os_saveRestartState(vylo::ArrayObject* bytes);
// A new byte[] of the kept bytes, or null when nothing is kept.
vylo::ArrayObject* OPL_os_takeRestartState();
}

namespace vylo::host {

constexpr int32_t kRestartStaticBytes = 4096;

bool saveRestartBytes(const uint8_t* bytes, int32_t count);
// False when nothing is kept.
bool takeRestartBytes(std::vector<uint8_t>& out);

}  // namespace vylo::host
