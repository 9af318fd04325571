// The upcall channel: one ring every poster shares, alive while a
// look-and-feel holds it, and the target that switches posting on and off.
#include "native/form/form_upcalls.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Counts holders, not rings: after two opens, one close leaves the ring in place and the second
// frees it. It needs no lock because one thread alone uses it.
int32_t upcallChannelUsers = 0;                      // VM thread only
NativeEventRing* ring = nullptr;                     // VM thread changes it, under ringLock
std::mutex ringLock;                                 // a UI-thread post never meets a freed ring
// Here -1 means posting is off. Relaxed order is enough because the value announces no other data;
// the ring has its own lock.
std::atomic<int32_t> upcallTarget{-1};               // VM writes, UI reads

constexpr int32_t kRingPriority = 0;

// Every record: the target as the event's code, the sub-code as first item.
template <typename... Args>
void post(const char* format, int32_t subCode, Args... args) {
  // Read once, so the value tested against -1 is the value posted: a clear on the VM thread in
  // between cannot put -1 into a record.
  int32_t target = upcallTarget.load(std::memory_order_relaxed);
  std::lock_guard<std::mutex> held(ringLock);
  if (target == -1 || ring == nullptr) return;
  // A full ring loses the event; say so, since a lost commit loses text.
  if (Vylo_postEvent(ring, -1, vylo::form::kUpcallChannel, target, format, subCode, args...) == 0)
    std::fprintf(stderr, "form upcall %d dropped: the event ring is full\n", static_cast<int>(subCode));
}

// Changes the pointer's type only; the characters are neither copied nor converted.
const uint16_t* utf16(const char16_t* text) { return reinterpret_cast<const uint16_t*>(text); }

}  // namespace

namespace vylo::form {

// Read without ringLock, so the pointer holds only while no close can run, as on the VM thread
// itself.
NativeEventRing* upcallRing() { return ring; }
int32_t activeUpcallTarget() { return upcallTarget.load(std::memory_order_relaxed); }

}  // namespace vylo::form

extern "C" {

void OPL_form_openUpcallChannel() {
  // Only the first holder creates the ring; later ones share it.
  if (upcallChannelUsers == 0) {
    std::lock_guard<std::mutex> held(ringLock);
    // The longest text record takes 9 + 16289 = 16298 words, which leaves 16469 of the capacity
    // after the one word the header's check sets aside.
    ring = Vylo_createEventQueue(vylo::form::kUpcallRingCapacity, kRingPriority);
  }
  upcallChannelUsers += 1;
}

void OPL_form_closeUpcallChannel() {
  if (upcallChannelUsers == 0) return;  // an unmatched close changes nothing
  upcallChannelUsers -= 1;
  // This test may run outside the lock, since no other thread changes the pointer. Freeing and
  // clearing share one hold of it, so a post finds either a live ring or nullptr.
  if (upcallChannelUsers == 0 && ring != nullptr) {
    std::lock_guard<std::mutex> held(ringLock);
    Vylo_freeEventQueue(ring);
    ring = nullptr;
  }
}

int32_t OPL_form_upcallChannelUsers() { return upcallChannelUsers; }

// The Display argument is ignored: there is one target for all. Setting it opens no channel, so
// posting needs both a target and an open ring.
void OPL_form_setUpcallTarget(void*, int32_t target) { upcallTarget.store(target, std::memory_order_relaxed); }
void OPL_form_clearUpcallTarget(void*) { upcallTarget.store(-1, std::memory_order_relaxed); }

// In this and the functions below, the format's first letter stands for the sub-code, so two ids
// need "iii". post passes format and arguments on unchecked; a changed payload needs both changed
// together, and the sub-code has to stay the one the header lists.
void OPL_form_postScreenCommand(int32_t screenId, int32_t commandId) { post("iii", 1, screenId, commandId); }
void OPL_form_postItemCommand(int32_t itemId, int32_t commandId) { post("iii", 2, itemId, commandId); }
void OPL_form_postItemFocus(int32_t formId, int32_t itemId) { post("iii", 4, formId, itemId); }
void OPL_form_postTextBoxText(int32_t screenId, const char16_t* text, int32_t n) {
  // The "s" takes two arguments, the characters and their count, so the length comes from n and
  // not from a closing zero.
  post("iis", 8, screenId, utf16(text), n);
}
void OPL_form_postListSelection(int32_t screenId, int32_t index, int32_t selected) {
  post("iiii", 11, screenId, index, selected);
}
void OPL_form_postListFocus(int32_t screenId, int32_t index) { post("iii", 12, screenId, index); }
void OPL_form_postTextFieldText(int32_t itemId, const char16_t* text, int32_t n) {
  post("iis", 13, itemId, utf16(text), n);
}
// The date crosses as two 32-bit words, the high one first.
void OPL_form_postDate(int32_t itemId, int32_t high, int32_t low) { post("iiii", 14, itemId, high, low); }
void OPL_form_postGaugeValue(int32_t itemId, int32_t value) { post("iii", 15, itemId, value); }
void OPL_form_postChoiceSelection(int32_t itemId, int32_t index, int32_t selected) {
  post("iiii", 17, itemId, index, selected);
}
// Carries only the screen's id, with no area to paint.
void OPL_form_postCanvasPaint(int32_t screenId) { post("ii", 18, screenId); }
void OPL_form_postCanvasKey(int32_t screenId, int32_t keyCode, int32_t kind) {
  post("iiii", 20, screenId, keyCode, kind);
}
void OPL_form_postCanvasPointer(int32_t screenId, int32_t x, int32_t y, int32_t kind) {
  post("iiiii", 21, screenId, x, y, kind);
}
void OPL_form_postSizeChanged(int32_t screenId, int32_t width, int32_t height) {
  post("iiii", 24, screenId, width, height);
}
void OPL_form_postCustomItemPaint(int32_t itemId, int32_t width, int32_t height) {
  post("iiii", 25, itemId, width, height);
}
void OPL_form_postCustomItemKey(int32_t itemId, int32_t keyCode, int32_t kind) {
  post("iiii", 27, itemId, keyCode, kind);
}
void OPL_form_postCustomItemPointer(int32_t itemId, int32_t x, int32_t y, int32_t kind) {
  post("iiiii", 28, itemId, x, y, kind);
}
void OPL_form_postCustomItemShow(int32_t itemId) { post("ii", 30, itemId); }
void OPL_form_postCustomItemSize(int32_t itemId, int32_t width, int32_t height) {
  post("iiii", 31, itemId, width, height);
}
void OPL_form_postCustomItemTraverse(int32_t itemId, int32_t direction, int32_t viewportWidth, int32_t viewportHeight,
                                     int32_t x, int32_t y, int32_t width, int32_t height) {
  // Nine letters: the sub-code and the eight parameters, in the order they are declared.
  post("iiiiiiiii", 32, itemId, direction, viewportWidth, viewportHeight, x, y, width, height);
}
void OPL_form_postCustomItemTraverseOut(int32_t itemId) { post("ii", 33, itemId); }

}  // extern "C"
