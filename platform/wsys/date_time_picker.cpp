// The date-time picker's procedure: creation, the DTM_ messages, focus,
// font, painting and the routing of keys, characters and pen.
#include "platform/wsys/date_time_picker.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/date_time_picker_state.h"
#include "platform/wsys/edit_control.h"
#include "platform/wsys/input.h"
#include "platform/wsys/paint.h"

namespace vylo::wsys {

namespace {

constexpr const char16_t* kDefaultFormat = u"d'-'M'-'yyyy";

// A new control shows the wall clock's time, as fields of UTC.
SYSTEMTIME now() { return platform::systemTimeOfMillis(platform::wallClockMillis()); }

void setFormat(HWND hwnd, PickerState* st, const char16_t* format) {
  st->parts = parseDateTimeFormat(format != nullptr ? format : kDefaultFormat);
  st->typed.clear();
  st->selected = selectableFrom(*st, 0, 1);
  InvalidateRect(hwnd, nullptr, 1);
}

LRESULT setTime(HWND hwnd, PickerState* st, WPARAM flag, const SYSTEMTIME* time) {
  SYSTEMTIME t;
  if (static_cast<LRESULT>(flag) != GDT_VALID || time == nullptr || !clampPickerTime(*time, &t)) return 0;
  st->time = t;
  st->typed.clear();  // the caller's time wins over a half-typed field
  InvalidateRect(hwnd, nullptr, 1);
  return 1;
}

LRESULT getText(const PickerState& st, WPARAM size, LPARAM lParam) {
  auto* buffer = reinterpret_cast<char16_t*>(static_cast<uintptr_t>(lParam));
  if (buffer == nullptr || size == 0) return 0;
  const std::u16string text = shownPickerText(st);
  const size_t count = std::min<size_t>(size - 1, text.size());
  text.copy(buffer, count);
  buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

LRESULT dialogCode(LPARAM lParam) {
  const auto* asked = reinterpret_cast<const MSG*>(static_cast<uintptr_t>(lParam));
  const bool sideways = asked != nullptr && asked->message == WM_KEYDOWN &&
                        (asked->wParam == static_cast<WPARAM>(vk::kLeft) || asked->wParam == static_cast<WPARAM>(vk::kRight));
  return DLGC_WANTCHARS | (sideways ? DLGC_WANTARROWS : 0);
}

}  // namespace

PickerState* pickerState(HWND hwnd) {
  return reinterpret_cast<PickerState*>(static_cast<uintptr_t>(GetWindowLong(hwnd, 0)));
}

LRESULT dateTimePickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    auto* st = new PickerState();
    SetWindowLong(hwnd, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(st)));
    st->time = now();
    setFormat(hwnd, st, nullptr);
    return 0;
  }
  PickerState* st = pickerState(hwnd);
  if (st == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      SetWindowLong(hwnd, 0, 0);
      delete st;
      return 0;
    case WM_PAINT:
      paintPicker(hwnd, *st);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background
    case WM_SETFONT:
      DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, 1);
      return 0;
    case WM_ENABLE:
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, 1);
      return 0;
    case WM_SETFOCUS:
      st->focused = true;
      InvalidateRect(hwnd, nullptr, 1);
      return 0;
    case WM_KILLFOCUS:
      st->focused = false;
      InvalidateRect(hwnd, nullptr, 1);
      closeEntry(hwnd);  // last: the parent hears of the change and may do anything
      return 0;
    case WM_GETDLGCODE:
      return dialogCode(lParam);
    case WM_KEYDOWN:
      if (pickerKeyDown(hwnd, static_cast<int32_t>(wParam))) return 0;
      break;
    case WM_KEYUP:
      if (wParam == static_cast<WPARAM>(vk::kLeft) || wParam == static_cast<WPARAM>(vk::kRight)) return 0;
      break;
    case WM_CHAR:
      pickerChar(hwnd, static_cast<char16_t>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      pickerPenDown(hwnd, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_GETTEXT:
      return getText(*st, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(shownPickerText(*st).size());
    case DTM_GETSYSTEMTIME: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(static_cast<uintptr_t>(lParam));
      if (out == nullptr) return GDT_ERROR;
      *out = st->time;
      return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME:
      return setTime(hwnd, st, wParam, reinterpret_cast<const SYSTEMTIME*>(static_cast<uintptr_t>(lParam)));
    case DTM_SETFORMATW:
      setFormat(hwnd, st, reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(lParam)));
      return 1;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace vylo::wsys
