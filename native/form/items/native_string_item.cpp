/*
 * Sizes a text window to its own text and paints it. SetText stores the text and calls Layout,
 * which breaks and measures it, keeps the broken form in displayText and resizes the window; Paint
 * then draws displayText. Both take the font and the inset from appearance, so a change of
 * appearance or maxTextWidth needs another Layout before the size fits again.
 */
#include "native/form/items/native_string_item.h"

#include "native/form/items/item_window_helpers.h"
#include "native/form/items/string_item_layout.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"

namespace vylo::form {

using namespace vylo::wsys;

HWND NativeStringItem::CreateItem(HWND form, DWORD style) {
  return Create(form, RECT{0, 1000, 1, 1001}, nullptr, style);
}

void NativeStringItem::SetText(const char16_t* chars, int32_t length) {
  if (chars == nullptr) {
    text.clear();
  } else if (length < 0) {
    text.assign(chars);
  } else {
    text.assign(chars, static_cast<size_t>(length));
  }
  Layout();
}

void NativeStringItem::Layout() {
  displayText = text;
  // This form stands only while there is no window; with one, the result of the measured layout
  // replaces it below.
  for (char16_t& c : displayText)
    if (c == 0) c = u'?';
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
  HDC dc = GetDC(m_hWnd);
  // Bold is measured with the font Paint draws it in, since its characters can be wider; a
  // hyperlink only gains an underline and is measured in the window's font.
  HFONT bold = appearance == kAppearanceBold ? createFontVariant(windowFont(m_hWnd), false, FW_BOLD) : nullptr;
  HGDIOBJ previous = SelectObject(dc, bold != nullptr ? bold : windowFont(m_hWnd));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const StringItemText laidOut = layOutStringItemText(
      text, maxTextWidth,
      [dc](char16_t c) {
        SIZE size{0, 0};
        GetTextExtentPoint32(dc, &c, 1, &size);
        return size.cx;
      },
      metrics.tmHeight);
  SelectObject(dc, previous);
  ReleaseDC(m_hWnd, dc);
  if (bold != nullptr) DeleteObject(bold);
  displayText = laidOut.displayText;
  // Room for the push frame on both sides: a text of 40 x 16 gives a client area of 46 x 22.
  const int32_t button = appearance == kAppearanceButton ? 2 * kButtonInset : 0;
  sizeClientArea(m_hWnd, laidOut.width + button, laidOut.height + button, true);
}

void NativeStringItem::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{0, 0, 0, 0};
  GetClientRect(m_hWnd, &client);
  fillWithWindowColour(dc, client);
  HFONT made = nullptr;
  if (appearance == kAppearanceHyperlink) made = createFontVariant(windowFont(m_hWnd), true, 0);
  if (appearance == kAppearanceBold) made = createFontVariant(windowFont(m_hWnd), false, FW_BOLD);
  HGDIOBJ previous = SelectObject(dc, made != nullptr ? made : windowFont(m_hWnd));
  SetTextColor(dc, appearance == kAppearanceHyperlink ? kHyperlinkColour : GetSysColor(COLOR_WINDOWTEXT));
  RECT textRect = client;
  if (appearance == kAppearanceButton) {
    DrawFrameControl(dc, &client, DFC_BUTTON, DFCS_BUTTONPUSH);
    textRect = RECT{client.left + kButtonInset, client.top + kButtonInset, client.right - kButtonInset,
                    client.bottom - kButtonInset};
  }
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, displayText.data(), static_cast<int32_t>(displayText.size()), &textRect, DT_WORDBREAK);
  if (GetFocus() == m_hWnd) DrawFocusRect(dc, &textRect);
  SelectObject(dc, previous);
  EndPaint(m_hWnd, &ps);
  // A font may be deleted only once no context has it selected, so the previous one goes back
  // first.
  if (made != nullptr) DeleteObject(made);
}

BOOL NativeStringItem::OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      result = 0;
      return 1;
    case WM_ERASEBKGND:
      // Claims the background as erased, because Paint fills the whole client area itself; erasing
      // here as well would flicker.
      result = 1;
      return 1;
    case WM_SETFONT:
      // The control takes the new font first, so that Layout measures with it.
      result = DefWindowProc(msg, wParam, lParam);
      Layout();
      return 1;
    case WM_LBUTTONDOWN:
      if ((GetWindowLong(m_hWnd, GWL_STYLE) & WS_TABSTOP) != 0 && GetFocus() != m_hWnd) SetFocus(m_hWnd);
      return 0;
    default:
      return 0;
  }
}

}  // namespace vylo::form
