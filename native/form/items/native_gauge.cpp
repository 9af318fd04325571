/*
 * Drives a progress bar window that works in two ways, chosen by maxValue: as a bar with an
 * amount, or as a self-drawn indicator whose value is a state. Setup and the setters store the
 * numbers and then bring the window, its range and its timer into line; without a window they just
 * store. Keys and the pen meet in MoveTo, which commits a changed amount before the bar shows it.
 * On the indicator, timer ticks and repeated updates advance frame, and the next paint picks its
 * picture from value and frame.
 */
#include "native/form/items/native_gauge.h"

#include <algorithm>
#include <string>

#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/form_window.h"
#include "native/form/items/item_window_helpers.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/input.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/progress_bar.h"
#include "platform/wsys/timer.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr int32_t kArrowInset = 3;          // the arrowhead's tip from the edge
constexpr int32_t kArrowDepth = 6;          // its base from the edge
constexpr int32_t kFocusFrame = 2;          // the focused gauge's solid frame

bool isArrowKey(WPARAM virtualKey) {
  return virtualKey == static_cast<WPARAM>(vk::kLeft) || virtualKey == static_cast<WPARAM>(vk::kRight);
}

// The rectangle starts at zero, so a failed query gives an empty area instead of stray numbers.
RECT clientRect(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  GetClientRect(hwnd, &r);
  return r;
}

void fillWithSystemColour(HDC dc, const RECT& rect, int32_t index) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(index));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace

// Multiplies before dividing, in 64 bits, so a large maximum neither overflows nor loses its
// fraction early. With max 10 on a bar from 0 to 200, x = 150 gives 1500 / 200 = 7, the half cut
// off. An empty bar gives 0 instead of a division by zero. The clamp needs a max of at least 0;
// OnPenDown turns the indefinite -1 away beforehand.
int32_t gaugeValueAt(int32_t max, int32_t x, int32_t left, int32_t right) {
  if (right <= left) return 0;
  const int64_t v = static_cast<int64_t>(max) * (static_cast<int64_t>(x) - left) / (static_cast<int64_t>(right) - left);
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, max));
}

HWND NativeGauge::CreateItem(HWND form) { return Create(form, RECT{0, 1000, 1, 1001}); }

bool NativeGauge::HasWindow() const { return m_hWnd != nullptr && IsWindow(m_hWnd); }

void NativeGauge::Setup(bool isInteractive, int32_t max, int32_t initial, int32_t itemLayout) {
  if (HasWindow()) KillTimer(m_hWnd, kGaugeTimer);  // a pooled gauge's last animation
  interactive = isInteractive ? 1 : 0;
  layout = itemLayout;
  maxValue = max;
  value = initial;
  frame = 0;
  // Comes after maxValue and value are stored, since it reads both: the maximum decides the kind
  // and size, the value becomes the bar's position.
  ApplySizeAndRange();
  if (!HasWindow()) return;
  if (Indefinite() && value == kGaugeContinuousRunning) SetTimer(m_hWnd, kGaugeTimer, kGaugeFirstTickMs, nullptr);
  InvalidateRect(m_hWnd, nullptr, 1);
}

