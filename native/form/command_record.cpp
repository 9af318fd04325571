#include "native/form/command_record.h"

#include <atomic>

#include "generated/rom_layout.h"
#include "native/form/module_text.h"
#include "vm/kni.h"
#include "vm/upcalls.h"

namespace vylo::form {

namespace {

namespace command = romlayout::Command;

const ImplicitCommands* testCommands = nullptr;

// The slots of the reference statics the records compare with and show,
// found by name: their place in the static area differs between images (the
// test image holds the programs' statics too), so the generated layout cannot
// give it. The class layer answers on the VM thread only; the window reads
// the slots from the UI thread, at any time.
struct StaticSlots {
  std::atomic<ObjectHeader**> select{nullptr};
  std::atomic<ObjectHeader**> dismiss{nullptr};
  std::atomic<ObjectHeader**> selectLabel{nullptr};
  std::atomic<ObjectHeader**> dismissLabel{nullptr};
};
StaticSlots slots;

ObjectHeader** staticSlot(const char* className, const char* name, const char* signature) {
  ClassDescriptor* cls = Upcall::findLinkedClass(className);
  const int32_t address = cls == nullptr ? 0 : KNI::getFieldID(cls, name, signature, true);
  return reinterpret_cast<ObjectHeader**>(static_cast<uintptr_t>(static_cast<uint32_t>(address)));
}

// Null while the class lacks the static or has not set it.
ObjectHeader* staticReference(const std::atomic<ObjectHeader**>& slot) {
  ObjectHeader** at = slot.load(std::memory_order_acquire);
  return at == nullptr ? nullptr : *at;
}

ObjectHeader* refAt(ObjectHeader* object, int offset) {
  return *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(object) + offset);
}

int32_t intAt(ObjectHeader* object, int offset) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(object) + offset);
}

std::u16string labelOr(const std::atomic<ObjectHeader**>& slot, int32_t textNumber, const char* english) {
  ObjectHeader* label = staticReference(slot);
  return label != nullptr ? javaStringText(label) : moduleText(textNumber, english);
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

void resolveImplicitCommands() {
  constexpr char kCommand[] = "Ljavax/microedition/lcdui/Command;";
  constexpr char kLookAndFeel[] = "com.vylo.midp.lcdui.NativeLookAndFeel";
  slots.select.store(staticSlot("javax.microedition.lcdui.List", "SELECT_COMMAND", kCommand), std::memory_order_release);
  slots.dismiss.store(staticSlot("javax.microedition.lcdui.Alert", "DISMISS_COMMAND", kCommand),
                      std::memory_order_release);
  slots.selectLabel.store(staticSlot(kLookAndFeel, "selectCommandLabel", "Ljava/lang/String;"),
                          std::memory_order_release);
  slots.dismissLabel.store(staticSlot(kLookAndFeel, "dismissCommandLabel", "Ljava/lang/String;"),
                           std::memory_order_release);
}

ImplicitCommands implicitCommands() {
  if (testCommands != nullptr) return *testCommands;
  return ImplicitCommands{staticReference(slots.select), staticReference(slots.dismiss)};
}

void overrideImplicitCommandsForTests(const ImplicitCommands* commands) { testCommands = commands; }

std::u16string selectCommandLabel() {
  return labelOr(slots.selectLabel, 2005, "Select");
}

std::u16string dismissCommandLabel() {
  return labelOr(slots.dismissLabel, 2006, "Done");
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
