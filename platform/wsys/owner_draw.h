// What a control asks of its parent: notifications (WM_NOTIFY with an NMHDR
// at the front of the control's own record), and the draw-item and
// measure-item requests of owner-drawn controls. A parent that lets its
// controls handle these themselves reflects them back with
// ReflectNotification: the control gets OCM__BASE + the message with the
// same wParam and lParam.
#pragma once

#include <cstdint>

#include "platform/wsys/message.h"

namespace vylo::wsys {

using UINT_PTR = uint32_t;
using ULONG_PTR = uint32_t;

constexpr UINT WM_DRAWITEM = 0x002B;     // wParam: the control's id, lParam: DRAWITEMSTRUCT*
constexpr UINT WM_MEASUREITEM = 0x002C;  // wParam: the control's id, lParam: MEASUREITEMSTRUCT*
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_NOTIFY = 0x004E;  // wParam: the control's id, lParam: NMHDR*

// Reflected messages: what the parent sends back to the control.
constexpr UINT OCM__BASE = WM_USER + 0x1C00;  // 0x2000
constexpr UINT OCM_COMMAND = OCM__BASE + WM_COMMAND;
constexpr UINT OCM_DRAWITEM = OCM__BASE + WM_DRAWITEM;
constexpr UINT OCM_MEASUREITEM = OCM__BASE + WM_MEASUREITEM;
constexpr UINT OCM_DELETEITEM = OCM__BASE + WM_DELETEITEM;
constexpr UINT OCM_COMPAREITEM = OCM__BASE + WM_COMPAREITEM;
constexpr UINT OCM_NOTIFY = OCM__BASE + WM_NOTIFY;
constexpr UINT OCM_VSCROLL = OCM__BASE + 0x0115;

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// Notification codes common to all controls (negative numbers as UINT).
constexpr UINT NM_FIRST = 0;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;

// Owner-drawn control types.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODT_LISTVIEW = 102;

// What to draw (itemAction) and the item's state (itemState).
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;  // the control's client coordinates
  ULONG_PTR itemData;
};

struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;  // the parent's answer
  ULONG_PTR itemData;
};

// The parent's side of reflection. For WM_NOTIFY (to NMHDR's hwndFrom),
// WM_DRAWITEM (to DRAWITEMSTRUCT's hwndItem), WM_MEASUREITEM (to the child
// whose id is CtlID; for ODT_MENU there is none), WM_DELETEITEM and
// WM_COMPAREITEM (to the child with the id in wParam), WM_COMMAND from a
// control (lParam its window) and WM_VSCROLL from a scroll bar control:
// sends OCM__BASE + msg to that control, stores its answer in *result and
// answers TRUE. FALSE for any other message, or when no such control exists
// (then *result is left alone).
BOOL ReflectNotification(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

}  // namespace vylo::wsys
