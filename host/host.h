// The host process as its entry and its tests see it.
// The process entry (host_main.h), the VM operations it drives
// (vm/host_vm_hooks.h) and the named results of its loop.
#pragma once

#include <cstdint>

#include "host/host_main.h"
#include "vm/host_vm_hooks.h"

namespace vylo::host {

// Waits of one host step: nothing to do until "vylowakeup" is set.
constexpr int32_t kWaitForever = kNoTimer;

// End reasons (the code a run gave System.exit) after which the process
// starts a new run without arguments; any other reason ends the process.
inline constexpr int32_t kRestartReasons[] = {1, 2, 5};
constexpr bool isRestartReason(int32_t reason) {
  for (int32_t r : kRestartReasons) {
    if (r == reason) return true;
  }
  return false;
}

}  // namespace vylo::host
