// The host process: entry, single instance, options, VM thread, exit status.
// A second instance hands its start to the running one (host_forward.h); the
// exit statuses are in vm/exit_status.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vm/host_heap_region.h"
#include "vm/host_vm_hooks.h"

// 1 in a build whose entry enabled the test runner (the test image): its
// options and entry points exist only there; 0 in the shipped runtime.
extern "C" int32_t OPL_os_testRunnerBuilt();
// The process's exit status once the VM ends without a restart, in place of
// the end reason.
extern "C" void OPL_os_setExitStatus(int32_t status);

namespace vylo::host {

constexpr int32_t kMemoryMargin = 65536;

struct HostStart {
  const VmRunHooks* vm;
  uint64_t (*freePhysicalMemory)();
  std::string home;  // lock, socket, registry and device files
  bool testRunner = false;  // the build has the test runner (the test image only)
};
HostStart defaultStart(const VmRunHooks& vm);

// The process entry: registry properties, the preinstall rule, the
// argument vector, OPL_os_main. The exit status.
int WinMain(int argc, const char* const* argv, const HostStart& start);
int OPL_os_main(std::vector<std::string> args, const HostStart& start);

// The free-memory check (available clamped to 2^31 - 1): false after the
// message "Memory not enough : avil %d, need %d" on stdout.
bool enoughMemory(uint64_t available, int32_t heapSizeSetting);

// An install URL forwarded while the manager's channel was closed waits
// here (the last one wins) until the channel opens and takes it; false when
// none is waiting. Only the channel calls these (native/ams/ams_channel.h).
bool takeForwardedInstall(std::string& url);
void keepForwardedInstall(const std::string& url);

}  // namespace vylo::host
