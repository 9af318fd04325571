// The form protocol's words: a message's parameter block and the Java
// objects it names travel as 32-bit addresses of the VM's memory.
#pragma once

#include <cstdint>

#include "platform/wsys/window.h"
#include "layout/object_layout.h"

namespace vylo::form {

// The parameter block lParam points at; an operation may write its answer
// back into it.
inline int32_t* blockOf(wsys::LPARAM lParam) {
  return reinterpret_cast<int32_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
}

// The object a block word names (0: none).
inline ObjectHeader* objectAt(int32_t word) {
  return reinterpret_cast<ObjectHeader*>(static_cast<uintptr_t>(static_cast<uint32_t>(word)));
}

// The object lParam itself names.
inline ObjectHeader* objectOf(wsys::LPARAM lParam) { return objectAt(static_cast<int32_t>(lParam)); }

}  // namespace vylo::form
