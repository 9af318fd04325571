// VmRunHooks: the VM operations the host loop drives, and their named results.
// The VM start-up code supplies them (vmRunHooks); tests pass fakes.
#pragma once

#include <cstdint>

namespace vylo::host {

// What runForHost answers besides the ms to the next timed wake-up.
constexpr int32_t kRunOver = -3;          // the run has ended
constexpr int32_t kCallAgain = -1;        // call again at once
constexpr int32_t kNoTimer = 2147483647;  // no timed wake-up: wait until woken

struct VmRunHooks {
  // VM.start: a new run with the arguments after option processing (the
  // program name is not among them; the count is 0 after a restart).
  void (*start)(int32_t argc, const char* const* argv);
  // Scheduler.runForHost: lend Java at most ms; kRunOver, kCallAgain, else
  // ms to the next timed wake-up (kNoTimer none).
  int32_t (*runForHost)(int32_t maxMs);
  // VM.exitCode: the code of the last System.exit, the run's end reason.
  int32_t (*exitCode)();
  // VM.shutdown: end the run (cleanups, heap and threads released).
  void (*shutdown)();
  // Whether the run is a program's (a test program or tool): no manager
  // ends it in order when the host asks it to end. Null: never.
  bool (*runsProgram)();
};

// The VM start-up code's hooks (defined by the VM, not by the host).
const VmRunHooks& vmRunHooks();

}  // namespace vylo::host
