// JavaCall: the one way C++ calls Java code.
// To do so, vylo_call_java opens an upcall level in the native-call state and
// builds a compiled-looking frame whose exception table catches everything, so
// an exception the Java code does not catch comes back here as a value instead
// of unwinding through C++ frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/asm_constants.h"
#include "layout/object_layout.h"

namespace vylo {

struct JavaCall {
  CodeAddress code;
  uint32_t args[4];        // r0-r3
  uint32_t result[2];      // r0, r1 on return
  ObjectHeader* exception;  // null when the code returned
};
static_assert(offsetof(JavaCall, code) == VYLO_JAVA_CALL_CODE && offsetof(JavaCall, args) == VYLO_JAVA_CALL_ARGS &&
              offsetof(JavaCall, result) == VYLO_JAVA_CALL_RESULT &&
              offsetof(JavaCall, exception) == VYLO_JAVA_CALL_EXCEPTION);

}  // namespace vylo

// Runs call->code with the four argument words; returns the exception it
// threw and did not catch, or null. When the native-call state has no room
// for another level the code does not run and the answer is the
// preallocated StackOverflowError.
extern "C" vylo::ObjectHeader* vylo_call_java(vylo::JavaCall* call);

namespace vylo {

inline ObjectHeader* callJava(CodeAddress code, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0,
                              uint32_t a3 = 0, uint32_t* result = nullptr) {
  JavaCall call = {code, {a0, a1, a2, a3}, {0, 0}, nullptr};
  ObjectHeader* exception = vylo_call_java(&call);
  if (result != nullptr) *result = call.result[0];
  return exception;
}

}  // namespace vylo
