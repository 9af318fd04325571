// The form window's API for the VM thread: each operation one synchronous
// send to the form window, with its parameter block on this stack (valid
// only during the send). The VM stands still meanwhile, so the handlers on
// the UI thread read the Java objects whose addresses travel here.
#include "native/form/native_form.h"

#include <cstdio>
#include <mutex>

#include "generated/rom_layout.h"
#include "host/host_clock.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/graphics/java_fields.h"
#include "native/ui/main_window.h"
#include "vm/fatal.h"

using vylo::form::Obj;
using namespace vylo::wsys;

// Null while there is no form window; a send from this API then ends in the fatal stop.
vylo::wsys::HWND g_formWnd = nullptr;

namespace {

using namespace vylo::form;

// Where the assertions of this API say they are.
constexpr const char* kSourcePath = "native/form/nativeFormDlg.cpp";

// Clock reading, in milliseconds, at the last blit sent. Deferred blits do not change it.
int64_t lastFlushTime = 0;  // VM thread only

[[noreturn]] void formWindowMissing(int line) {
  std::fprintf(stderr, "\r\n*** ASSERTION FAILED in %s(%d):\r\n%s\r\n", kSourcePath, line, "g_formWnd");
  vylo::stopAfterFatalError();
}

// The window, or the stop when it does not exist (line: where this call asserts it).
HWND formWindowOrStop(int line) {
  // The global is read once, so the handle tested is the handle returned.
  HWND w = g_formWnd;
  if (w == nullptr) formWindowMissing(line);
  return w;
}

// Parameter blocks are made of 32-bit words, so every address passed, of a Java object, a string
// or a block on the stack, must fit in 32 bits. Null travels as 0.
uint32_t word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
LPARAM param(const void* p) { return static_cast<LPARAM>(word(p)); }

// SendMessage returns only after the window's handler has run, and the handler's result becomes
// the result of the native.
int32_t send(int line, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND w = formWindowOrStop(line);
  return SendMessage(w, msg, wParam, lParam);
}

// The block is not const because a handler may answer through it, as the caret getters expect.
int32_t sendBlock(int line, UINT msg, WPARAM wParam, uint32_t* block) {
  return send(line, msg, wParam, param(block));
}

WPARAM id(int32_t v) { return static_cast<WPARAM>(v); }
// Keeps the bit pattern: -1 travels as 0xFFFFFFFF and is -1 again once cast back.
uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

}  // namespace

