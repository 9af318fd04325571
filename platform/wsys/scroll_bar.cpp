#include "platform/wsys/scroll_bar.h"

namespace vylo::wsys {

int32_t SetScrollInfo(HWND, int32_t, const SCROLLINFO*, BOOL) { return 0; }
BOOL GetScrollInfo(HWND, int32_t, SCROLLINFO*) { return 0; }
int32_t SetScrollPos(HWND, int32_t, int32_t, BOOL) { return 0; }
int32_t GetScrollPos(HWND, int32_t) { return 0; }
int32_t ScrollWindowEx(HWND, int32_t, int32_t, const RECT*, const RECT*, void*, RECT*, UINT) { return 0; }

}  // namespace vylo::wsys
