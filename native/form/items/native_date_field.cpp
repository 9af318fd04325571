/*
 * Keeps a date-time picker in step with a millisecond count held as two 32-bit halves and a flag
 * that says whether there is a date. The constructor only stores this state; creation and the
 * setters push it into the picker through ApplyFormat and ApplyDate, which do nothing without a
 * window. A pick by the user turns the flag on but leaves the halves alone, so committing reads
 * the time back from the picker itself.
 */
#include "native/form/items/native_date_field.h"

#include <string>

#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/form_window.h"

namespace vylo::form {

using namespace vylo::wsys;
using platform::millisOfSystemTime;
using platform::systemTimeOfMillis;

const char16_t* dateFormatOfMode(int32_t mode) {
  switch (mode) {
    case kDateMode: return u"d'-'M'-'yyyy";
    case kTimeMode: return u"H':'mm':'ss";
    case kDateTimeMode: return u"d'-'M'-'yyyy' 'H':'mm':'ss";
    default: return nullptr;
  }
}

NativeDateField::NativeDateField(int32_t mode, int32_t low, int32_t high, bool hasDate, int32_t itemLayout)
    : inputMode(mode), dateLow(low), dateHigh(high), dateSet(hasDate ? 1 : 0) {
  layout = itemLayout;
}

HWND NativeDateField::CreateItem(HWND form, int32_t width) {
  if (Create(form, RECT{0, 1000, width, 1020}) == nullptr) return nullptr;
  ApplyFormat();
  // The held time is the starting point of the user's first pick as well.
  ApplyDate();
  return m_hWnd;
}

void NativeDateField::ApplyFormat() {
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
  const char16_t* format = dateSet != 0 ? dateFormatOfMode(inputMode) : kNoDateFormat;
  if (format != nullptr) DateTime_SetFormat(m_hWnd, format);  // another mode keeps the last format
}

void NativeDateField::ApplyDate() {
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
  // Both halves pass through uint32_t so that a low half with its top bit set is not sign-extended
  // over the high one: high 0 and low -1 give 4294967295, not -1.
  const int64_t millis =
      static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(dateHigh)) << 32) |
                           static_cast<uint32_t>(dateLow));
  const SYSTEMTIME time = systemTimeOfMillis(millis);
  DateTime_SetSystemtime(m_hWnd, GDT_VALID, &time);
}

void NativeDateField::SetInputMode(int32_t mode) {
  if (mode == inputMode) return;
  inputMode = mode;
  ApplyFormat();
}

void NativeDateField::SetDate(int32_t low, int32_t high, bool hasDate) {
  dateLow = low;
  dateHigh = high;
  ApplyDate();
  // The format depends on whether there is a date, not on which, so it is sent again just when the
  // flag flips.
  if ((dateSet != 0) == hasDate) return;
  dateSet = hasDate ? 1 : 0;
  ApplyFormat();
}

BOOL NativeDateField::CommitValue() {
  if (dateSet == 0) return 0;  // no date is no value: nothing the user did not choose
  SYSTEMTIME time{};
  if (DateTime_GetSystemtime(m_hWnd, &time) != GDT_VALID) return 0;
  const int64_t millis = millisOfSystemTime(time);
  // The reverse of the joining in ApplyDate: 4294967297 splits into high 1 and low 1, and -1 into
  // high -1 and low -1.
  const auto high = static_cast<int32_t>(millis >> 32);
  const auto low = static_cast<int32_t>(millis);
  OPL_form_postDate(nativeIdOf(this), high, low);
  traceUpcall(14, "date", std::to_string(nativeIdOf(this)) + " " + std::to_string(high) + " " + std::to_string(low));
  formWindow().wakeVirtualMachine();
  return 1;
}

BOOL NativeDateField::OnItemMessage(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case OCM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
      if (header == nullptr || header->code != DTN_DATETIMECHANGE) return 0;
      // The user picked a time: from now on the field has a date.
      if (dateSet == 0) {
        // The flag goes first because ApplyFormat reads it to choose between the mode's format and
        // the placeholder.
        dateSet = 1;
        ApplyFormat();
      }
      result = 0;
      return 1;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      DefWindowProc();  // the picker's highlight; the common handling follows
      return 0;
    default:
      return 0;
  }
}

}  // namespace vylo::form
