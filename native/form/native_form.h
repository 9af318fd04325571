// The form window's API for the VM thread: one function per operation, each
// a synchronous send to the form window on the UI thread (nativeFormDlg.cpp).
// Java objects travel as raw addresses; the VM stands still during the send,
// so the handlers may read them. Every function except the size getters
// stops the process with the "g_formWnd" assertion when the window does not
// exist yet.
#pragma once

#include <cstdint>

#include "platform/wsys/window.h"
#include "layout/object_layout.h"

namespace vylo::form {

using Obj = ObjectHeader*;  // a Java object, or nullptr

}  // namespace vylo::form

extern vylo::wsys::HWND g_formWnd;

extern "C" {

// Screens.
int32_t NativeForm_setCurrent(int32_t id, int32_t kind);
int32_t NativeForm_setTitle(vylo::form::Obj title);
int32_t NativeForm_setTicker(vylo::form::Obj text);
int32_t NativeForm_clearScreen();
int32_t NativeForm_setFullScreen(int32_t id, int32_t on);
void NativeForm_setScreenSize(int32_t width, int32_t height);
void NativeForm_destroyWindow();

// Commands.
int32_t NativeForm_addCommand(vylo::form::Obj command, int32_t relayout);
int32_t NativeForm_removeCommand(vylo::form::Obj command, int32_t relayout);
int32_t NativeForm_removeAllCommands();
int32_t NativeForm_addItemCommand(int32_t itemId, vylo::form::Obj command);
int32_t NativeForm_removeItemCommand(int32_t itemId, vylo::form::Obj command);
int32_t NativeForm_setItemDefaultCommand(int32_t itemId, vylo::form::Obj command);
// The manager screen's soft-key placement table; no message, no assertion.
int32_t NativeForm_setSoftkeyLayout(int32_t size, int32_t count1, int32_t count2);
int32_t NativeForm_setSoftkeyEntry(int32_t index, const char16_t* label, int32_t priority, int32_t menuKind,
                                   int32_t separatorAfter);

// Canvas blits: at most one send per 40 ms, later ones arm the deferred update.
int32_t NativeForm_flushRegion(vylo::form::Obj image, int32_t x, int32_t y, int32_t w, int32_t h);
int32_t NativeForm_flushImage(vylo::form::Obj graphics, int32_t x, int32_t y, int32_t w, int32_t h);

// Sizes, read without a message.
int32_t NativeForm_getScreenWidth();
int32_t NativeForm_getScreenHeight();
int32_t NativeForm_getCanvasWidth(int32_t fullScreen);
int32_t NativeForm_getCanvasHeight(int32_t fullScreen);

// Items (their handlers come with the item screens and answer 0 until then).
int32_t NativeForm_createList(vylo::form::Obj list);
int32_t NativeForm_createTextBox(vylo::form::Obj box);
int32_t NativeForm_createAlert(vylo::form::Obj alert);
int32_t NativeForm_createStringItem(vylo::form::Obj item);
int32_t NativeForm_createTextField(vylo::form::Obj item);
int32_t NativeForm_createChoiceGroup(vylo::form::Obj item);
int32_t NativeForm_createDateField(vylo::form::Obj item);
int32_t NativeForm_createImageItem(vylo::form::Obj item);
int32_t NativeForm_createGauge(vylo::form::Obj item);
int32_t NativeForm_createCustomItem(vylo::form::Obj item);
int32_t NativeForm_createSpacer(vylo::form::Obj item);
int32_t NativeForm_listSetSelectCommand(vylo::form::Obj command);
int32_t NativeForm_listSetSelected(int32_t index, int32_t selected);
int32_t NativeForm_listSetContents(vylo::form::Obj text, vylo::form::Obj image, int32_t index, int32_t count);
int32_t NativeForm_alertSetString(int32_t ignored, vylo::form::Obj text);
int32_t NativeForm_alertSetImage(int32_t ignored, vylo::form::Obj image);
int32_t NativeForm_alertSetIndicator(int32_t ignored, vylo::form::Obj gauge);
int32_t NativeForm_alertDismiss(int32_t ignored, int32_t x);
int32_t NativeForm_textBoxSetText(int32_t id, int32_t start, int32_t count, vylo::form::Obj text);
int32_t NativeForm_textBoxSetConstraints(int32_t id, int32_t constraints);
int32_t NativeForm_textBoxSetInputMode(int32_t id, int32_t mode);
int32_t NativeForm_textBoxSetMaxSize(int32_t id, int32_t size);
int32_t NativeForm_textBoxGetCaretPosition(int32_t id);
int32_t NativeForm_insertItem(int32_t formId, int32_t itemId, int32_t position, int32_t count);
int32_t NativeForm_scrollToItem(int32_t id);
int32_t NativeForm_stringItemSetText(int32_t id, vylo::form::Obj text);
int32_t NativeForm_imageItemSetImage(int32_t id, vylo::form::Obj image);
int32_t NativeForm_dateFieldSetInputMode(int32_t id, int32_t mode, int32_t high, int32_t low, int32_t hasDate);
int32_t NativeForm_dateFieldSetDate(int32_t id, int32_t high, int32_t low, int32_t hasDate);
int32_t NativeForm_textFieldSetText(int32_t id, int32_t start, int32_t count, vylo::form::Obj text);
int32_t NativeForm_textFieldSetConstraints(int32_t id, int32_t constraints);
int32_t NativeForm_textFieldSetInputMode(int32_t id, int32_t mode);
int32_t NativeForm_textFieldSetMaxSize(int32_t id, int32_t size);
int32_t NativeForm_textFieldGetCaretPosition(int32_t id);
int32_t NativeForm_gaugeSetMaxValue(int32_t id, int32_t max, int32_t value);
int32_t NativeForm_gaugeSetValue(int32_t id, int32_t value);
int32_t NativeForm_customItemPaint(int32_t id, vylo::form::Obj graphics);
int32_t NativeForm_customItemPaintRegion(int32_t id, vylo::form::Obj graphics, int32_t x, int32_t y, int32_t w, int32_t h);
// Whether the item kept the traversal, its direction, and the rectangle to show (item coordinates).
int32_t NativeForm_customItemTraverseResult(int32_t id, int32_t handled, int32_t direction, int32_t x, int32_t y,
                                            int32_t w, int32_t h);
int32_t NativeForm_customItemInvalidate(int32_t id, vylo::form::Obj item);
int32_t NativeForm_customItemGetWidth(int32_t id);
int32_t NativeForm_customItemGetHeight(int32_t id);
int32_t NativeForm_choiceGroupSetSelected(int32_t id, int32_t index, int32_t selected);
int32_t NativeForm_choiceGroupSetContents(int32_t id, vylo::form::Obj text, vylo::form::Obj image, int32_t index, int32_t count);
int32_t NativeForm_commitItem(int32_t id);
int32_t NativeForm_spacerSetMinimumSize(int32_t id, int32_t w, int32_t h);
int32_t NativeForm_setItemLabel(int32_t id, vylo::form::Obj label);

}  // extern "C"
