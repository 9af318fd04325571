// Natives of com.vylo.ams.Manager: its soft-key placement table goes to the
// form window, and its browser command starts the host's browser.
#include <cstdint>

#include "host/host_device.h"
#include "native/form/native_form.h"
#include "layout/object_layout.h"

using namespace vylo;

namespace {

// The form window takes labels of at most this many units, zero-terminated.
constexpr int32_t kLabelUnits = 260;

}  // namespace

extern "C" {

void vylo_native_Manager_setSoftkeyLayout(int32_t size, int32_t count1, int32_t count2) {
  NativeForm_setSoftkeyLayout(size, count1, count2);
}

// A longer label is cut to the buffer; a null one is empty.
int32_t vylo_native_Manager_setSoftkeyEntry(int32_t index, StringObject* label, int32_t priority, int32_t kind,
                                            int32_t separator) {
  char16_t buffer[kLabelUnits] = {};
  if (label != nullptr) {
    const uint16_t* chars = stringChars(label);
    int32_t count = label->count < kLabelUnits - 1 ? label->count : kLabelUnits - 1;
    for (int32_t i = 0; i < count; i++) buffer[i] = static_cast<char16_t>(chars[i]);
  }
  return NativeForm_setSoftkeyEntry(index, buffer, priority, kind, separator != 0 ? 1 : 0) != 0 ? 1 : 0;
}

// Whether the browser started is not the manager's concern.
void vylo_native_Manager_openBrowser() { wince_launchBrowser(nullptr); }

}  // extern "C"
