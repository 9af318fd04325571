// Shell dialogs: sizing a dialog to the screen and the Done button that the
// top bar shows for it.
#include <mutex>
#include <unordered_set>

#include "platform/wsys/metrics.h"
#include "platform/wsys/shell_internal.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

std::mutex doneLock;
std::unordered_set<HWND> doneWindows;  // windows that asked for the Done button

}  // namespace

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (info == nullptr || !IsWindow(info->hDlg)) return 0;
  if ((info->dwMask & SHIDIM_FLAGS) == 0) return 1;
  startShell();
  if ((info->dwFlags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN)) != 0) {
    // The soft-key bar keeps its place at the bottom.
    Rect area = workArea();
    MoveWindow(info->hDlg, area.left, area.top, area.width(), area.height() - shellBarHeight(), 1);
  }
  if ((info->dwFlags & SHIDIF_DONEBUTTON) != 0) {
    {
      Held held(doneLock);
      doneWindows.insert(info->hDlg);
    }
    shellTopLevelChanged();
  }
  return 1;
}

bool hasDoneButton(HWND hwnd) {
  Held held(doneLock);
  return hwnd != nullptr && doneWindows.count(hwnd) != 0;
}

void forgetDoneButton(HWND hwnd) {
  Held held(doneLock);
  doneWindows.erase(hwnd);
}

}  // namespace vylo::wsys
