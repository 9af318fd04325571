// Exit statuses of the vylo process.
// The application manager sets the status word before its last exit (its end
// reason stays a normal end, since 1, 2 and 5 restart the VM). Without the
// word, the last VM run's end reason (the code given to System.exit) becomes
// the status, except reasons 0 and 3, which are normal ends; the host's own
// failures use values applications rarely pass.
#pragma once

#include <cstdint>

namespace vylo::exit_status {

constexpr int kOk = 0;
constexpr int kNotForwardable = 249;    // another instance runs and cannot carry out the command
constexpr int kFatalError = 250;        // the VM stopped on a fatal error
constexpr int kMemoryShort = 251;       // free memory below the heap size + 64 KB
constexpr int kStartFailed = 252;       // no home directory, lock file or VM thread
constexpr int kFirstUnreachable = 253;  // another instance holds the lock but does not answer
constexpr int kForwardFailed = 254;     // the running instance refused the request

constexpr int32_t kNoWord = -1;

constexpr int ofEndReason(int32_t reason) { return reason == 0 || reason == 3 ? kOk : reason; }
constexpr int ofRun(int32_t reason, int32_t word) { return word != kNoWord ? word : ofEndReason(reason); }

}  // namespace vylo::exit_status
