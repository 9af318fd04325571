// The date-time picker's keys, characters and pen: choosing a field, typing
// its value, and telling the parent of every change the user makes.
#include "platform/wsys/date_time_picker_state.h"
#include "platform/wsys/input.h"
#include "platform/wsys/paint.h"

namespace vylo::wsys {

namespace {

bool sameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

// WM_NOTIFY to the parent with the time the control holds. The parent may
// change or destroy the control meanwhile: callers look at it again after.
void notifyChange(HWND hwnd) {
  PickerState* st = pickerState(hwnd);
  HWND parent = GetParent(hwnd);
  if (st == nullptr || parent == nullptr) return;
  const int32_t id = GetDlgCtrlID(hwnd);
  NMDATETIMECHANGE change{NMHDR{hwnd, static_cast<UINT_PTR>(id), DTN_DATETIMECHANGE}, static_cast<DWORD>(GDT_VALID),
                          st->time};
  SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&change));
}

// Sets the selected field's value (clamped); tells the parent when the time changed.
void applyValue(HWND hwnd, PickerState* st, int32_t value) {
  const SYSTEMTIME before = st->time;
  st->time = withFieldValue(st->time, st->parts[static_cast<size_t>(st->selected)].field, value);
  InvalidateRect(hwnd, nullptr, 1);
  if (!sameTime(before, st->time)) notifyChange(hwnd);
}

int32_t typedNumber(const std::u16string& digits) {
  int32_t n = 0;
  for (char16_t d : digits) n = n * 10 + (d - u'0');
  return n;
}

void select(HWND hwnd, int32_t part) {
  closeEntry(hwnd);
  PickerState* st = pickerState(hwnd);  // the parent may have given a new format meanwhile
  if (st == nullptr || part < 0 || part >= static_cast<int32_t>(st->parts.size()) || part == st->selected ||
      !isSelectableField(st->parts[static_cast<size_t>(part)].field)) {
    return;
  }
  st->selected = part;
  InvalidateRect(hwnd, nullptr, 1);
}

// A format without fields: the user's first act picks the time shown.
bool pickHeldTime(HWND hwnd, const PickerState& st) {
  if (st.selected >= 0) return false;
  notifyChange(hwnd);
  return true;
}

}  // namespace

int32_t selectableFrom(const PickerState& st, int32_t from, int32_t step) {
  for (int32_t i = from; i >= 0 && i < static_cast<int32_t>(st.parts.size()); i += step)
    if (isSelectableField(st.parts[static_cast<size_t>(i)].field)) return i;
  return -1;
}

void closeEntry(HWND hwnd) {
  PickerState* st = pickerState(hwnd);
  if (st == nullptr || st->typed.empty()) return;
  const int32_t value = typedNumber(st->typed);
  const PickerField field = st->parts[static_cast<size_t>(st->selected)].field;
  const bool whole = static_cast<int32_t>(st->typed.size()) >= typedDigits(field);
  st->typed.clear();
  InvalidateRect(hwnd, nullptr, 1);
  // A half-typed value out of range ("71" of a year) is no value: the field
  // keeps the one it had rather than a clamped stand-in.
  if (!whole && (value < fieldMinimum(field) || value > fieldMaximum(field, st->time))) return;
  applyValue(hwnd, st, value);
}

bool pickerKeyDown(HWND hwnd, int32_t key) {
  PickerState* st = pickerState(hwnd);
  if (st == nullptr || (key != vk::kLeft && key != vk::kRight)) return false;
  if (pickHeldTime(hwnd, *st)) return true;
  const int32_t step = key == vk::kLeft ? -1 : 1;
  select(hwnd, selectableFrom(*st, st->selected + step, step));  // no wrap at the ends
  return true;
}

void pickerChar(HWND hwnd, char16_t ch) {
  PickerState* st = pickerState(hwnd);
  if (st == nullptr) return;
  const bool digit = ch >= u'0' && ch <= u'9';
  if (st->selected < 0) {
    if (digit) pickHeldTime(hwnd, *st);
    return;
  }
  const PickerField field = st->parts[static_cast<size_t>(st->selected)].field;
  if (field == PickerField::kAmPm) {
    const char16_t lower = static_cast<char16_t>(ch | 0x20);
    if (lower == u'a' || lower == u'p') applyValue(hwnd, st, lower == u'p' ? 1 : 0);
    return;
  }
  const int32_t digits = typedDigits(field);
  if (!digit || digits == 0) return;
  st->typed += ch;
  InvalidateRect(hwnd, nullptr, 1);
  const int32_t value = typedNumber(st->typed);
  const int32_t highest = fieldMaximum(field, st->time);
  // Full: all its digits typed, or no further digit could keep it in range.
  const bool full = static_cast<int32_t>(st->typed.size()) >= digits || value * 10 > highest;
  if (full) {
    const int32_t from = st->selected;
    closeEntry(hwnd);
    st = pickerState(hwnd);
    if (st != nullptr && st->selected == from) select(hwnd, selectableFrom(*st, from + 1, 1));
    return;
  }
  // A value in range is taken at once; the entry stays open for more digits.
  if (value >= fieldMinimum(field) && value <= highest) applyValue(hwnd, st, value);
}

void pickerPenDown(HWND hwnd, Point p) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  PickerState* st = pickerState(hwnd);
  if (st == nullptr || pickHeldTime(hwnd, *st)) return;
  const std::vector<PartBox> boxes = layoutParts(hwnd, *st);
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (p.x >= boxes[i].left && p.x < boxes[i].right && isSelectableField(st->parts[i].field)) {
      select(hwnd, static_cast<int32_t>(i));
      return;
    }
  }
}

}  // namespace vylo::wsys
