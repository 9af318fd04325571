// The EDIT system class: a single-line field that scrolls sideways, or a
// multi-line box that wraps at spaces and scrolls down. Line breaks are CR LF
// inside the control, two characters, in the text, the selection and the
// limit alike. Registered from the start, like STATIC.
//
// Editing by the user (typed characters, Backspace, Delete, the Back hot key)
// honours ES_READONLY, ES_NUMBER and the text limit; EM_REPLACESEL is cut to
// the limit; WM_SETTEXT takes any text. A user edit or EM_REPLACESEL sends the
// parent WM_COMMAND with EN_UPDATE, then EN_CHANGE (wParam: id, code; lParam:
// the control).
//
// The control keeps its state in window word 0 (cbWndExtra 4): a superclass
// puts words of its own after it. SetWindowText on a window of this class
// sends it WM_SETTEXT.
#pragma once

#include <cstdint>

#include "platform/wsys/controls.h"
#include "platform/wsys/window.h"

namespace vylo::wsys {

inline constexpr const char16_t* WC_EDIT = u"Edit";

// Styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;     // shows '*' for every character until EM_SETPASSWORDCHAR changes it
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;  // a multi-line box with it does not wrap
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;   // Enter inserts CR LF in a multi-line box
constexpr DWORD ES_NUMBER = 0x2000;       // only digits are typed

// Messages with the control's text (DefWindowProc has no text of its own to give).
constexpr UINT WM_SETTEXT = 0x000C;         // lParam: the text (null: empty); the caret goes to 0
constexpr UINT WM_GETTEXT = 0x000D;         // wParam: buffer size with the 0; lParam: buffer; result: characters copied
constexpr UINT WM_GETTEXTLENGTH = 0x000E;

constexpr UINT EM_GETSEL = 0x00B0;          // wParam, lParam: DWORD* start, end (either may be null); result: end << 16 | start
constexpr UINT EM_SETSEL = 0x00B1;          // start, end; start -1 drops the selection, end -1 is the end of the text
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_REPLACESEL = 0x00C2;      // lParam: the text; the caret follows it
constexpr UINT EM_LIMITTEXT = 0x00C5;       // wParam: the limit; 0 the largest
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC; // wParam: the mask character; 0 shows the text
constexpr UINT EM_SETREADONLY = 0x00CF;     // wParam: nonzero read-only
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// The limit before EM_LIMITTEXT, and what EM_LIMITTEXT 0 gives.
constexpr uint32_t kEditDefaultLimit = 30000;
constexpr uint32_t kEditLargestSingleLineLimit = 0x7FFFFFFE;
constexpr uint32_t kEditLargestMultiLineLimit = 0xFFFFFFFF;

// Notification codes (the high word of WM_COMMAND's wParam).
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;

// WM_GETDLGCODE's answer bits beside controls.h's.
constexpr LRESULT DLGC_HASSETSEL = 0x0008;

// Keys the control moves the caret and deletes with, beside input.h's.
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_DELETE = 0x2E;

// Whether a focused control's caret blinks (500 ms on, 500 ms off) or is
// shown solid. It blinks unless turned off; the headless front end turns it
// off so that shots do not depend on when they are taken.
void setEditCaretBlinks(bool blinks);
bool editCaretBlinks();

}  // namespace vylo::wsys
