/*
 * Makes a blank window of a given size, resizes it on request and paints it by filling its client
 * area with the window colour.
 */
#include "native/form/items/native_spacer.h"

#include "native/form/items/item_window_helpers.h"
#include "platform/wsys/paint.h"

namespace vylo::form {

using namespace vylo::wsys;

HWND NativeSpacer::CreateItem(HWND form, int32_t minWidth, int32_t minHeight) {
  // The rectangle holds edges, not sizes, so minHeight is added to the top: for 30 the window
  // spans 1000 to 1030.
  return Create(form, RECT{0, 1000, minWidth, 1000 + minHeight});
}

void NativeSpacer::SetMinimumSize(int32_t minWidth, int32_t minHeight) {
  SetWindowPos(m_hWnd, nullptr, 0, 0, minWidth, minHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

BOOL NativeSpacer::OnItemMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (msg != WM_PAINT) return 0;
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{0, 0, 0, 0};
  GetClientRect(m_hWnd, &client);
  fillWithWindowColour(dc, client);
  EndPaint(m_hWnd, &ps);
  result = 0;
  return 1;
}

}  // namespace vylo::form
