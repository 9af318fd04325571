#include "platform/wsys/date_time_picker.h"

namespace vylo::wsys {

LRESULT dateTimePickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace vylo::wsys
