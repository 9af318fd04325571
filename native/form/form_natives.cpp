// The form natives of screens, commands and blits: they read the Java
// objects they are given and drive the form window through its API. VM
// thread only; they keep no Java reference beyond the call.
#include <cstdint>

#include "native/form/command_record.h"
#include "native/form/java_peers.h"
#include "native/form/native_form.h"

using vylo::ObjectHeader;
using namespace vylo::form;
namespace layout = vylo::romlayout;

namespace {

constexpr int32_t kFirstCommandId = 113;  // every screen's commands count from here

int32_t screenIdCounter = 0;
int32_t currentScreenIdStatic = 0;
int32_t commandIdCounter = 0;

enum ScreenKind : int32_t { kList = 1, kTextBox = 2, kAlert = 3, kForm = 4, kCanvas = 5, kGameCanvas = 6 };

// The soft keys are laid out once, with the last command.
void sendCommands(ObjectHeader* displayable) {
  CommandsOf commands(displayable);
  for (int32_t i = 0; i < commands.count; i++) NativeForm_addCommand(commands.elements[i], i == commands.count - 1);
}

// The content a kind has in the window, and the screen's id: a List or
// TextBox is known by its native part, the others by the counter.
int32_t createContent(ObjectHeader* displayable, int32_t kind) {
  switch (kind) {
    case kList:
      return NativeForm_createList(displayable);
    case kTextBox:
      return NativeForm_createTextBox(displayable);
    case kAlert:
      NativeForm_createAlert(displayable);
      break;
    default:
      break;
  }
  return screenIdCounter++;
}

// Title, ticker and commands first, so that the screen appears whole.
void showScreen(ObjectHeader* displayable, int32_t kind) {
  NativeForm_setTitle(refField(displayable, layout::Displayable::field_title));
  ObjectHeader* ticker = refField(displayable, layout::Displayable::field_ticker);
  NativeForm_setTicker(ticker == nullptr ? nullptr : refField(ticker, layout::Ticker::field_text));
  sendCommands(displayable);
  currentScreenIdStatic = createContent(displayable, kind);
  NativeForm_setCurrent(currentScreenIdStatic, kind);
  if (kind == kCanvas || kind == kGameCanvas) NativeForm_setFullScreen(currentScreenIdStatic, isFullScreen(displayable));
}

void flushWhole(ObjectHeader* graphics) {
  ObjectHeader* image = refField(graphics, layout::Graphics::field_destination);
  if (image == nullptr) return;
  NativeForm_flushImage(graphics, 0, 0, javaField<int32_t>(image, layout::Image::field_width),
                        javaField<int32_t>(image, layout::Image::field_height));
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- screens

void OPL_form_showGameCanvas(ObjectHeader* canvas) { showScreen(canvas, kGameCanvas); }
void OPL_form_showCanvas(ObjectHeader* canvas) { showScreen(canvas, kCanvas); }
void OPL_form_showAlert(ObjectHeader* alert) { showScreen(alert, kAlert); }
void OPL_form_showList(ObjectHeader* list) { showScreen(list, kList); }
void OPL_form_showTextBox(ObjectHeader* box) { showScreen(box, kTextBox); }
// The items follow, each inserted by the look-and-feel.
void OPL_form_showForm(ObjectHeader* form) { showScreen(form, kForm); }

// Leaving full screen with id 0 posts no upcalls for the screen going away.
void OPL_form_removeCurrent(ObjectHeader*) {
  NativeForm_setFullScreen(0, 0);
  NativeForm_clearScreen();
  commandIdCounter = kFirstCommandId - 1;
}

int32_t OPL_form_getCurrentId() { return currentScreenIdStatic; }
int32_t OPL_form_nextId(ObjectHeader*) { return ++commandIdCounter; }

void OPL_form_setTitle(ObjectHeader*, ObjectHeader* title) { NativeForm_setTitle(title); }
void OPL_form_setTicker(ObjectHeader*, ObjectHeader* text) { NativeForm_setTicker(text); }
void OPL_form_setFullScreenMode(ObjectHeader* canvas, int32_t on) {
  if (hasPeer(canvas)) NativeForm_setFullScreen(peerId(canvas), on);
}

// ---------------------------------------------------------------- commands

void OPL_form_addCommand(ObjectHeader*, ObjectHeader* command) { NativeForm_addCommand(command, 1); }
void OPL_form_removeCommand(ObjectHeader*, ObjectHeader* command) { NativeForm_removeCommand(command, 1); }

void OPL_form_commandsChanged(ObjectHeader* displayable) {
  if (!hasPeer(displayable)) return;
  if (CommandsOf(displayable).count == 0) {
    NativeForm_removeAllCommands();
    return;
  }
  NativeForm_removeCommand(nullptr, 0);
  sendCommands(displayable);
}

// ---------------------------------------------------------------- blits

void OPL_form_flushCanvas(ObjectHeader* graphics) {
  if (graphics != nullptr) flushWhole(graphics);
}

void OPL_form_refreshDisplay(ObjectHeader* graphics) { OPL_form_flushCanvas(graphics); }

void OPL_form_flushCanvasIfShown(ObjectHeader* canvas, ObjectHeader* graphics) {
  if (hasPeer(canvas)) OPL_form_flushCanvas(graphics);
}

void OPL_form_flushGameCanvas(ObjectHeader* canvas, ObjectHeader* graphics) {
  if (hasPeer(canvas) && graphics != nullptr) OPL_form_flushCanvas(graphics);
}

void OPL_form_flushCanvasRegion(ObjectHeader* canvas, ObjectHeader* graphics, int32_t x, int32_t y, int32_t w,
                                int32_t h) {
  if (hasPeer(canvas) && graphics != nullptr) NativeForm_flushImage(graphics, x, y, w, h);
}

void OPL_form_flushGameCanvasRegion(ObjectHeader* canvas, ObjectHeader* graphics, int32_t x, int32_t y, int32_t w,
                                    int32_t h) {
  OPL_form_flushCanvasRegion(canvas, graphics, x, y, w, h);
}

}  // extern "C"
