// The form natives of Form items: creating an item's native part with its
// commands, inserting it into the Form, and passing each change of a shown
// item to it. An item without peer data (not in a shown Form) sends nothing.
#include <cstdint>

#include "native/form/form_custom_item.h"
#include "native/form/java_peers.h"
#include "native/form/native_form.h"

using vylo::ObjectHeader;
using namespace vylo::form;
namespace layout = vylo::romlayout;

namespace {

int32_t lastCreatedItem = 0;
bool customItemPending = false;

using CreateCall = int32_t (*)(Obj);

// The item's commands, then its default command, go to the new native item.
void create(ObjectHeader* item, CreateCall call, bool withCommands) {
  lastCreatedItem = call(item);
  if (!withCommands) return;
  CommandsOf commands(item, layout::Item::field_commands);
  for (int32_t i = 0; i < commands.count; i++) NativeForm_addItemCommand(lastCreatedItem, commands.elements[i]);
  NativeForm_setItemDefaultCommand(lastCreatedItem, refField(item, layout::Item::field_defaultCommand));
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- creation

void OPL_form_createCustomItem(ObjectHeader* item) {
  create(item, NativeForm_createCustomItem, true);
  customItemPending = true;
}
void OPL_form_createChoiceGroup(ObjectHeader* item) { create(item, NativeForm_createChoiceGroup, true); }
void OPL_form_createDateField(ObjectHeader* item) { create(item, NativeForm_createDateField, true); }
void OPL_form_createGauge(ObjectHeader* item) { create(item, NativeForm_createGauge, true); }
void OPL_form_createImageItem(ObjectHeader* item) { create(item, NativeForm_createImageItem, true); }
void OPL_form_createStringItem(ObjectHeader* item) { create(item, NativeForm_createStringItem, true); }
void OPL_form_createTextField(ObjectHeader* item) { create(item, NativeForm_createTextField, true); }
void OPL_form_createSpacer(ObjectHeader* item) { create(item, NativeForm_createSpacer, false); }

// A CustomItem learns its first size and paints once the VM wakes.
int32_t OPL_form_finishItemCreation(ObjectHeader*) {
  if (customItemPending) postCustomItemSizes(lastCreatedItem, true);
  customItemPending = false;
  return lastCreatedItem;
}

// ---------------------------------------------------------------- the Form

// A null item, or one without a native part, removes the range only.
void OPL_form_insertItem(ObjectHeader* form, ObjectHeader* item, int32_t position, int32_t count) {
  if (hasPeer(form)) NativeForm_insertItem(peerId(form), itemIdOrZero(item), position, count);
}

void OPL_form_scrollToItem(ObjectHeader*, ObjectHeader* item) {
  if (itemHasPeer(item)) NativeForm_scrollToItem(itemIdOrZero(item));
}

// The item that loses the focus reports its value; the new one is not read.
void OPL_form_commitItem(ObjectHeader*, ObjectHeader* item, ObjectHeader*) {
  if (itemHasPeer(item)) NativeForm_commitItem(itemIdOrZero(item));
}

// ---------------------------------------------------------------- every item

void OPL_form_addItemCommand(ObjectHeader* item, ObjectHeader* command) {
  if (itemHasPeer(item)) NativeForm_addItemCommand(itemIdOrZero(item), command);
}
void OPL_form_removeItemCommand(ObjectHeader* item, ObjectHeader* command) {
  if (itemHasPeer(item)) NativeForm_removeItemCommand(itemIdOrZero(item), command);
}
void OPL_form_setItemDefaultCommand(ObjectHeader* item, ObjectHeader* command) {
  if (itemHasPeer(item)) NativeForm_setItemDefaultCommand(itemIdOrZero(item), command);
}
void OPL_form_setItemLabel(ObjectHeader* item, ObjectHeader* label) {
  if (itemHasPeer(item)) NativeForm_setItemLabel(itemIdOrZero(item), label);
}

// ---------------------------------------------------------------- by kind

void OPL_form_choiceGroupSetContents(ObjectHeader* group, ObjectHeader* text, ObjectHeader* image, int32_t index,
                                     int32_t count) {
  if (itemHasPeer(group)) NativeForm_choiceGroupSetContents(itemIdOrZero(group), text, image, index, count);
}

void OPL_form_choiceGroupSetSelectedFlags(ObjectHeader* group, ObjectHeader* flags) {
  if (!itemHasPeer(group)) return;
  const FlagsOf selected(flags);
  const int32_t id = itemIdOrZero(group);
  for (int32_t i = 0; i < selected.count; i++) NativeForm_choiceGroupSetSelected(id, i, selected.flags[i]);
}

void OPL_form_choiceGroupSetSelectedIndex(ObjectHeader* group, int32_t index, int32_t selected) {
  if (itemHasPeer(group)) NativeForm_choiceGroupSetSelected(itemIdOrZero(group), index, selected);
}

void OPL_form_dateFieldSetInputMode(ObjectHeader* field, int32_t mode, int32_t high, int32_t low, int32_t hasDate) {
  if (itemHasPeer(field)) NativeForm_dateFieldSetInputMode(itemIdOrZero(field), mode, high, low, hasDate);
}
void OPL_form_dateFieldSetDate(ObjectHeader* field, int32_t high, int32_t low, int32_t hasDate) {
  if (itemHasPeer(field)) NativeForm_dateFieldSetDate(itemIdOrZero(field), high, low, hasDate);
}

void OPL_form_gaugeSetMaxValue(ObjectHeader* gauge, int32_t max, int32_t value) {
  if (itemHasPeer(gauge)) NativeForm_gaugeSetMaxValue(itemIdOrZero(gauge), max, value);
}
void OPL_form_gaugeSetValue(ObjectHeader* gauge, int32_t value) {
  if (itemHasPeer(gauge)) NativeForm_gaugeSetValue(itemIdOrZero(gauge), value);
}

void OPL_form_imageItemSetImage(ObjectHeader* item, ObjectHeader* image) {
  if (itemHasPeer(item)) NativeForm_imageItemSetImage(itemIdOrZero(item), image);
}
void OPL_form_stringItemSetText(ObjectHeader* item, ObjectHeader* text) {
  if (itemHasPeer(item)) NativeForm_stringItemSetText(itemIdOrZero(item), text);
}

void OPL_form_textFieldSetText(ObjectHeader* field, int32_t start, int32_t count, ObjectHeader* text) {
  if (itemHasPeer(field)) NativeForm_textFieldSetText(itemIdOrZero(field), start, count, text);
}
void OPL_form_textFieldSetConstraints(ObjectHeader* field, int32_t constraints) {
  if (itemHasPeer(field)) NativeForm_textFieldSetConstraints(itemIdOrZero(field), constraints);
}
// The mode is the Java String's address, which the window does not read.
void OPL_form_textFieldSetInputMode(ObjectHeader* field, ObjectHeader* mode) {
  if (itemHasPeer(field)) {
    NativeForm_textFieldSetInputMode(itemIdOrZero(field), static_cast<int32_t>(reinterpret_cast<uintptr_t>(mode)));
  }
}
void OPL_form_textFieldSetMaxSize(ObjectHeader* field, int32_t size) {
  if (itemHasPeer(field)) NativeForm_textFieldSetMaxSize(itemIdOrZero(field), size);
}

void OPL_form_spacerSetMinimumSize(ObjectHeader* spacer, int32_t width, int32_t height) {
  if (itemHasPeer(spacer)) NativeForm_spacerSetMinimumSize(itemIdOrZero(spacer), width, height);
}

}  // extern "C"
