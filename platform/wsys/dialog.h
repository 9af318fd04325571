// Modal dialogs. Templates are held in code and registered by number; a
// dialog is a top-level window of the class "Vylo_Dialog" whose messages go
// first to the caller's DLGPROC, then to the dialog's default procedure.
// DialogBoxParam runs a modal loop on the calling thread with the owner
// disabled until EndDialog; the owner is enabled again before it returns.
// Sizes in templates are pixels (one font everywhere: no dialog units).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wsys/message.h"

namespace vylo::wsys {

using INT_PTR = int32_t;
// Answers TRUE for a message it handled (its result, where one is needed, in
// the DWL_MSGRESULT window word), FALSE to let the default procedure act.
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// wParam: the control to get the focus (the first WS_TABSTOP control, else
// none); lParam: DialogBoxParam's param. TRUE lets the dialog give that
// control the focus, FALSE means the procedure placed the focus itself.
constexpr UINT WM_INITDIALOG = 0x0110;

// Window words of a dialog (SetWindowLong/GetWindowLong on the dialog).
constexpr int32_t DWL_MSGRESULT = 0;  // the result of a message the DLGPROC handled
constexpr int32_t DWL_DLGPROC = 4;
constexpr int32_t DWL_USER = 8;
constexpr int32_t DLGWINDOWEXTRA = 12;

// Template styles beyond the window styles.
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_CENTER = 0x0800;  // centred on the work area
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;

struct DialogControl {
  std::u16string className;  // a registered window class
  std::u16string text;
  DWORD style = 0;  // WS_CHILD is implied
  DWORD exStyle = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;  // in the dialog's client area
  int32_t id = 0;  // the control id (GWL_ID)
};

struct DialogTemplate {
  DWORD style = WS_POPUP | WS_VISIBLE;
  DWORD exStyle = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;  // on the work area; DS_CENTER centres
  std::u16string caption;  // the window text (the top bar shows it)
  std::vector<DialogControl> controls;  // created in order before WM_INITDIALOG
};

// Registers (or replaces) the template under a number from 1 to 0xFFFF;
// FALSE for a number outside that range.
BOOL RegisterDialogTemplate(int32_t id, const DialogTemplate& dialogTemplate);
// The registered template, null when none.
const DialogTemplate* findDialogTemplate(int32_t id);

// A template's number in place of a name, as the resource calls take it.
inline LPCWSTR MAKEINTRESOURCE(int32_t id) {
  return reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(static_cast<uint16_t>(id)));
}
inline bool IS_INTRESOURCE(LPCWSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// Creates the dialog, sends WM_INITDIALOG and runs the modal loop until
// EndDialog; returns EndDialog's result. -1 when the template is unknown (a
// name that is not MAKEINTRESOURCE included) or the window cannot be made.
// A WM_QUIT met in the loop is posted again and ends the dialog with IDCANCEL.
// The Back key (Escape, or Backspace) inside the dialog reaches it as
// WM_COMMAND IDCANCEL. The owner's top-level window gets WM_ACTIVATE
// WA_INACTIVE when the dialog shows and WA_ACTIVE when it ends, lParam the
// dialog both times, and takes no pen or key input meanwhile.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBox(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc);
// The same from a template the caller holds.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param);
// Marks the dialog to end with the result; the modal loop destroys it when
// the present message is done. FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The dialog's default procedure: WM_COMMAND IDOK/IDCANCEL with no DLGPROC
// answer ends the dialog with that id; WM_CLOSE ends it with IDCANCEL.
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// True for a window of the dialog class.
bool isDialogWindow(HWND hwnd);

}  // namespace vylo::wsys
