// Exit statuses of the vylo process.
// A VM run's end reason (the code given to System.exit) becomes the status,
// except reasons 0 and 3, which are normal ends; the host's own failures use
// values applications rarely pass.
#pragma once

#include <cstdint>

namespace vylo::exit_status {

constexpr int kOk = 0;
constexpr int kFatalError = 250;        // the VM stopped on a fatal error
constexpr int kMemoryShort = 251;       // free memory below the heap size + 64 KB
constexpr int kStartFailed = 252;       // no home directory, lock file or VM thread
constexpr int kFirstUnreachable = 253;  // another instance holds the lock but does not answer
constexpr int kForwardFailed = 254;     // the running instance refused the request

constexpr int ofEndReason(int32_t reason) { return reason == 0 || reason == 3 ? kOk : reason; }

}  // namespace vylo::exit_status
