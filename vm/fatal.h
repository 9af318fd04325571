// Stopping the virtual machine: fatal errors and kernel assertions.
#pragma once

#include "vm/object_layout.h"

namespace vylo {

// Prints "FATAL: <message>" (and the object's class when given) on stderr
// and aborts. Everything that cannot continue ends here.
[[noreturn]] void fatalError(const char* message, const ObjectHeader* object = nullptr);

// Reports a failed kernel assertion by its condition text and stops.
[[noreturn]] void assertionFailed(const char* condition);

}  // namespace vylo

#define VYLO_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::vylo::assertionFailed(#condition))
