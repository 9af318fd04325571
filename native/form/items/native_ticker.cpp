/*
 * Scrolls one line of text across a strip. SetTickerText puts the text at the right edge and
 * starts a timer; each Tick lowers tickerPosition and invalidates the strip, and Paint draws the
 * text at that offset. The offset is relative to tickerRect, which is read when the window is
 * created, so the window comes before the text. A separate function places canvas rows below the
 * strip.
 */
#include "native/form/items/native_ticker.h"

#include <algorithm>

#include "native/form/form_window.h"
#include "native/form/items/item_window_helpers.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/timer.h"

namespace vylo::form {

using namespace vylo::wsys;

HWND NativeTicker::CreateItem(HWND form) {
  RECT strip{0, 0, 0, 0};
  GetClientRect(form, &strip);
  strip.bottom = strip.top + kTickerHeight;
  return Create(form, strip);
}

void NativeTicker::SetTickerText(const char16_t* text, int32_t length) {
  if (text == nullptr) {
    tickerText.clear();
  } else if (length < 0) {
    tickerText.assign(text);
  } else {
    tickerText.assign(text, static_cast<size_t>(length));
  }
  std::replace(tickerText.begin(), tickerText.end(), u'\n', u' ');
  tickerPosition = tickerRect.width();
  // Setting a timer with the same window and id replaces the running one, so repeated texts do not
  // add up to a faster ticker.
  if (m_hWnd != nullptr) SetTimer(m_hWnd, kTickerTimer, kTickerPeriodMs, nullptr);
}

int32_t NativeTicker::TextWidth() {
  HDC dc = GetDC(m_hWnd);
  // The form's font is used here and in Paint; if they differed, the text would wrap too early or
  // too late.
  HGDIOBJ previous = SelectObject(dc, windowFont(GetParent(m_hWnd)));
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, tickerText.data(), static_cast<int32_t>(tickerText.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(m_hWnd, dc);
  return size.cx;
}

void NativeTicker::Tick() {
  tickerPosition -= kTickerStep;
  // A text 50 wide is just out of sight at -50 and starts again one step later, at -52. It is
  // measured only once the position is negative.
  if (tickerPosition < 0 && -tickerPosition > TextWidth()) tickerPosition = tickerRect.width();
  InvalidateRect(m_hWnd, nullptr, 0);
}

void NativeTicker::SetStripShown(bool shown) {
  stripShown = shown;
  if (m_hWnd == nullptr) return;
  RECT form{0, 0, 0, 0};
  GetClientRect(GetParent(m_hWnd), &form);
  SetWindowPos(m_hWnd, nullptr, 0, 0, form.width(), shown ? kTickerHeight : 0,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeTicker::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  fillWithWindowColour(dc, tickerRect);
  HGDIOBJ previous = SelectObject(dc, windowFont(GetParent(m_hWnd)));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  ExtTextOut(dc, tickerRect.left + tickerPosition, tickerRect.top, ETO_CLIPPED, &tickerRect, tickerText.data(),
             static_cast<UINT>(tickerText.size()), nullptr);
  SelectObject(dc, previous);
  EndPaint(m_hWnd, &ps);
}

BOOL NativeTicker::OnItemMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_CREATE:
      // Taken from the client area, so the border is left out of the painted strip.
      GetClientRect(m_hWnd, &tickerRect);
      created = 1;
      return 0;
    case WM_TIMER:
      if (wParam != kTickerTimer) return 0;
      Tick();
      result = 0;
      return 1;
    case WM_PAINT:
      Paint();
      result = 0;
      return 1;
    case WM_DESTROY:
      KillTimer(m_hWnd, kTickerTimer);
      return 0;
    default:
      return 0;
  }
}

}  // namespace vylo::form

namespace vylo::form {

CanvasRows canvasRowsBelowTicker(int32_t y, int32_t height, int32_t tickerHeight, int32_t clientBottom) {
  const int32_t top = y + tickerHeight;
  // With y 10, height 100, a strip of 19 and a client bottom of 120, the rows start at 29 and 91
  // remain. A start below the bottom gives height 0 instead of a negative one.
  return CanvasRows{top, std::max(0, std::min(height, clientBottom - top))};
}

}  // namespace vylo::form