extern "C" {

int32_t NativeForm_setCurrent(int32_t screenId, int32_t kind) {
  return send(1259, kMsgSetCurrent, id(screenId), kind);
}

int32_t NativeForm_setTitle(Obj title) {
  HWND w = formWindowOrStop(844);
  std::u16string text = u"Java";
  if (title != nullptr) {
    const auto* s = reinterpret_cast<const vylo::StringObject*>(title);
    // The characters are copied so that the message carries a NUL-terminated string, which lives
    // until the synchronous send returns. A null title leaves "Java" in place.
    text.assign(reinterpret_cast<const char16_t*>(vylo::stringChars(s)), static_cast<size_t>(s->count));
  }
  return SendMessage(w, kMsgSetText, 0, param(text.c_str()));
}

// Unlike the title, the ticker goes as the Java string itself, so the handler must read its
// characters and cope with null.
int32_t NativeForm_setTicker(Obj text) { return send(837, kMsgSetTicker, 0, param(text)); }

int32_t NativeForm_clearScreen() { return send(1265, kMsgClearScreen, 0, 0); }

int32_t NativeForm_setFullScreen(int32_t screenId, int32_t on) {
  return send(1253, kMsgSetFullScreen, id(screenId), on);
}

// The rotated screen's sides; read by the size getters without a message.
void NativeForm_setScreenSize(int32_t width, int32_t height) {
  // Writes the window object's fields directly, without a send or a check of the handle, so this
  // also works while no window exists.
  FormWnd& f = formWindow();
  f.screenWidth = width;
  f.screenHeight = height;
  // Both sides are stored before the items' width is updated; without an item manager there is
  // nothing to update.
  if (f._itemManager != nullptr) f._itemManager->UpdateItemWidth();
}

void NativeForm_destroyWindow() {
  HWND w = formWindowOrStop(1296);
  SendMessage(w, kMsgDestroyFormWindow, 0, 0);
  lastFlushTime = 0;  // a later window's first blit is sent
}

int32_t NativeForm_addCommand(Obj command, int32_t relayout) {
  return send(801, kMsgAddCommand, id(relayout), param(command));
}

int32_t NativeForm_removeCommand(Obj command, int32_t relayout) {
  return send(819, kMsgRemoveCommand, id(relayout), param(command));
}

// Removing all is the remove message with a null command and relayout on. NativeForm_removeCommand
// called with null and 1 sends exactly the same message.
int32_t NativeForm_removeAllCommands() { return send(813, kMsgRemoveCommand, 1, 0); }

int32_t NativeForm_addItemCommand(int32_t itemId, Obj command) {
  return send(807, kMsgAddItemCommand, id(itemId), param(command));
}

int32_t NativeForm_removeItemCommand(int32_t itemId, Obj command) {
  return send(825, kMsgRemoveItemCommand, id(itemId), param(command));
}

int32_t NativeForm_setItemDefaultCommand(int32_t itemId, Obj command) {
  return send(831, kMsgSetItemDefaultCommand, id(itemId), param(command));
}

// At most one blit per 40 ms; a later one arms the deferred refresh of the
// whole canvas for 40 ms after the one sent.
int32_t NativeForm_flushRegion(Obj image, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Checked before the interval, so a missing window stops even a call whose blit would be put
  // off.
  HWND window = formWindowOrStop(1290);
  const int64_t now = OPL_os_readClock();
  // With the last blit at 1000, a call at 1025 sends nothing, asks for a refresh at 1040 and
  // returns 0. Further calls before 1040 ask for the same moment, because lastFlushTime stays at
  // 1000. A call at 1040 is sent at once, the difference no longer being below 40.
  if (now - lastFlushTime < kFlushIntervalMs) {
    OPL_ui_scheduleFormUpdate(now, lastFlushTime + kFlushIntervalMs);
    return 0;
  }
  // Set before the send, so the interval runs from the start of one blit to the next and includes
  // the time the handler takes.
  lastFlushTime = now;
  FormBlitBlock block{image, x, y, w, h};
  return SendMessage(window, kMsgFlushRegion, 0, param(&block));
}

int32_t NativeForm_flushImage(Obj graphics, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Checked here as well so that a stop names this call's own number, and before the Graphics is
  // read. The image is the Graphics' destination; a null Graphics sends a null image.
  formWindowOrStop(1284);
  Obj image = graphics == nullptr
                  ? nullptr
                  : vylo::graphics::refField(graphics, vylo::romlayout::Graphics::field_destination);
  return NativeForm_flushRegion(image, x, y, w, h);
}

int32_t NativeForm_getScreenWidth() { return formWindow().screenWidth; }

int32_t NativeForm_getScreenHeight() { return formWindow().screenHeight; }

// The same in both modes, since the bars take only height.
int32_t NativeForm_getCanvasWidth(int32_t /*fullScreen*/) { return formWindow().screenWidth; }

int32_t NativeForm_getCanvasHeight(int32_t fullScreen) {
  const FormWnd& f = formWindow();
  const int32_t height = f.screenHeight;
  if (fullScreen != 0) return height;
  // The bar's height follows from the screen's width, and it is taken off twice: a height of 320
  // with a bar of 20 leaves 280.
  const int32_t bar = softKeyBarHeightFor(f.screenWidth);
  return height - bar - bar;
}

// Items: their handlers come with the item screens.
int32_t NativeForm_createList(Obj list) { return send(870, kMsgCreate, 1, param(list)); }
int32_t NativeForm_createTextBox(Obj box) { return send(908, kMsgCreate, 2, param(box)); }
int32_t NativeForm_createAlert(Obj alert) { return send(963, kMsgCreate, 3, param(alert)); }
int32_t NativeForm_createStringItem(Obj item) { return send(994, kMsgCreate, 7, param(item)); }
int32_t NativeForm_createTextField(Obj item) { return send(1041, kMsgCreate, 8, param(item)); }
int32_t NativeForm_createChoiceGroup(Obj item) { return send(1117, kMsgCreate, 9, param(item)); }
int32_t NativeForm_createDateField(Obj item) { return send(1020, kMsgCreate, 10, param(item)); }
int32_t NativeForm_createImageItem(Obj item) { return send(1007, kMsgCreate, 11, param(item)); }
int32_t NativeForm_createGauge(Obj item) { return send(1096, kMsgCreate, 12, param(item)); }
int32_t NativeForm_createCustomItem(Obj item) { return send(1145, kMsgCreate, 13, param(item)); }
int32_t NativeForm_createSpacer(Obj item) { return send(1208, kMsgCreate, 14, param(item)); }

int32_t NativeForm_listSetSelectCommand(Obj command) {
  // The first word selects the operation and the others are its arguments, in the order the
  // handler reads them. The list message carries no id, so its wParam is 0.
  uint32_t block[] = {0, word(command)};
  return sendBlock(876, kMsgList, 0, block);
}

int32_t NativeForm_listSetSelected(int32_t index, int32_t selected) {
  uint32_t block[] = {1, u(index), u(selected)};
  return sendBlock(885, kMsgList, 0, block);
}

int32_t NativeForm_listSetContents(Obj text, Obj image, int32_t index, int32_t count) {
  uint32_t block[] = {2, word(text), word(image), u(index), u(count)};
  return sendBlock(895, kMsgList, 0, block);
}

// The alert message has its operation in wParam, where other messages have an id, so the id
// argument is dropped. One argument fits in lParam and no block is needed.
int32_t NativeForm_alertSetString(int32_t, Obj text) { return send(969, kMsgAlert, 2, param(text)); }
int32_t NativeForm_alertSetImage(int32_t, Obj image) { return send(975, kMsgAlert, 3, param(image)); }
int32_t NativeForm_alertSetIndicator(int32_t, Obj gauge) { return send(981, kMsgAlert, 4, param(gauge)); }
int32_t NativeForm_alertDismiss(int32_t, int32_t x) { return send(987, kMsgAlert, 5, x); }

int32_t NativeForm_textBoxSetText(int32_t boxId, int32_t start, int32_t count, Obj text) {
  // Operations 0 to 4 (text, constraints, input mode, maximum size, caret) have the same numbers
  // and block layouts for the text box and the text field; only the message differs. Keep the two
  // sets in step.
  uint32_t block[] = {0, u(start), u(count), word(text)};
  return sendBlock(914, kMsgTextBox, id(boxId), block);
}

int32_t NativeForm_textBoxSetConstraints(int32_t boxId, int32_t constraints) {
  uint32_t block[] = {1, u(constraints)};
  return sendBlock(925, kMsgTextBox, id(boxId), block);
}

int32_t NativeForm_textBoxSetInputMode(int32_t boxId, int32_t mode) {
  uint32_t block[] = {2, u(mode)};
  return sendBlock(934, kMsgTextBox, id(boxId), block);
}

int32_t NativeForm_textBoxSetMaxSize(int32_t boxId, int32_t size) {
  uint32_t block[] = {3, u(size)};
  return sendBlock(943, kMsgTextBox, id(boxId), block);
}

int32_t NativeForm_textBoxGetCaretPosition(int32_t boxId) {
  // The answer comes back in the second word, not as the send's result. It starts at -1, which the
  // caller gets if the handler writes nothing.
  uint32_t block[] = {4, u(-1)};
  sendBlock(952, kMsgTextBox, id(boxId), block);
  return static_cast<int32_t>(block[1]);
}

int32_t NativeForm_insertItem(int32_t formId, int32_t itemId, int32_t position, int32_t count) {
  // This message has one purpose, so the block begins with the item's id instead of an operation;
  // the form's id is in wParam.
  uint32_t block[] = {u(itemId), u(position), u(count)};
  return sendBlock(1271, kMsgInsertItem, id(formId), block);
}

int32_t NativeForm_scrollToItem(int32_t itemId) { return send(1227, kMsgScrollToItem, id(itemId), 0); }

int32_t NativeForm_stringItemSetText(int32_t itemId, Obj text) {
  return send(1000, kMsgStringItemSetText, id(itemId), param(text));
}

int32_t NativeForm_imageItemSetImage(int32_t itemId, Obj image) {
  return send(1013, kMsgImageItemSetImage, id(itemId), param(image));
}

// The last word says whether the field has a date (without one the item
// holds the time but shows and commits none).
int32_t NativeForm_dateFieldSetInputMode(int32_t itemId, int32_t mode, int32_t high, int32_t low, int32_t hasDate) {
  uint32_t block[] = {0, u(mode), u(high), u(low), u(hasDate)};
  return sendBlock(1026, kMsgDateField, id(itemId), block);
}

int32_t NativeForm_dateFieldSetDate(int32_t itemId, int32_t high, int32_t low, int32_t hasDate) {
  // The unused mode word stays as 0 so that high, low and hasDate keep the places they have in
  // operation 0.
  uint32_t block[] = {1, 0, u(high), u(low), u(hasDate)};
  return sendBlock(1033, kMsgDateField, id(itemId), block);
}

int32_t NativeForm_textFieldSetText(int32_t itemId, int32_t start, int32_t count, Obj text) {
  uint32_t block[] = {0, u(start), u(count), word(text)};
  return sendBlock(1047, kMsgTextField, id(itemId), block);
}

int32_t NativeForm_textFieldSetConstraints(int32_t itemId, int32_t constraints) {
  uint32_t block[] = {1, u(constraints)};
  return sendBlock(1058, kMsgTextField, id(itemId), block);
}

int32_t NativeForm_textFieldSetInputMode(int32_t itemId, int32_t mode) {
  uint32_t block[] = {2, u(mode)};
  return sendBlock(1067, kMsgTextField, id(itemId), block);
}

int32_t NativeForm_textFieldSetMaxSize(int32_t itemId, int32_t size) {
  uint32_t block[] = {3, u(size)};
  return sendBlock(1076, kMsgTextField, id(itemId), block);
}

int32_t NativeForm_textFieldGetCaretPosition(int32_t itemId) {
  // As for the text box, -1 is the result unless the handler replaces it.
  uint32_t block[] = {4, u(-1)};
  sendBlock(1085, kMsgTextField, id(itemId), block);
  return static_cast<int32_t>(block[1]);
}

int32_t NativeForm_gaugeSetMaxValue(int32_t itemId, int32_t max, int32_t value) {
  uint32_t block[] = {u(max), u(value)};
  return sendBlock(1102, kMsgGauge, id(itemId), block);
}

int32_t NativeForm_gaugeSetValue(int32_t itemId, int32_t value) {
  // The same block as for setting the maximum, with kGaugeKeepMaximum in the maximum's place to
  // say that only the value changes. The two calls differ in nothing else, so that constant cannot
  // serve as a real maximum.
  uint32_t block[] = {u(kGaugeKeepMaximum), u(value)};
  return sendBlock(1109, kMsgGauge, id(itemId), block);
}

// The painted image's Graphics; the four words after it are not read.
int32_t NativeForm_customItemPaint(int32_t itemId, Obj graphics) {
  uint32_t block[] = {0, word(graphics), 0, 0, 0, 0};
  return sendBlock(1151, kMsgCustomItem, id(itemId), block);
}

int32_t NativeForm_customItemPaintRegion(int32_t itemId, Obj graphics, int32_t x, int32_t y, int32_t w, int32_t h) {
  // The same six words as operation 0, here with the region filled in.
  uint32_t block[] = {1, word(graphics), u(x), u(y), u(w), u(h)};
  return sendBlock(1160, kMsgCustomItem, id(itemId), block);
}

int32_t NativeForm_customItemTraverseResult(int32_t itemId, int32_t handled, int32_t direction, int32_t x, int32_t y,
                                            int32_t w, int32_t h) {
  uint32_t block[] = {2, u(handled), u(direction), u(x), u(y), u(w), u(h)};
  return sendBlock(1173, kMsgCustomItem, id(itemId), block);
}

int32_t NativeForm_customItemInvalidate(int32_t itemId, Obj item) {
  uint32_t block[] = {3, word(item)};
  return sendBlock(1183, kMsgCustomItem, id(itemId), block);
}

int32_t NativeForm_customItemGetWidth(int32_t itemId) {
  // Nothing but the operation goes out; the width is the send's own result, unlike the caret
  // position, which comes back in the block.
  uint32_t block[] = {4};
  return sendBlock(1192, kMsgCustomItem, id(itemId), block);
}

int32_t NativeForm_customItemGetHeight(int32_t itemId) {
  uint32_t block[] = {5};
  return sendBlock(1200, kMsgCustomItem, id(itemId), block);
}

int32_t NativeForm_choiceGroupSetSelected(int32_t itemId, int32_t index, int32_t selected) {
  // Operations 1 and 2 have the layouts of the list's selection and contents blocks; here wParam
  // names the group.
  uint32_t block[] = {1, u(index), u(selected)};
  return sendBlock(1135, kMsgChoiceGroup, id(itemId), block);
}

int32_t NativeForm_choiceGroupSetContents(int32_t itemId, Obj text, Obj image, int32_t index, int32_t count) {
  uint32_t block[] = {2, word(text), word(image), u(index), u(count)};
  return sendBlock(1123, kMsgChoiceGroup, id(itemId), block);
}

int32_t NativeForm_commitItem(int32_t itemId) { return send(1278, kMsgCommitItem, id(itemId), 0); }

int32_t NativeForm_spacerSetMinimumSize(int32_t itemId, int32_t w, int32_t h) {
  // No operation word, because the message does only this.
  uint32_t block[] = {u(w), u(h)};
  return sendBlock(1214, kMsgSpacerSetMinimumSize, id(itemId), block);
}

int32_t NativeForm_setItemLabel(int32_t itemId, Obj label) {
  return send(1221, kMsgSetItemLabel, id(itemId), param(label));
}

}  // extern "C"
