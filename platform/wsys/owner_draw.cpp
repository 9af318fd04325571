/*
 * Sends a message that a parent received about one of its controls back to that control. The
 * control's handle comes straight from the message or from a lookup by id, and goes through
 * SendMessage only if it is still a window, so the control's answer is known before the parent's
 * call returns.
 */
#include "platform/wsys/owner_draw.h"

#include "platform/wsys/scroll_bar.h"

namespace vylo::wsys {

namespace {

// The control a parent's message came from, null when it names none.
HWND sourceControl(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      return header != nullptr ? header->hwndFrom : nullptr;
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      return draw != nullptr && draw->CtlType != ODT_MENU ? draw->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
      const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      if (measure == nullptr || measure->CtlType == ODT_MENU) return nullptr;
      // A measure request carries only an id, no handle, so the control is looked up among the
      // parent's children.
      return GetDlgItem(parent, static_cast<int32_t>(measure->CtlID));
    }
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
      return GetDlgItem(parent, static_cast<int32_t>(wParam));
    case WM_COMMAND:
    case WM_VSCROLL:
      return reinterpret_cast<HWND>(lParam);  // null for a menu's command or the window's own bar
    default:
      return nullptr;
  }
}

}  // namespace

BOOL ReflectNotification(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND control = sourceControl(parent, msg, wParam, lParam);
  if (control == nullptr || !IsWindow(control)) return 0;
  // Only the number moves: WM_NOTIFY, 0x004E, arrives as 0x204E.
  const LRESULT answer = SendMessage(control, OCM__BASE + msg, wParam, lParam);
  if (result != nullptr) *result = answer;
  return 1;
}

}  // namespace vylo::wsys
