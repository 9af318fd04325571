#include "vm/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "classes/utf8.h"
#include "vm/exit_status.h"
#include "vm/host_console.h"
#include "vm/stack_limit.h"
#include "vm/vm_start.h"

namespace vylo {

namespace {
std::string classNameOf(const ObjectHeader* object) {
  if (object == nullptr || object->vtable == nullptr) return "";
  const ClassDescriptor* cls = object->vtable->klass;
  if (cls == nullptr || cls->name == nullptr) return "";
  const auto* name = reinterpret_cast<const StringObject*>(cls->name);
  std::string out;
  Utf8::append(out, stringChars(name), static_cast<size_t>(name->count));
  return out;
}
}  // namespace

// The kernel's own fatal paths name the object's class after the message:
// it tells which exception escaped or which object was bad.
void fatalError(const char* message, const ObjectHeader* object) {
  std::string cls = classNameOf(object);
  if (cls.empty()) VM::fatalError(message);
  VM::fatalError((std::string(message) + " (" + cls + ")").c_str());
}

void stopAfterFatalError() {
  std::fflush(stdout);
  std::fflush(stderr);
  // Ends the whole process: the main thread waits on "vyloclose", which a
  // stopped VM thread would never set.
  std::_Exit(exit_status::kFatalError);
}

static_assert(kAssertionFailedStatus == exit_status::kFatalError, "a broken assertion ends as a fatal error");

}  // namespace vylo

// Kept beside the kernel's other fatal paths: programs that link the kernel
// without a VM run (the ROM builder) reach it through the stack limit.
void vylo::VM::fatalError(const char* message, const ObjectHeader*) {
  StackLimit::clearForFatalError();
  host::writeFatalError(message);
  stopAfterFatalError();
}