void NativeGauge::ApplySizeAndRange() {
  if (!HasWindow()) return;
  int32_t width = kIndefiniteGaugeSide;
  int32_t height = kIndefiniteGaugeSide;
  if (!Indefinite()) {
    // Multiplying first keeps the rounding small: a form 239 wide gives 478 / 3 = 159, where
    // dividing first would give 158.
    width = clientRect(GetParent(m_hWnd)).width() * 2 / 3;
    height = kGaugeHeight;
  }
  SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (Indefinite()) return;
  // The 32-bit range: maxima above 65535 keep their scale.
  SendMessage(m_hWnd, PBM_SETRANGE32, 0, maxValue);
  // The position follows the range because a progress bar limits a position to the range it has at
  // that moment; sent first, a value above the old maximum would be cut.
  SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

void NativeGauge::SetMaxValue(int32_t max) {
  if (max == maxValue) return;
  const bool wasIndefinite = Indefinite();
  maxValue = max;
  if (wasIndefinite != Indefinite()) {
    frame = 0;
    if (HasWindow()) KillTimer(m_hWnd, kGaugeTimer);  // an amount is no running state
  }
  ApplySizeAndRange();
  if (HasWindow()) InvalidateRect(m_hWnd, nullptr, 1);
}

// The same number means different things by kind: 2 is an amount on a definite gauge and
// CONTINUOUS_RUNNING on an indefinite one, so the kind is settled before anything is compared.
void NativeGauge::SetValue(int32_t v) {
  if (!Indefinite()) {
    value = v;
    if (!HasWindow()) return;
    SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(v), 0);
    InvalidateRect(m_hWnd, nullptr, 1);  // the text on the bar as well
    return;
  }
  if (v == value) {
    if (v == kGaugeIncrementalUpdating) NextFrame();  // each update is one step
    return;
  }
  EnterState(v, kGaugeTickMs);
}

void NativeGauge::EnterState(int32_t state, UINT tickMs) {
  // The state being left is kept, as it tells whether a timer has to be stopped. SetValue has
  // already dealt with an unchanged state, so the timer starts on entering CONTINUOUS_RUNNING and
  // stops on leaving it.
  const int32_t previous = value;
  value = state;
  frame = 0;
  if (!HasWindow()) return;
  if (state == kGaugeContinuousRunning) {
    SetTimer(m_hWnd, kGaugeTimer, tickMs, nullptr);
  } else if (previous == kGaugeContinuousRunning) {
    KillTimer(m_hWnd, kGaugeTimer);
  }
  InvalidateRect(m_hWnd, nullptr, 0);
}

void NativeGauge::NextFrame() {
  // Runs 0 to 7 and back to 0. The count is even, so the odd and even pictures keep alternating
  // across the wrap.
  frame = (frame + 1) % kGaugeFrames;
  if (HasWindow()) InvalidateRect(m_hWnd, nullptr, 0);
}

BOOL NativeGauge::CommitValue() {
  if (interactive == 0) return 0;
  OPL_form_postGaugeValue(nativeIdOf(this), value);
  traceUpcall(15, "gaugeValue", std::to_string(nativeIdOf(this)) + " " + std::to_string(value));
  formWindow().wakeVirtualMachine();
  return 1;
}

// Setup starts the timer again if the gauge is next used in the running state.
void NativeGauge::ClearCommandsAndLabel() {
  if (HasWindow()) KillTimer(m_hWnd, kGaugeTimer);
  NativeItem::ClearCommandsAndLabel();
}

void NativeGauge::MoveTo(int32_t newValue) {
  // The value is stored first because CommitValue posts the field, not an argument. The bar is
  // asked for its old position before it gets the new one; the other way round the two would match
  // and no move would be reported. LEFT at 0 arrives here with 0 again, matches the bar and posts
  // nothing.
  value = newValue;
  if (newValue != static_cast<int32_t>(SendMessage(m_hWnd, PBM_GETPOS, 0, 0))) CommitValue();
  SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(newValue), 0);
  InvalidateRect(m_hWnd, nullptr, 1);
}

// LEFT and RIGHT by the key's repeat count (a held key's messages may
// carry several presses), within 0..maxValue.
bool NativeGauge::OnKeyDown(WPARAM virtualKey, LPARAM keyData) {
  if (interactive == 0 || Indefinite() || !isArrowKey(virtualKey)) return false;
  // The low 16 bits of keyData hold the repeat count, and a count of 0 is taken as one press. Sums
  // are made in 64 bits and cut at the ends: 98 of 100 with RIGHT five times gives 103, then 100.
  const int64_t repeats = std::max<int64_t>(1, static_cast<uint32_t>(keyData) & 0xFFFF);
  int64_t next = value;
  if (virtualKey == static_cast<WPARAM>(vk::kLeft)) {
    if (value >= 1) next = std::max<int64_t>(0, value - repeats);
  } else if (value < maxValue) {
    next = std::min<int64_t>(maxValue, value + repeats);
  }
  MoveTo(static_cast<int32_t>(next));
  // A gauge already at its end still uses up the key, so the press is not passed on.
  return true;
}

