// Dialog templates, the dialog class and its default procedure, EndDialog.
// The modal loop is in dialog_loop.cpp.
#include "platform/wsys/dialog.h"

#include <map>
#include <mutex>

#include "platform/wsys/dialog_internal.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/metrics.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

std::mutex tableLock;

std::map<int32_t, DialogTemplate>& templates() {
  static auto* table = new std::map<int32_t, DialogTemplate>();  // lives as long as the process
  return *table;
}

std::mutex runLock;
std::map<HWND, DialogRun*> runs;  // the dialogs whose modal loop runs

// Messages whose DLGPROC answer is the result itself rather than a flag.
bool answersDirectly(UINT msg) { return msg == WM_INITDIALOG; }

LRESULT dialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
    auto* run = static_cast<DialogRun*>(create->lpCreateParams);
    SetWindowLong(hwnd, DWL_DLGPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(run->proc)));
    return 0;
  }
  auto proc = reinterpret_cast<DLGPROC>(static_cast<uintptr_t>(GetWindowLong(hwnd, DWL_DLGPROC)));
  if (proc != nullptr) {
    SetWindowLong(hwnd, DWL_MSGRESULT, 0);
    INT_PTR answer = proc(hwnd, msg, wParam, lParam);
    if (answersDirectly(msg)) return answer;
    if (answer != 0) return GetWindowLong(hwnd, DWL_MSGRESULT);
  }
  return DefDlgProc(hwnd, msg, wParam, lParam);
}

}  // namespace

BOOL RegisterDialogTemplate(int32_t id, const DialogTemplate& dialogTemplate) {
  if (id < 1 || id > 0xFFFF) return 0;
  Held held(tableLock);
  templates()[id] = dialogTemplate;
  return 1;
}

const DialogTemplate* findDialogTemplate(int32_t id) {
  Held held(tableLock);
  auto it = templates().find(id);
  return it == templates().end() ? nullptr : &it->second;  // map nodes stay put
}

void registerDialogClass() {
  static bool done = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = dialogWndProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    static HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    wc.hbrBackground = background;
    wc.lpszClassName = kDialogClass;
    RegisterClass(&wc);
    return true;
  }();
  (void)done;
}

void addDialogRun(HWND dialog, DialogRun* run) {
  Held held(runLock);
  runs[dialog] = run;
}

void removeDialogRun(HWND dialog) {
  Held held(runLock);
  runs.erase(dialog);
}

bool isDialogWindow(HWND hwnd) {
  Held held(runLock);
  return runs.count(hwnd) != 0;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  Held held(runLock);
  auto it = runs.find(dialog);
  if (it == runs.end()) return 0;
  it->second->result = result;
  it->second->ended.store(true);
  PostMessage(dialog, WM_NULL, 0, 0);  // wakes the loop when called from another thread
  return 1;
}

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      int32_t id = LOWORD(wParam);
      if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
      return 0;
    }
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return 0;
    default:
      return DefWindowProc(dialog, msg, wParam, lParam);
  }
}

}  // namespace vylo::wsys
