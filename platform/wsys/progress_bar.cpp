#include "platform/wsys/progress_bar.h"

namespace vylo::wsys {

LRESULT progressBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int32_t progressFilledWidth(int32_t low, int32_t high, int32_t position, int32_t width) {
  if (high <= low || width <= 0) return 0;
  const int64_t span = static_cast<int64_t>(high) - low;
  const int64_t done = static_cast<int64_t>(position) - low;
  if (done <= 0) return 0;
  if (done >= span) return width;
  return static_cast<int32_t>(done * width / span);
}

}  // namespace vylo::wsys
