// FormItems' natives: the window of an item's native peer, and whether a
// window is gone, hidden or shown, so that the program sees which windows
// its deleted items leave behind and which ones later items take again.
#include <cstdint>

#include "native/form/java_peers.h"
#include "native/form/native_item.h"
#include "platform/wsys/window.h"

extern "C" {

int32_t vylo_test_FormItems_windowOf(vylo::ObjectHeader* item) {
  const int32_t id = vylo::form::itemIdOrZero(item);
  if (id == 0) return 0;
  vylo::wsys::HWND window = vylo::form::itemOfNativeId(static_cast<uint32_t>(id))->GetItemWindow();
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(window));
}

int32_t vylo_test_FormItems_windowState(int32_t window) {
  auto* hwnd = reinterpret_cast<vylo::wsys::HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(window)));
  if (window == 0 || !vylo::wsys::IsWindow(hwnd)) return 0;
  return vylo::wsys::IsWindowVisible(hwnd) ? 2 : 1;
}

}  // extern "C"
