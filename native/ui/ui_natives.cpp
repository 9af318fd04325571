// Natives of the screen query, the orientation and the key table
// (com.vylo.midp.lcdui.ScreenInfo and ScreenRotation, com.vylo.vm.EventQueue).
#include <cstdint>

#include "generated/rom_layout.h"
#include "native/ui/key_tables.h"
#include "native/ui/main_window.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;

namespace {

constexpr int32_t kNullPointer = 0;
constexpr int32_t kAlphaLevels = 256;

template <typename T>
T& javaField(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

}  // namespace

extern "C" {

void vylo_native_ScreenInfo_read(ObjectHeader* info) {
  namespace f = romlayout::ScreenInfo;
  if (info == nullptr) Vylo_ThrowByKind(kNullPointer);
  int32_t width, height, fullWidth, fullHeight, color, depth, flags;
  OPL_ui_getScreenInfo(&width, &height, &fullWidth, &fullHeight, &color, &depth, &flags);
  javaField<int32_t>(info, f::field_width) = width;
  javaField<int32_t>(info, f::field_height) = height;
  javaField<int32_t>(info, f::field_fullWidth) = fullWidth;
  javaField<int32_t>(info, f::field_fullHeight) = fullHeight;
  javaField<int32_t>(info, f::field_alphaLevelCount) = kAlphaLevels;
  javaField<int32_t>(info, f::field_color) = color;
  javaField<int32_t>(info, f::field_depth) = depth;
  for (int offset : {f::field_colorFlag, f::field_pointerFlag, f::field_motionFlag, f::field_repeatFlag,
                     f::field_doubleBufferedFlag})
    javaField<uint8_t>(info, offset) = 1;
}

int32_t vylo_native_ScreenInfo_getRotation(int32_t rotation) { return rotation; }

void OPL_ui_getOrientation(ObjectHeader* holder) {
  if (holder == nullptr) Vylo_ThrowByKind(kNullPointer);
  javaField<int32_t>(holder, romlayout::ScreenRotation::field_orientation) = OPL_ui_readOrientation();
}

int32_t vylo_native_EventQueue_getKeyCode(ObjectHeader*, int32_t action) { return OPL_ui_getKeyCode(action); }

}  // extern "C"
