// The form natives of a CustomItem: its content size in the window, its
// painted image, its traverse result and its new sizes. An item without a
// native peer (its Form is not shown) has size 0 x 0 and sends nothing.
#include "native/form/form_custom_item.h"

#include <cstdint>
#include <string>

#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/java_peers.h"
#include "native/form/native_form.h"
#include "native/ui/main_window.h"
#include "platform/wsys/input.h"
#include "platform/wsys/message.h"

using vylo::ObjectHeader;
using namespace vylo::form;

namespace {

constexpr int32_t kCustomItemWidthLimit = 160;  // the width a preferred height is asked for

std::string words(std::initializer_list<int32_t> values) {
  std::string out;
  for (int32_t v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
  return out;
}

}  // namespace

namespace vylo::form {

void postCustomItemSizes(int32_t itemId, bool firstShown) {
  const int32_t w = NativeForm_customItemGetWidth(itemId);
  const int32_t h = NativeForm_customItemGetHeight(itemId);
  traceUpcall(31, "customItemSize", words({itemId, w, h}));
  OPL_form_postCustomItemSize(itemId, w, h);
  if (firstShown) {
    traceUpcall(30, "customItemShow", words({itemId}));
    OPL_form_postCustomItemShow(itemId);
  }
  traceUpcall(25, "customItemPaint", words({itemId, w, h}));
  OPL_form_postCustomItemPaint(itemId, w, h);
  // The key wakes the VM, so the upcalls are delivered at once.
  if (wsys::HWND main = ui::uiWindowState().mainWindow) {
    wsys::SendMessage(main, wsys::WM_KEYDOWN, wsys::vk::kReturn, 0);
  }
}

}  // namespace vylo::form

extern "C" {

int32_t OPL_form_getCustomItemWidthLimit() { return kCustomItemWidthLimit; }

int32_t OPL_form_customItemGetWidth(ObjectHeader* item) {
  return itemHasPeer(item) ? NativeForm_customItemGetWidth(itemIdOrZero(item)) : 0;
}
int32_t OPL_form_customItemGetHeight(ObjectHeader* item) {
  return itemHasPeer(item) ? NativeForm_customItemGetHeight(itemIdOrZero(item)) : 0;
}

void OPL_form_customItemPaint(ObjectHeader* item, ObjectHeader* graphics) {
  if (itemHasPeer(item)) NativeForm_customItemPaint(itemIdOrZero(item), graphics);
}

void OPL_form_customItemPaintRegion(ObjectHeader* item, ObjectHeader* graphics, int32_t x, int32_t y, int32_t w,
                                    int32_t h) {
  if (itemHasPeer(item)) NativeForm_customItemPaintRegion(itemIdOrZero(item), graphics, x, y, w, h);
}

void OPL_form_customItemTraverseResult(ObjectHeader* item, int32_t handled, int32_t direction, int32_t x, int32_t y,
                                       int32_t w, int32_t h) {
  if (itemHasPeer(item)) NativeForm_customItemTraverseResult(itemIdOrZero(item), handled, direction, x, y, w, h);
}

// The native item takes its new content size from the pending sizes.
void OPL_form_customItemInvalidate(ObjectHeader* item) {
  if (!itemHasPeer(item)) return;
  const int32_t id = itemIdOrZero(item);
  NativeForm_customItemInvalidate(id, item);
  postCustomItemSizes(id, false);
}

}  // extern "C"
