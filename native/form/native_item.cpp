#include "native/form/native_item.h"

#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include <algorithm>

#include "platform/wsys/controls.h"
#include "platform/wsys/paint.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr WPARAM kEnter = 13;
constexpr UINT kVkUp = 38;
constexpr UINT kVkDown = 40;

ItemManager* manager() { return formWindow()._itemManager; }

}  // namespace

NativeItem::~NativeItem() = default;

BOOL NativeItem::CommitValue() { return 1; }

void NativeItem::ClearCommandsAndLabel() {
  commands.clear();
  label.clear();
}

bool handleCommonItemMessage(NativeItem& item, HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT& result,
                             bool invalidateOnFocus) {
  switch (msg) {
    case WM_SETFOCUS:
      if (ItemManager* m = manager()) m->OnItemFocus(&item);
      if (invalidateOnFocus) InvalidateRect(hwnd, nullptr, 1);
      result = 0;
      return true;
    case WM_KILLFOCUS:
      if (ItemManager* m = manager()) m->OnItemKillFocus(&item, reinterpret_cast<HWND>(static_cast<uintptr_t>(wParam)));
      if (invalidateOnFocus) InvalidateRect(hwnd, nullptr, 1);
      result = 0;
      return true;
    case WM_GETDLGCODE:
      result = DLGC_WANTALLKEYS;
      return true;
    case WM_CHAR:
      if (wParam != kEnter) return false;
      item.CommitValue();
      if (item.defaultCommand != 0 && g_commandManager != nullptr) g_commandManager->OnCommand(item.defaultCommand);
      result = 0;
      return true;
    case WM_KEYDOWN:
      if (wParam != kVkUp && wParam != kVkDown) return false;
      traverseFromItem(item, hwnd, wParam);
      result = 0;
      return true;
    default:
      return false;
  }
}

// A third of the client height at a time: an item taller than the form is
// scrolled through before the focus moves on; the tab order's wrap-around
// (the next item above, the previous below) ends the traversal.
void traverseFromItem(NativeItem&, HWND hwnd, UINT virtualKey) {
  ItemManager* m = manager();
  if (m == nullptr) return;
  HWND form = m->window;
  const RECT client = m->ItemView();  // below a ticker's strip
  const int32_t third = client.height() / 3;
  const RECT focused = m->RectInForm(hwnd);
  // One that fits moves on at once, even when a scroll left an edge of it
  // hidden; only the form's last (first) item is scrolled into view instead.
  const bool tallerThanView = focused.height() > client.height();
  if (virtualKey == kVkDown) {
    HWND next = GetNextDlgTabItem(form, hwnd, 0);
    // The tab order wraps around: a next item above means this is the last.
    const bool last = next == nullptr || next == hwnd || m->RectInForm(next).bottom < focused.bottom;
    if (focused.bottom > client.bottom && (tallerThanView || last)) {
      m->ScrollBy(third);
      return;
    }
    if (last) return;
    const RECT r = m->RectInForm(next);
    SetFocus(next);
    if (r.bottom > client.bottom) m->ScrollBy(std::min(third, r.top - client.top));
  } else {
    HWND previous = GetNextDlgTabItem(form, hwnd, 1);
    const bool first = previous == nullptr || previous == hwnd || m->RectInForm(previous).top > focused.top;
    if (focused.top < client.top && (tallerThanView || first)) {
      m->ScrollBy(-third);
      return;
    }
    if (first) return;
    const RECT r = m->RectInForm(previous);
    SetFocus(previous);
    if (r.top < client.top) m->ScrollBy(-std::min(third, client.bottom - r.bottom));
  }
}

}  // namespace vylo::form
