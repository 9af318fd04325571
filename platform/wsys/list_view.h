// The list view control ("SysListView32"), in the one shape the form items
// use: report mode, one column, no header, single selection, rows drawn by
// the parent (LVS_OWNERDRAWFIXED) and, with or without LVS_OWNERDATA, items
// that are only a count (LVM_SETITEMCOUNT) with a state each. The class is
// registered from the start, so items can superclass it.
//
// Rows all have one height, asked of the parent at creation (WM_MEASUREITEM,
// ODT_LISTVIEW). Painting sends WM_DRAWITEM (ODA_DRAWENTIRE) to the parent
// for the rows in view only, so a paint costs the same for any item count;
// itemState has ODS_SELECTED for a selected row while the view has the focus
// (always with LVS_SHOWSELALWAYS) and ODS_FOCUS for the focused row while it
// has the focus.
// The view scrolls by whole rows: the vertical scroll bar's position is the
// top row. Notifications go to the parent as WM_NOTIFY:
//   LVN_ITEMCHANGED (NMLISTVIEW, uChanged LVIF_STATE) after each change of a
//     row's state, whoever made it; iItem -1 when one request changed all rows.
//   NM_CLICK (NMITEMACTIVATE) when the pen goes up on the view, iItem the
//     row under the pen (-1 for none).
// The pen going down on a row selects and focuses it and makes it the
// selection mark; VK_UP/VK_DOWN (and PageUp/PageDown) move the mark the same
// way and keep it in view.
#pragma once

#include <cstdint>

#include "platform/wsys/owner_draw.h"

namespace vylo::wsys {

inline constexpr const char16_t* WC_LISTVIEW = u"SysListView32";

// Styles (the low 16 bits of the window style).
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;

// Extended list view styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// Messages.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;        // wParam: start (-1: from the first), lParam: LVNI_*
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;        // wParam: row, lParam: RECT* (left: LVIR_*)
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;            // lParam: LVHITTESTINFO*; the row or -1
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;      // wParam: row, lParam: partial is enough
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;             // wParam: dx, lParam: dy (pixels, rounded to rows)
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;        // wParam: first, lParam: last
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;     // wParam: column
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;     // wParam: column, lParam: width
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;   // whole rows the client area shows
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;       // wParam: row (-1: all), lParam: LVITEM* (state, stateMask)
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;       // wParam: row, lParam: mask
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;       // wParam: count, lParam: LVSICF_*
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;  // wParam: mask (0: all), lParam: styles
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;  // lParam: row; the previous mark
constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 97;       // wParam: index, lParam: LVCOLUMN*

// Row states.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;

// LVITEM's mask.
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;

struct LVITEM {
  UINT mask;
  int32_t iItem;
  int32_t iSubItem;
  UINT state;
  UINT stateMask;
  char16_t* pszText;
  int32_t cchTextMax;
  int32_t iImage;
  LPARAM lParam;
  int32_t iIndent;
};

// LVM_GETNEXTITEM's flags.
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;

// LVM_GETITEMRECT's parts.
constexpr int32_t LVIR_BOUNDS = 0;
constexpr int32_t LVIR_ICON = 1;
constexpr int32_t LVIR_LABEL = 2;
constexpr int32_t LVIR_SELECTBOUNDS = 3;

// LVM_SETITEMCOUNT's flags.
constexpr LPARAM LVSICF_NOINVALIDATEALL = 0x0001;
constexpr LPARAM LVSICF_NOSCROLL = 0x0002;

// Columns.
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int32_t LVCFMT_LEFT = 0x0000;

struct LVCOLUMN {
  UINT mask;
  int32_t fmt;
  int32_t cx;
  char16_t* pszText;
  int32_t cchTextMax;
  int32_t iSubItem;
  int32_t iImage;
  int32_t iOrder;
};

// Hit tests (client coordinates).
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;

struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int32_t iItem;
  int32_t iSubItem;
};

// Notifications.
constexpr UINT LVN_FIRST = 0U - 100U;
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;

