#include "platform/wsys/headless_idle.h"

#include <atomic>

namespace vylo::wsys {

namespace {
std::atomic<IdleProbe> probes[2];
}

void setIdleProbe(IdleProbeOwner owner, IdleProbe probe) { probes[static_cast<int>(owner)].store(probe); }

bool systemIdle() {
  bool any = false;
  for (const std::atomic<IdleProbe>& slot : probes) {
    const IdleProbe probe = slot.load();
    if (probe == nullptr) continue;
    if (!probe()) return false;
    any = true;
  }
  return any;
}

}  // namespace vylo::wsys
