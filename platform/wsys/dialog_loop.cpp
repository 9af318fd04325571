// DialogBoxParam: making the dialog from its template and the modal loop.
#include <algorithm>

#include "platform/wsys/controls.h"
#include "platform/wsys/dialog_internal.h"
#include "platform/wsys/input.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/shell_internal.h"

namespace vylo::wsys {

namespace {

bool isWithin(HWND hwnd, HWND ancestor) {
  for (HWND w = hwnd; w != nullptr; w = GetParent(w))
    if (w == ancestor) return true;
  return false;
}

HWND topLevelOf(HWND hwnd) {
  while (hwnd != nullptr && GetParent(hwnd) != nullptr) hwnd = GetParent(hwnd);
  return hwnd;
}

bool isInput(UINT msg) {
  return (msg >= WM_KEYDOWN && msg <= WM_CHAR) || (msg >= WM_MOUSEMOVE && msg <= WM_LBUTTONUP) ||
         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCLBUTTONUP);
}

Rect placement(const DialogTemplate& t) {
  Rect area = workArea();
  int32_t width = t.width > 0 ? t.width : area.width();
  int32_t height = t.height > 0 ? t.height : area.height();
  int32_t x = area.left + t.x;
  int32_t y = area.top + t.y;
  if ((t.style & DS_CENTER) != 0) {
    x = area.left + (area.width() - width) / 2;
    y = area.top + (area.height() - height) / 2;
  }
  return Rect{x, y, x + width, y + height};
}

HWND makeDialog(const DialogTemplate& t, DialogRun* run) {
  registerDialogClass();
  Rect r = placement(t);
  DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
  HWND dialog = CreateWindowEx(t.exStyle, kDialogClass, t.caption.c_str(), style, r.left, r.top, r.width(),
                               r.height(), nullptr, nullptr, nullptr, run);
  if (dialog == nullptr) return nullptr;
  for (const DialogControl& c : t.controls) {
    HMENU id = reinterpret_cast<HMENU>(static_cast<uintptr_t>(c.id));
    CreateWindowEx(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, c.x, c.y, c.width, c.height,
                   dialog, id, nullptr, nullptr);
  }
  return dialog;
}

// What the loop does with a message before it is dispatched: false drops it.
bool filter(const MSG& m, HWND dialog, HWND owner) {
  if (!isInput(m.message)) return true;
  if (isWithin(m.hwnd, dialog)) {
    if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_CHAR) {
      // The handset's Back key comes as Escape; the input scripts' "back" as Backspace.
      bool back = m.message == WM_CHAR ? (m.wParam == '\b' || m.wParam == 0x1B)
                                       : (m.wParam == static_cast<WPARAM>(vk::kBack) ||
                                          m.wParam == static_cast<WPARAM>(vk::kEscape));
      if (!back) return true;
      bool repeat = (m.lParam & (1 << 30)) != 0;
      if (m.message == WM_KEYDOWN && !repeat) SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return false;
    }
    return true;
  }
  // The owner takes no input while the dialog is up; other windows (the
  // shell's bars, a menu, a nested dialog) do.
  return owner == nullptr || !isWithin(m.hwnd, owner);
}

}  // namespace

INT_PTR DialogBoxIndirectParam(HINSTANCE, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param) {
  if (dialogTemplate == nullptr) return -1;
  owner = topLevelOf(IsWindow(owner) ? owner : nullptr);
  HWND previousFocus = GetFocus();
  DialogRun run;
  run.proc = proc;
  HWND dialog = makeDialog(*dialogTemplate, &run);
  if (dialog == nullptr) return -1;
  addDialogRun(dialog, &run);
  bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, 0);
  HWND first = GetNextDlgTabItem(dialog, nullptr, 0);
  BOOL defaultFocus = static_cast<BOOL>(SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param));
  if (!run.ended.load() && IsWindow(dialog)) {
    if ((dialogTemplate->style & WS_VISIBLE) != 0) ShowWindow(dialog, SW_SHOW);
    if (defaultFocus != 0) SetFocus(first != nullptr ? first : dialog);
    if (owner != nullptr) SendMessage(owner, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(dialog));
    SendMessage(dialog, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(owner));
    MSG m;
    while (!run.ended.load() && IsWindow(dialog)) {
      if (!GetMessage(&m, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int32_t>(m.wParam));  // the loop outside ends too
        run.result = IDCANCEL;
        break;
      }
      if (!filter(m, dialog, owner)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    if (!run.ended.load() && run.result == 0) run.result = IDCANCEL;  // destroyed from outside
  }
  removeDialogRun(dialog);
  // The owner comes back before the dialog goes, so the focus has a place.
  if (ownerWasEnabled) EnableWindow(owner, 1);
  if (owner != nullptr) SendMessage(owner, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(dialog));
  destroyMenuBarsOwnedBy(dialog);
  DestroyWindow(dialog);
  if (previousFocus != nullptr && IsWindow(previousFocus) && GetFocus() == nullptr) SetFocus(previousFocus);
  return run.result;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  if (templateName == nullptr || !IS_INTRESOURCE(templateName)) return -1;
  const DialogTemplate* t = findDialogTemplate(static_cast<int32_t>(reinterpret_cast<uintptr_t>(templateName)));
  return DialogBoxIndirectParam(instance, t, owner, proc, param);
}

INT_PTR DialogBox(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, owner, proc, 0);
}

}  // namespace vylo::wsys
