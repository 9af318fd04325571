// The host's own command-line options, taken before the application manager's.
// They are "-tck"/"-autotest" URL, "-tck1" [URL], "-D"key=value, "-heapsize"
// size, "-help", "-orientation" degrees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vylo::host {

constexpr int32_t kMinHeapSetting = 307200;
constexpr int32_t kMaxHeapSetting = 8388608;

// Sets the host properties the options name and returns the arguments
// from index 1 on that are no host option. heapSizeSetting changes only
// for a valid "-heapsize" (clamped to 307200..8388608).
std::vector<std::string> OPL_os_parseArguments(const std::vector<std::string>& args, int32_t& heapSizeSetting);

// A decimal size with an optional K/k or M/m suffix; false when it is
// malformed, not positive or overflows 32 bits.
bool parseSize(const std::string& text, int32_t& bytes);

}  // namespace vylo::host
