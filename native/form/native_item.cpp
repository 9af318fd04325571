#include "native/form/native_item.h"

#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "platform/wsys/paint.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr UINT kMsgGetDlgCode = 0x0087;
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
    case kMsgGetDlgCode:
      result = DLGC_WANTALLKEYS_ANSWER;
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

void traverseFromItem(NativeItem&, HWND, UINT) {}

}  // namespace vylo::form
