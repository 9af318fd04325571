// Stopping the virtual machine: fatal errors and kernel assertions.
#pragma once

#include "vm/object_layout.h"

namespace vylo {

// Stops through VM.fatalError ("OPL_os_fatalError: <message>" on the host's
// fatal output, exit_status::kFatalError), with the object's class in
// parentheses after the message when given. Everything that cannot continue
// ends here.
[[noreturn]] void fatalError(const char* message, const ObjectHeader* object = nullptr);

// The end of every fatal path (also VM.fatalError after its message went
// out through OPL_os_fatalError): flushes the output and ends the process
// with exit_status::kFatalError; it never returns and never hangs.
[[noreturn]] void stopAfterFatalError();

// Reports a failed kernel assertion on the debug output and stops:
// "\r\n*** ASSERTION FAILED in <file>(<line>):\r\n<condition>\r\n".
[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);

}  // namespace vylo

// Assertions: VYLO_ASSERT is the one assertion of the code base and is on in
// every build, the release build (which defines NDEBUG) included: a broken
// invariant stops the VM with its condition rather than running on into a
// corrupt heap or wrong compiled code. <cassert>'s assert, which NDEBUG
// removes, is not used.
#define VYLO_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::vylo::assertionFailed(#condition, __FILE__, __LINE__))
