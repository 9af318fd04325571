#include "platform/wsys/list_view.h"

namespace vylo::wsys {

LRESULT listViewControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace vylo::wsys
