// The form natives of a shown Alert's, List's and TextBox's content. The
// window keeps one content of each kind for the shown screen; the TextBox
// and the Alert's indicator and dismissal are addressed by the screen's id,
// so a screen without peer data (not shown) sends nothing there.
#include <cstdint>

#include "native/form/java_peers.h"
#include "native/form/native_form.h"

using vylo::ObjectHeader;
using namespace vylo::form;

namespace {

int32_t asWord(ObjectHeader* object) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(object)); }

}  // namespace

extern "C" {

// ---------------------------------------------------------------- Alert

// Non-zero: the content no longer fits and the window scrolls it.
int32_t OPL_form_alertSetString(ObjectHeader*, ObjectHeader* text) {
  return NativeForm_alertSetString(0, text) != 0 ? 1 : 0;
}
int32_t OPL_form_alertSetImage(ObjectHeader*, ObjectHeader* image) {
  return NativeForm_alertSetImage(0, image) != 0 ? 1 : 0;
}

// Every change, to none as well: the window drops the present indicator and
// the creation that follows adds the new one.
void OPL_form_alertSetIndicator(ObjectHeader* alert, ObjectHeader*, ObjectHeader* indicator) {
  if (hasPeer(alert)) NativeForm_alertSetIndicator(peerId(alert), indicator);
}

void OPL_form_alertDismiss(ObjectHeader* alert, int32_t byTimeout) {
  if (hasPeer(alert)) NativeForm_alertDismiss(peerId(alert), byTimeout);
}

// ---------------------------------------------------------------- List

void OPL_form_listSetContents(ObjectHeader*, ObjectHeader* text, ObjectHeader* image, int32_t index, int32_t count) {
  NativeForm_listSetContents(text, image, index, count);
}

void OPL_form_listSetSelectCommand(ObjectHeader*, ObjectHeader* command) { NativeForm_listSetSelectCommand(command); }

void OPL_form_listSetSelectedFlags(ObjectHeader*, ObjectHeader* flags) {
  const FlagsOf selected(flags);
  for (int32_t i = 0; i < selected.count; i++) NativeForm_listSetSelected(i, selected.flags[i]);
}

void OPL_form_listSetSelectedIndex(ObjectHeader*, int32_t index, int32_t selected) {
  NativeForm_listSetSelected(index, selected);
}

// ---------------------------------------------------------------- TextBox

void OPL_form_textBoxSetText(ObjectHeader* box, int32_t start, int32_t count, ObjectHeader* text) {
  if (hasPeer(box)) NativeForm_textBoxSetText(peerId(box), start, count, text);
}
void OPL_form_textBoxSetConstraints(ObjectHeader* box, int32_t constraints) {
  if (hasPeer(box)) NativeForm_textBoxSetConstraints(peerId(box), constraints);
}
// The mode is the Java String's address, which the window does not read.
void OPL_form_textBoxSetInputMode(ObjectHeader* box, ObjectHeader* mode) {
  if (hasPeer(box)) NativeForm_textBoxSetInputMode(peerId(box), asWord(mode));
}
void OPL_form_textBoxSetMaxSize(ObjectHeader* box, int32_t size) {
  if (hasPeer(box)) NativeForm_textBoxSetMaxSize(peerId(box), size);
}

}  // extern "C"
