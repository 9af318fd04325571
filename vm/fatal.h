// Stopping the virtual machine: fatal errors and kernel assertions.
#pragma once

#include "classes/assertion.h"
#include "layout/object_layout.h"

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

}  // namespace vylo
