// Stand-in for the VM start-up until it lands: a run that ends at once.
// The start-up code replaces this file with its own vmRunHooks().
#include <cstdio>

#include "vm/exit_status.h"
#include "vm/host_vm_hooks.h"

namespace vylo::host {

namespace {
void start(int32_t, const char* const*) { std::fprintf(stderr, "vylo: this build has no virtual machine yet\n"); }
int32_t runForHost(int32_t) { return -3; }
int32_t exitCode() { return exit_status::kStartFailed; }
void shutdown() {}
constexpr VmRunHooks kHooks = {start, runForHost, exitCode, shutdown};
}  // namespace

const VmRunHooks& vmRunHooks() { return kHooks; }

}  // namespace vylo::host
