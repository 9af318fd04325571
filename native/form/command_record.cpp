#include "native/form/command_record.h"

#include "generated/rom_layout.h"
#include "native/form/module_text.h"

namespace vylo::form {

namespace {

namespace command = romlayout::Command;

const ImplicitCommands* testCommands = nullptr;

// The reference statics the records compare with and show. Their place in
// the static area differs between images (the test image holds the
// programs' statics too): each image defines their symbols at its own place.
// (A program linked without an image has none: null.)
ObjectHeader* staticReference(uint8_t* symbol) {
  return symbol == nullptr ? nullptr : *reinterpret_cast<ObjectHeader**>(symbol);
}

ObjectHeader* refAt(ObjectHeader* object, int offset) {
  return *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(object) + offset);
}

int32_t intAt(ObjectHeader* object, int offset) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(object) + offset);
}

// The native id: the int of the Integer in the command's peer data (the
// look-and-feel puts nothing else there). Class ids differ between ROM
// images, so the class is not compared.
int32_t peerId(ObjectHeader* command) {
  ObjectHeader* data = refAt(command, command::field_data);
  if (data == nullptr) return 0;
  return intAt(data, romlayout::Integer::field_value);
}

}  // namespace

ImplicitCommands implicitCommands() {
  if (testCommands != nullptr) return *testCommands;
  return ImplicitCommands{staticReference(vylo_static_List_SELECT_COMMAND), staticReference(vylo_static_Alert_DISMISS_COMMAND)};
}

void overrideImplicitCommandsForTests(const ImplicitCommands* commands) { testCommands = commands; }

// The look-and-feel's labels are texts 2005 and 2006 of the language module;
// read here from the module too, with English where the module lacks them
// (the Java side would show "<unknown>" there).
std::u16string selectCommandLabel() {
  return moduleText(2005, "Select");
}

std::u16string dismissCommandLabel() {
  return moduleText(2006, "Done");
}

int32_t selectCommandType() {
  ObjectHeader* select = implicitCommands().select;
  return select != nullptr ? intAt(select, command::field_commandType) : 1;
}

int32_t selectCommandPriority() {
  ObjectHeader* select = implicitCommands().select;
  return select != nullptr ? intAt(select, command::field_priority) : 0;
}

std::u16string javaStringText(const ObjectHeader* string) {
  if (string == nullptr) return {};
  const auto* s = reinterpret_cast<const StringObject*>(string);
  return std::u16string(reinterpret_cast<const char16_t*>(stringChars(s)), static_cast<size_t>(s->count));
}

CommandRecord commandRecordOf(ObjectHeader* object) {
  CommandRecord r;
  if (object == nullptr) return r;
  const ImplicitCommands implicit = implicitCommands();
  if (object == implicit.select && object != nullptr) {
    r.label = r.longLabel = selectCommandLabel();
  } else if (object == implicit.dismiss && object != nullptr) {
    r.label = r.longLabel = dismissCommandLabel();
  } else {
    r.label = javaStringText(refAt(object, command::field_label));
    r.longLabel = javaStringText(refAt(object, command::field_longLabel));
  }
  r.type = intAt(object, command::field_commandType);
  r.priority = intAt(object, command::field_priority);
  r.id = peerId(object);
  return r;
}

}  // namespace vylo::form
