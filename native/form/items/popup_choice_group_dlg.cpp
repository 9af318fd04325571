/*
 * Shows a list of choices in a modal dialog and returns the chosen row, or -1. DoModal passes the
 * object through the dialog's creation parameter; DialogProc stores it in the window and finds it
 * there for later messages. OnInitDialog builds the list, whose notifications DialogProc sends
 * back to it, and End records the result and closes the dialog.
 */
#include "native/form/items/popup_choice_group_dlg.h"

#include <utility>

#include "native/form/dialog_templates.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "platform/wsys/dialog.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/owner_draw.h"
#include "platform/wsys/shell.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

// Done, full screen, input panel lowered.
constexpr DWORD kShellDialogFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;  // 0x0D

bool isReflected(UINT msg) {
  return msg == WM_NOTIFY || msg == WM_DRAWITEM || msg == WM_MEASUREITEM || msg == WM_DELETEITEM ||
         msg == WM_COMPAREITEM;
}

}  // namespace

PopupChoiceGroupDlg::PopupChoiceGroupDlg(std::vector<ChoiceElement> elements, int32_t selectedIndex)
    : elements_(std::move(elements)), selectedIndex_(selectedIndex) {}

PopupChoiceGroupDlg::~PopupChoiceGroupDlg() = default;

PopupChoiceGroupDlg* PopupChoiceGroupDlg::FromWindow(HWND hwnd) {
  // Checked first, because the DWL_USER slot belongs to dialog windows only.
  if (!isDialogWindow(hwnd)) return nullptr;
  // The cast to an unsigned 32-bit value keeps an address of 0x80000000 or above from being
  // sign-extended.
  return reinterpret_cast<PopupChoiceGroupDlg*>(
      static_cast<uintptr_t>(static_cast<uint32_t>(GetWindowLong(hwnd, DWL_USER))));
}

int32_t PopupChoiceGroupDlg::DoModal(HWND owner) {
  // Preset so that a dialog that fails to open, or closes without End, counts as cancelled.
  result_ = -1;
  DialogBoxParam(nullptr, MAKEINTRESOURCE(kPopupChoiceGroupDialog), owner, &DialogProc,
                 static_cast<LPARAM>(reinterpret_cast<uintptr_t>(this)));
  hwnd = nullptr;
  return result_;
}

void PopupChoiceGroupDlg::End(int32_t result) {
  if (hwnd == nullptr) return;
  result_ = result;
  EndDialog(hwnd, result);
}

// The form window keeps its activation to itself while this dialog is the
// other party; the list fills the client area.
void PopupChoiceGroupDlg::OnInitDialog() {
  formWindow().openPopupDialog = hwnd;
  SHINITDLGINFO shell;
  shell.hDlg = hwnd;
  shell.dwFlags = kShellDialogFlags;
  SHInitDialog(&shell);
  SHMENUBARINFO bar;
  bar.hwndParent = hwnd;
  bar.dwFlags = SHCMBF_EMPTYBAR;
  SHCreateMenuBar(&bar);
  list_ = new NativeListForPopup();
  list_->deleteOnFinalMessage = 1;  // the dialog's end destroys it with its window
  if (list_->CreateItem(hwnd, elements_, selectedIndex_) == nullptr) {
    // Without a window no final message comes to delete the object, so it is deleted here.
    delete list_;
    list_ = nullptr;
  }
}

INT_PTR PopupChoiceGroupDlg::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<PopupChoiceGroupDlg*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
    // Stored before OnInitDialog, because creating the list can already send notifications here,
    // and they need FromWindow to find the object.
    SetWindowLong(hwnd, DWL_USER, lParam);
    self->hwnd = hwnd;
    self->OnInitDialog();
    return 0;  // the list took the focus
  }
  PopupChoiceGroupDlg* self = FromWindow(hwnd);
  // Messages that arrive before WM_INITDIALOG find no stored object and get the default handling.
  if (self == nullptr) return 0;
  if (isReflected(msg)) {
    LRESULT result = 0;
    if (!ReflectNotification(hwnd, msg, wParam, lParam, &result)) return 0;
    // For a message such as WM_NOTIFY the return value only says that it was handled; the list's
    // own answer travels through DWL_MSGRESULT.
    SetWindowLong(hwnd, DWL_MSGRESULT, result);
    return 1;
  }
  if (msg == WM_COMMAND) {
    if (LOWORD(wParam) == IDCANCEL) self->End(-1);
    return 1;  // every other command is ignored
  }
  return 0;
}

}  // namespace vylo::form