void NativeGauge::OnPenDown(LPARAM point) {
  if (interactive == 0 || Indefinite()) return;
  const RECT client = clientRect(m_hWnd);
  const int32_t x = GET_X_LPARAM(point);
  const int32_t y = GET_Y_LPARAM(point);
  // The right and bottom edges are outside, as usual for a RECT.
  if (x < client.left || x >= client.right || y < client.top || y >= client.bottom) return;
  MoveTo(gaugeValueAt(maxValue, x, client.left, client.right));
}

// After the bar painted itself: "value/max" in bold, the arrowheads that
// say which way the value can still go, the focus frame. Text and arrows
// take the highlight's text colour where they lie on the filled part, so
// they read on the dark bar as on the light one; the focus is a solid frame.
void NativeGauge::PaintDefiniteOverlay() {
  const bool focused = GetFocus() == m_hWnd;
  if (interactive == 0 && !focused) return;
  // The bar's own painting has already validated the window, so BeginPaint would offer an empty
  // region here; GetDC allows drawing over the whole client area.
  HDC dc = GetDC(m_hWnd);
  const RECT client = clientRect(m_hWnd);
  const COLORREF onBar = GetSysColor(COLOR_HIGHLIGHTTEXT), offBar = GetSysColor(COLOR_WINDOWTEXT);
  // The filled part as the progress bar draws it, inside its one-pixel frame.
  const int32_t filledRight =
      client.left + 1 + progressFilledWidth(0, maxValue, std::clamp(value, 0, maxValue), client.width() - 2);
  if (interactive != 0) {
    HFONT bold = createFontVariant(windowFont(m_hWnd), false, FW_BOLD);
    HGDIOBJ previousFont = SelectObject(dc, bold);
    SetBkMode(dc, TRANSPARENT);
    const std::string digits = std::to_string(value) + "/" + std::to_string(maxValue);
    const std::u16string shown(digits.begin(), digits.end());
    const auto count = static_cast<int32_t>(shown.size());
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, shown.data(), count, &size);
    const int32_t x = client.left + (client.width() - size.cx) / 2, y = client.top + (client.height() - size.cy) / 2;
    const RECT filled{client.left, client.top, filledRight, client.bottom};
    const RECT empty{filledRight, client.top, client.right, client.bottom};
    // The text is drawn twice at the same place, each time clipped to one part of the bar. On a
    // bar from 0 to 160 filled up to 80, text 60 wide starts at 50: columns 50 to 79 come out in
    // the highlight's text colour and 80 to 109 in the window's.
    SetTextColor(dc, onBar);
    if (!filled.empty()) ExtTextOut(dc, x, y, ETO_CLIPPED, &filled, shown.data(), static_cast<UINT>(count), nullptr);
    SetTextColor(dc, offBar);
    if (!empty.empty()) ExtTextOut(dc, x, y, ETO_CLIPPED, &empty, shown.data(), static_cast<UINT>(count), nullptr);
    // A font must not be deleted while a device context holds it, so the previous one goes back
    // first.
    SelectObject(dc, previousFont);
    DeleteObject(bold);
    if (focused) {
      const int32_t middle = client.height() / 2;
      auto arrow = [&](int32_t tip, int32_t base) {
        // An arrowhead has one colour, set by its leftmost column. On a bar from 0 to 160 the
        // right one spans 154 to 157 and changes colour once the filling passes 154.
        const COLORREF colour = std::min(tip, base) < filledRight ? onBar : offBar;
        HBRUSH brush = CreateSolidBrush(colour);
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ previousBrush = SelectObject(dc, brush);
        HGDIOBJ previousPen = SelectObject(dc, pen);
        const POINT points[] = {{tip, middle}, {base, middle - 3}, {base, middle + 3}};
        Polygon(dc, points, 3);
        SelectObject(dc, previousPen);
        SelectObject(dc, previousBrush);
        DeleteObject(pen);
        DeleteObject(brush);
      };
      if (value > 0) arrow(client.left + kArrowInset, client.left + kArrowDepth);
      if (value < maxValue) arrow(client.right - kArrowInset, client.right - kArrowDepth);
    }
  }
  // This part also serves a focused gauge that is not interactive, which gets the frame but no
  // text or arrows. The local brush hides the animation's frame field.
  if (focused) {
    HBRUSH frame = CreateSolidBrush(offBar);
    const RECT sides[] = {{client.left, client.top, client.right, client.top + kFocusFrame},
                          {client.left, client.bottom - kFocusFrame, client.right, client.bottom},
                          {client.left, client.top, client.left + kFocusFrame, client.bottom},
                          {client.right - kFocusFrame, client.top, client.right, client.bottom}};
    for (const RECT& side : sides) FillRect(dc, &side, frame);
    DeleteObject(frame);
  }
  ReleaseDC(m_hWnd, dc);
}

