// The one assertion of the code base, shared by the kernel and the compiler.
#pragma once

namespace vylo {

// Exit status of a broken assertion: the fatal-error status of the process.
constexpr int kAssertionFailedStatus = 250;

// Reports a failed assertion on the debug output and ends the process:
// "\r\n*** ASSERTION FAILED in <file>(<line>):\r\n<condition>\r\n".
[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);

}  // namespace vylo

// VYLO_ASSERT is on in every build, the release build (which defines NDEBUG)
// included: a broken invariant stops the VM with its condition rather than
// running on into a corrupt heap or wrong compiled code. <cassert>'s assert,
// which NDEBUG removes, is not used.
#define VYLO_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::vylo::assertionFailed(#condition, __FILE__, __LINE__))
