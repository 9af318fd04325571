// AlertCases' native: the label a command's soft key shows, from the record
// the form window makes of the command.
#include <string>

#include "native/form/command_manager.h"
#include "vm/upcalls.h"

extern "C" {

vylo::StringObject* vylo_test_AlertCases_softKeyLabel(vylo::ObjectHeader* command) {
  const std::u16string label = vylo::form::commandRecordOf(command).label;
  return Vylo_NewStringChars(reinterpret_cast<const uint16_t*>(label.data()), static_cast<int32_t>(label.size()));
}

}  // extern "C"
