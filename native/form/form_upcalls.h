// The upcall channel: what the form window owes the Java side goes into one
// event ring of channel 501, each record the upcall target, then the
// sub-code and its payload. While the target is -1 (the Display is in the
// background, or before its first foreground) nothing is posted. Posting
// runs on the UI thread; opening, closing and the target on the VM thread.
#pragma once

#include <cstdint>

#include "vm/event_ring.h"

namespace vylo::form {

constexpr int32_t kUpcallChannel = 501;
// The largest record is a TextBox's commit of its longest text: the record
// header (4 words), target and sub-code (2 each), then the text's count word
// and its characters two per word. The ring holds one such record and
// 16384 words more for the other upcalls.
constexpr int32_t kLongestTextBoxText = 32577;
constexpr int32_t kLargestTextRecordWords = 4 + 2 + 2 + 1 + (kLongestTextBoxText + 1) / 2;
constexpr int32_t kUpcallRingCapacity = 32768;
static_assert(kUpcallRingCapacity - 1 - kLargestTextRecordWords >= 16384);

// The ring while the channel is open, else nullptr (tests read it back).
NativeEventRing* upcallRing();
int32_t activeUpcallTarget();

}  // namespace vylo::form

extern "C" {

void OPL_form_openUpcallChannel();
void OPL_form_closeUpcallChannel();
int32_t OPL_form_upcallChannelUsers();
void OPL_form_setUpcallTarget(void* display, int32_t target);
void OPL_form_clearUpcallTarget(void* display);

// One posting function per sub-code the form window sends.
void OPL_form_postScreenCommand(int32_t screenId, int32_t commandId);             // 1
void OPL_form_postItemCommand(int32_t itemId, int32_t commandId);                 // 2
void OPL_form_postItemFocus(int32_t formId, int32_t itemId);                      // 4
void OPL_form_postTextBoxText(int32_t screenId, const char16_t* text, int32_t n);  // 8
void OPL_form_postListSelection(int32_t screenId, int32_t index, int32_t selected);  // 11
void OPL_form_postListFocus(int32_t screenId, int32_t index);                     // 12
void OPL_form_postTextFieldText(int32_t itemId, const char16_t* text, int32_t n);  // 13
void OPL_form_postDate(int32_t itemId, int32_t high, int32_t low);                // 14
void OPL_form_postGaugeValue(int32_t itemId, int32_t value);                      // 15
void OPL_form_postChoiceSelection(int32_t itemId, int32_t index, int32_t selected);  // 17
void OPL_form_postCanvasPaint(int32_t screenId);                                  // 18
void OPL_form_postCanvasKey(int32_t screenId, int32_t keyCode, int32_t kind);     // 20
void OPL_form_postCanvasPointer(int32_t screenId, int32_t x, int32_t y, int32_t kind);  // 21
void OPL_form_postSizeChanged(int32_t screenId, int32_t width, int32_t height);    // 24
void OPL_form_postCustomItemPaint(int32_t itemId, int32_t width, int32_t height);  // 25
void OPL_form_postCustomItemKey(int32_t itemId, int32_t keyCode, int32_t kind);   // 27
void OPL_form_postCustomItemPointer(int32_t itemId, int32_t x, int32_t y, int32_t kind);  // 28
void OPL_form_postCustomItemShow(int32_t itemId);                                 // 30
void OPL_form_postCustomItemSize(int32_t itemId, int32_t width, int32_t height);  // 31
void OPL_form_postCustomItemTraverse(int32_t itemId, int32_t direction, int32_t viewportWidth, int32_t viewportHeight,
                                     int32_t x, int32_t y, int32_t width, int32_t height);  // 32
void OPL_form_postCustomItemTraverseOut(int32_t itemId);                          // 33

}  // extern "C"