struct NMLISTVIEW {
  NMHDR hdr;
  int32_t iItem;
  int32_t iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;  // LVIF_STATE
  POINT ptAction;
  LPARAM lParam;
};

struct NMITEMACTIVATE {
  NMHDR hdr;
  int32_t iItem;
  int32_t iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;  // client coordinates
  LPARAM lParam;
  UINT uKeyFlags;
};

// The class's window procedure (for superclasses that look it up with
// GetClassInfo, and the window system's class table).
LRESULT listViewControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The message wrappers of the public API, as functions.
inline int32_t ListView_GetItemCount(HWND hwnd) { return SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0); }
inline void ListView_SetItemCountEx(HWND hwnd, int32_t count, LPARAM flags) {
  SendMessage(hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), flags);
}
inline void ListView_SetItemCount(HWND hwnd, int32_t count) { ListView_SetItemCountEx(hwnd, count, 0); }
inline BOOL ListView_SetItemState(HWND hwnd, int32_t row, UINT state, UINT mask) {
  LVITEM item{};
  item.mask = LVIF_STATE;
  item.state = state;
  item.stateMask = mask;
  return SendMessage(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}
inline UINT ListView_GetItemState(HWND hwnd, int32_t row, UINT mask) {
  return static_cast<UINT>(SendMessage(hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(row), static_cast<LPARAM>(mask)));
}
inline int32_t ListView_GetNextItem(HWND hwnd, int32_t start, UINT flags) {
  return SendMessage(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(start), static_cast<LPARAM>(flags));
}
inline int32_t ListView_GetSelectionMark(HWND hwnd) { return SendMessage(hwnd, LVM_GETSELECTIONMARK, 0, 0); }
inline int32_t ListView_SetSelectionMark(HWND hwnd, int32_t row) {
  return SendMessage(hwnd, LVM_SETSELECTIONMARK, 0, row);
}
inline int32_t ListView_HitTest(HWND hwnd, LVHITTESTINFO* info) {
  return SendMessage(hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info));
}
inline int32_t ListView_SubItemHitTest(HWND hwnd, LVHITTESTINFO* info) {
  return SendMessage(hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info));
}
inline BOOL ListView_EnsureVisible(HWND hwnd, int32_t row, BOOL partialOk) {
  return SendMessage(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), partialOk);
}
inline BOOL ListView_RedrawItems(HWND hwnd, int32_t first, int32_t last) {
  return SendMessage(hwnd, LVM_REDRAWITEMS, static_cast<WPARAM>(first), last);
}
inline BOOL ListView_GetItemRect(HWND hwnd, int32_t row, RECT* rect, int32_t part) {
  if (rect != nullptr) rect->left = part;
  return SendMessage(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(rect));
}
inline int32_t ListView_GetTopIndex(HWND hwnd) { return SendMessage(hwnd, LVM_GETTOPINDEX, 0, 0); }
inline int32_t ListView_GetCountPerPage(HWND hwnd) { return SendMessage(hwnd, LVM_GETCOUNTPERPAGE, 0, 0); }
inline DWORD ListView_SetExtendedListViewStyle(HWND hwnd, DWORD styles) {
  return static_cast<DWORD>(SendMessage(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(styles)));
}
inline DWORD ListView_GetExtendedListViewStyle(HWND hwnd) {
  return static_cast<DWORD>(SendMessage(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}
inline int32_t ListView_InsertColumn(HWND hwnd, int32_t index, const LVCOLUMN* column) {
  return SendMessage(hwnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column));
}
inline BOOL ListView_SetColumnWidth(HWND hwnd, int32_t column, int32_t width) {
  return SendMessage(hwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}
inline int32_t ListView_GetColumnWidth(HWND hwnd, int32_t column) {
  return SendMessage(hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0);
}
inline BOOL ListView_DeleteAllItems(HWND hwnd) { return SendMessage(hwnd, LVM_DELETEALLITEMS, 0, 0); }

}  // namespace vylo::wsys
