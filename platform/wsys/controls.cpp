#include "platform/wsys/controls.h"

namespace vylo::wsys {

HWND GetNextDlgTabItem(HWND, HWND, BOOL) { return nullptr; }
BOOL DrawFrameControl(HDC, RECT*, UINT, UINT) { return 0; }

}  // namespace vylo::wsys
