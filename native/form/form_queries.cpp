// The form natives that answer questions: the Canvas and screen sizes, the
// theme's colours and borders, the key tables, fixed values of the native
// screens, and the alert beep.
#include <cstdint>

#include "native/form/item_manager.h"
#include "native/form/java_peers.h"
#include "native/form/native_form.h"
#include "native/ui/key_tables.h"
#include "platform/beep.h"
#include "platform/wsys/metrics.h"
#include "vm/upcalls.h"

using vylo::ObjectHeader;

namespace {

constexpr int32_t kColorActiveBorder = 10;
constexpr int32_t kColorInactiveBorder = 11;
constexpr int32_t kMaxTextSize = 32577;

// Display colour specifiers 0-5 as system colours.
constexpr int32_t kSpecifierColors[] = {
    vylo::wsys::COLOR_WINDOW,    vylo::wsys::COLOR_WINDOWTEXT,    vylo::wsys::COLOR_HIGHLIGHT,
    vylo::wsys::COLOR_HIGHLIGHTTEXT, kColorInactiveBorder, kColorActiveBorder,
};

// Alert types 1-5 (info, warning, error, alarm, confirmation) as beep kinds.
constexpr uint32_t kAlertBeeps[] = {0x40, 0x30, 0x10, 0, 0x20};

}  // namespace

extern "C" {

// ---------------------------------------------------------------- sizes

int32_t OPL_form_getCanvasWidth(ObjectHeader* canvas) {
  return NativeForm_getCanvasWidth(vylo::form::isFullScreen(canvas));
}
int32_t OPL_form_getCanvasHeight(ObjectHeader* canvas) {
  return NativeForm_getCanvasHeight(vylo::form::isFullScreen(canvas));
}
int32_t OPL_form_getGameCanvasWidth(ObjectHeader*) { return NativeForm_getCanvasWidth(0); }
int32_t OPL_form_getGameCanvasHeight(ObjectHeader*) { return NativeForm_getCanvasHeight(0); }
int32_t OPL_form_getFormWidth(ObjectHeader*) { return NativeForm_getScreenWidth(); }
int32_t OPL_form_getFormHeight(ObjectHeader*) { return NativeForm_getScreenHeight(); }
int32_t OPL_form_getListWidth(ObjectHeader*) { return NativeForm_getScreenWidth(); }
int32_t OPL_form_getListHeight(ObjectHeader*) { return NativeForm_getScreenHeight(); }
int32_t OPL_form_getTextBoxWidth(ObjectHeader*) { return NativeForm_getScreenWidth(); }
int32_t OPL_form_getTextBoxHeight(ObjectHeader*) { return NativeForm_getScreenHeight(); }

// ---------------------------------------------------------------- colours

int32_t OPL_form_getColor(ObjectHeader*, int32_t specifier) {
  if (specifier < 0 || specifier >= static_cast<int32_t>(sizeof kSpecifierColors / sizeof kSpecifierColors[0])) {
    return 0;
  }
  uint32_t bgr = vylo::wsys::GetSysColor(kSpecifierColors[specifier]);
  return static_cast<int32_t>(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}

// Solid when highlighted, else dotted.
int32_t OPL_form_getBorderStyle(int32_t highlighted) { return highlighted != 0 ? 0 : 1; }

int32_t OPL_form_getBestImageWidth(ObjectHeader*, int32_t) { return -1; }
int32_t OPL_form_getBestImageHeight(ObjectHeader*, int32_t) { return -1; }

// ---------------------------------------------------------------- keys

VyloString OPL_form_getKeyName(int32_t keyCode) {
  const char* name = OPL_ui_getKeyName(keyCode);
  return name == nullptr ? nullptr : Vylo_NewStringUTF(name);
}

int32_t OPL_form_getGameAction(int32_t keyCode) { return OPL_ui_getGameAction(keyCode); }
int32_t OPL_form_getKeyCode(int32_t gameAction) { return OPL_ui_getKeyCode(gameAction); }
int32_t OPL_form_getCustomItemGameAction(ObjectHeader*, int32_t keyCode) { return OPL_ui_getGameAction(keyCode); }

// ---------------------------------------------------------------- fixed values

int32_t OPL_form_getDefaultAlignment() { return 1; }  // Item.LAYOUT_LEFT

// The item manager's item width for the present screen: its sizes follow a
// rotation before the window does.
int32_t OPL_form_getItemAreaWidth() { return NativeForm_getScreenWidth() - vylo::form::scrollBarWidth() - 6; }

int32_t OPL_form_clampSpacerWidth(ObjectHeader*, int32_t width) {
  int32_t screen = NativeForm_getScreenWidth();
  return width < screen ? width : screen;
}
int32_t OPL_form_clampSpacerHeight(ObjectHeader*, int32_t height) {
  int32_t screen = NativeForm_getScreenHeight();
  return height < screen ? height : screen;
}
int32_t OPL_form_getAlertDefaultTimeout() { return -2; }  // Alert.FOREVER
int32_t OPL_form_clampTextBoxSize(int32_t size) { return size < kMaxTextSize ? size : kMaxTextSize; }
int32_t OPL_form_clampTextFieldSize(int32_t size) { return size < kMaxTextSize ? size : kMaxTextSize; }

// The editors' caret lives in their native edit controls; an editor
// without one has its caret at the start.
int32_t OPL_form_textFieldGetCaretPosition(ObjectHeader* field) {
  return vylo::form::itemHasPeer(field) ? NativeForm_textFieldGetCaretPosition(vylo::form::itemIdOrZero(field)) : 0;
}
int32_t OPL_form_textBoxGetCaretPosition(ObjectHeader* box) {
  return vylo::form::hasPeer(box) ? NativeForm_textBoxGetCaretPosition(vylo::form::peerId(box)) : 0;
}

// The native screens draw every element in the default font (0).
int32_t OPL_form_listGetFont(ObjectHeader*, int32_t) { return 0; }
int32_t OPL_form_choiceGroupGetFont(ObjectHeader*, int32_t) { return 0; }
int32_t OPL_form_stringItemGetFont(ObjectHeader*) { return 0; }

// The phone-number check of the native editors takes every text.
int32_t OPL_form_isTextFieldValid(ObjectHeader*, ObjectHeader*, int32_t) { return 1; }
int32_t OPL_form_isTextBoxValid(ObjectHeader*, ObjectHeader*, int32_t) { return 1; }

// ---------------------------------------------------------------- sound

int32_t OPL_form_playAlertSound(int32_t alertType) {
  bool known = alertType >= 1 && alertType <= 5;
  vylo::platform::MessageBeep(known ? kAlertBeeps[alertType - 1] : vylo::platform::MB_SIMPLE_BEEP);
  return 1;
}

}  // extern "C"
