/*
 * Sends the exception's class name, or a fallback built from the class id, to the host console
 * character by character.
 */
#include "vm/exception_name_line.h"

#include <cstdio>

#include "vm/host_console.h"

namespace vylo {

void writeExceptionNameLine(const ObjectHeader* exception) {
  const ClassDescriptor* cls = exception->vtable->klass;
  const auto* name = reinterpret_cast<const StringObject*>(cls->name);
  if (name == nullptr) {
    // As Class.getName names a class whose name was not kept.
    char text[24];
    // At most 11 prefix characters, 11 for the id and the terminating zero: 23 bytes.
    std::snprintf(text, sizeof text, "SystemClass%d", cls->classId);
    for (const char* c = text; *c != 0; c++) OPL_os_consolePutChar(*c);
  }
  for (int32_t i = 0; name != nullptr && i < name->count; i++) {
    uint16_t c = stringChars(name)[i];
    // One byte per character: 0xE9 passes unchanged, 0x416 becomes '?'.
    OPL_os_consolePutChar(c < 0x100 ? c : '?');
  }
  OPL_os_consolePutChar('\n');
}

}  // namespace vylo