// Idle: a circle (continuous) or a dark square (incremental); running and
// updating alternate a framed square with the dark one, frame by frame.
void NativeGauge::PaintIndefinite() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  const RECT client = clientRect(m_hWnd);
  fillWithWindowColour(dc, client);
  switch (value) {
    case kGaugeContinuousIdle:
      Ellipse(dc, client.left, client.top, client.right, client.bottom);
      break;
    case kGaugeIncrementalIdle:
      fillWithSystemColour(dc, client, COLOR_3DDKSHADOW);
      break;
    // Both moving states share this picture. EnterState resets frame to 0, so they begin with the
    // dark square and show the framed one on odd frames.
    default:
      if (frame % 2 == 1) {
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
      } else {
        fillWithSystemColour(dc, client, COLOR_3DDKSHADOW);
      }
      break;
  }
  if (GetFocus() == m_hWnd) DrawFocusRect(dc, &client);
  EndPaint(m_hWnd, &ps);
}

BOOL NativeGauge::OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_PAINT:
      if (Indefinite()) {
        PaintIndefinite();
        result = 0;
      } else {
        // The bar paints first; its background and filling would otherwise cover the overlay.
        result = DefWindowProc();
        PaintDefiniteOverlay();
      }
      return 1;
    case WM_ERASEBKGND:
      if (!Indefinite()) return 0;  // the bar erases its own
      // Reported as done because PaintIndefinite fills the whole client area itself; a separate
      // erase would make the animation flicker.
      result = 1;
      return 1;
    case WM_TIMER:
      if (wParam != kGaugeTimer) return 0;
      if (Indefinite() && value == kGaugeContinuousRunning) {
        NextFrame();
      } else {
        // A tick that was already queued when the state or kind changed ends here and advances
        // nothing.
        KillTimer(m_hWnd, kGaugeTimer);
      }
      result = 0;
      return 1;
    case WM_GETDLGCODE: {
      // LEFT and RIGHT move an interactive gauge; the rest is the common answer.
      const auto* asked = reinterpret_cast<const MSG*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
      // The answer covers all arrow keys, so it is given just when the key in question is LEFT or
      // RIGHT; for UP and DOWN the common handling decides. The message pointer may be null when
      // the question is a general one.
      if (interactive == 0 || asked == nullptr || asked->message != WM_KEYDOWN || !isArrowKey(asked->wParam)) return 0;
      result = DLGC_WANTARROWS;
      return 1;
    }
    case WM_KEYDOWN:
      if (!OnKeyDown(wParam, lParam)) return 0;
      result = 0;
      return 1;
    case WM_LBUTTONDOWN:
      // Focus moves before the value does, so the repaint that follows already shows the frame and
      // the arrows.
      if ((GetWindowLong(m_hWnd, GWL_STYLE) & WS_TABSTOP) != 0 && GetFocus() != m_hWnd) SetFocus(m_hWnd);
      OnPenDown(lParam);
      result = 0;
      return 1;
    default:
      return 0;
  }
}

}  // namespace vylo::form
