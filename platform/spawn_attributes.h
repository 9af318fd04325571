// posix_spawn attributes under which a child starts with no signal blocked,
// whatever the spawning thread blocks (the process keeps its stop signals
// blocked in every thread, and a blocked mask outlives exec).
#pragma once

#include <signal.h>
#include <spawn.h>

namespace vylo::platform {

class UnblockedSpawnAttributes {
 public:
  UnblockedSpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK);
  }
  ~UnblockedSpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  UnblockedSpawnAttributes(const UnblockedSpawnAttributes&) = delete;
  UnblockedSpawnAttributes& operator=(const UnblockedSpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace vylo::platform
