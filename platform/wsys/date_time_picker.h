// The date-time picker control ("SysDateTimePick32"): one line showing a
// time through a format, its fields edited in place. Registered from the
// start, like Edit; its state lives in window word 0 (cbWndExtra 4) so a
// superclass can put words of its own after it. A new control holds the
// wall clock's time (its UTC fields: the control knows no time zone) and
// draws a one-pixel frame in the window-frame colour around its text.
//
// The format (DTM_SETFORMATW) is made of fields and literals:
//   d dd      day (dd with a leading zero)      ddd dddd  the day's name, short or full (shown only)
//   M MM      month                             MMM MMMM  the month's name, short or full
//   y yy      the year's last digit, two digits yyy yyyy  the whole year
//   H HH      hour 0-23                         h hh      hour 1-12
//   m mm      minute                            s ss      second
//   t         A or P                            tt        AM or PM
// Text in single quotes is shown as it is; '' is one quote, inside quotes or
// out. Any other character is shown as it is. A null format gives the
// default one, "d'-'M'-'yyyy".
//
// One field is selected: highlighted while the control has the focus, and
// chosen by VK_LEFT/VK_RIGHT (no wrap at the ends) or by the pen on its
// characters. Digits typed into it replace its value: the digits typed so
// far are shown, and taken as soon as they make a value in the field's
// range. The entry ends when the field is full (two digits for a day,
// month, hour, minute or second, four for a year, or fewer when no further
// digit could fit: a month of 2), which selects the next field, or when the
// field is left or the focus goes; a value still out of range is then
// clamped into it. A or P typed into an AM/PM field sets it. A new format
// selects its first field; it and DTM_SETSYSTEMTIME drop a field being typed.
// The day is kept within its month (31 January becoming February gives 28
// or 29); years stay in 1601-30827: DTM_SETSYSTEMTIME clamps a date before
// or after to the first or last moment, a typed year is clamped.
// VK_UP/VK_DOWN are left to the parent (a form moves between items with
// them): WM_GETDLGCODE answers DLGC_WANTCHARS, with DLGC_WANTARROWS only
// when the message asked about (lParam, MSG*) is a key-down of VK_LEFT or
// VK_RIGHT.
//
// WM_GETTEXT and WM_GETTEXTLENGTH give the text shown (with the digits of a
// field being typed).
//
// Every change the user makes sends the parent WM_NOTIFY with an
// NMDATETIMECHANGE (code DTN_DATETIMECHANGE, dwFlags GDT_VALID, st the new
// time); DTM_SETSYSTEMTIME never does.
//
// A format without any field, such as the placeholder "?'-'?'-'?" (shown
// "?-?-?"), has nothing to select or edit. There the first digit, VK_LEFT,
// VK_RIGHT or pen tap counts as the user picking the time the control holds:
// it sends DTN_DATETIMECHANGE with that time unchanged, so that the parent
// can give the control a real format, whose fields are then editable.
#pragma once

#include <cstdint>

#include "platform/system_time.h"
#include "platform/wsys/owner_draw.h"
#include "platform/wsys/window.h"

namespace vylo::wsys {

using platform::SYSTEMTIME;
using platform::WORD;

inline constexpr const char16_t* WC_DATETIMEPICK = u"SysDateTimePick32";

// Styles. Only DTS_APPCANPARSE is accepted from the shape; it changes nothing.
constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
constexpr DWORD DTS_APPCANPARSE = 0x0010;

// Messages.
constexpr UINT DTM_FIRST = 0x1000;
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;   // lParam: SYSTEMTIME*; result GDT_VALID (GDT_ERROR for null)
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;   // wParam: GDT_VALID, lParam: const SYSTEMTIME*; TRUE when taken
constexpr UINT DTM_SETFORMATW = DTM_FIRST + 50;     // lParam: the format (null: the default); TRUE
constexpr UINT DTM_SETFORMAT = DTM_SETFORMATW;

// DTM_GETSYSTEMTIME's results, DTM_SETSYSTEMTIME's wParam and dwFlags.
constexpr LRESULT GDT_ERROR = -1;
constexpr LRESULT GDT_VALID = 0;
constexpr LRESULT GDT_NONE = 1;

// Notifications.
constexpr UINT DTN_FIRST2 = 0U - 753U;
constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST2 - 6;  // (UINT)-759

struct NMDATETIMECHANGE {
  NMHDR hdr;
  DWORD dwFlags;  // GDT_VALID
  SYSTEMTIME st;
};

// The class's window procedure (the window system's class table and superclasses).
LRESULT dateTimePickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The message wrappers of the public API, as functions.
inline LRESULT DateTime_GetSystemtime(HWND hwnd, SYSTEMTIME* time) {
  return SendMessage(hwnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time));
}
inline BOOL DateTime_SetSystemtime(HWND hwnd, WPARAM flag, const SYSTEMTIME* time) {
  return SendMessage(hwnd, DTM_SETSYSTEMTIME, flag, reinterpret_cast<LPARAM>(time));
}
inline BOOL DateTime_SetFormat(HWND hwnd, const char16_t* format) {
  return SendMessage(hwnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format));
}

}  // namespace vylo::wsys
