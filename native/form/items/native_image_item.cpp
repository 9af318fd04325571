/*
 * Shows a bitmap it is handed, in a window sized to fit it, with an optional push-button frame
 * around it. SetImage stores the handle and the size for Paint to use later, so the bitmap must
 * outlive its use here; nothing in this class frees it.
 */
#include "native/form/items/native_image_item.h"

#include "native/form/items/item_window_helpers.h"
#include "native/form/items/native_string_item.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/paint.h"

namespace vylo::form {

using namespace vylo::wsys;

HWND NativeImageItem::CreateItem(HWND form) { return Create(form, RECT{0, 1000, 1, 1001}); }

void NativeImageItem::SetImage(HBITMAP image, int32_t width, int32_t height) {
  bitmap = image;
  imageWidth = image != nullptr ? width : 0;
  imageHeight = image != nullptr ? height : 0;
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
  // The appearance is read here, so it has to be set before the image for the frame to get its
  // room, one inset on each side.
  const int32_t button = appearance == kAppearanceButton ? 2 * kButtonInset : 0;
  sizeClientArea(m_hWnd, imageWidth + button, imageHeight + button, true);
}

void NativeImageItem::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{0, 0, 0, 0};
  GetClientRect(m_hWnd, &client);
  RECT drawing = client;
  if (appearance == kAppearanceButton) {
    DrawFrameControl(dc, &client, DFC_BUTTON, DFCS_BUTTONPUSH);
    drawing = RECT{client.left + kButtonInset, client.top + kButtonInset, client.right - kButtonInset,
                   client.bottom - kButtonInset};
  }
  if (bitmap != nullptr) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    if (previous != nullptr) {  // a bitmap selected elsewhere is not drawn
      BitBlt(dc, drawing.left, drawing.top, imageWidth, imageHeight, source, 0, 0, SRCCOPY);
      // The bitmap must leave the memory context before that is deleted, and a bitmap still
      // selected there could not be selected for the next paint.
      SelectObject(source, previous);
    }
    DeleteDC(source);
  }
  if (GetFocus() == m_hWnd) DrawFocusRect(dc, &drawing);
  EndPaint(m_hWnd, &ps);
}

BOOL NativeImageItem::OnItemMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      result = 0;
      return 1;
    case WM_ERASEBKGND:
      // Skipping the erase keeps the image from flashing at each repaint.
      result = 1;
      return 1;
    default:
      return 0;
  }
}

}  // namespace vylo::form
