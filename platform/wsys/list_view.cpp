// The list view's procedure: its messages, painting through the parent and
// the user's keys and pen.
#include "platform/wsys/list_view.h"

#include <algorithm>
#include <vector>

#include "platform/wsys/controls.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/input.h"
#include "platform/wsys/list_view_state.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/scroll_bar.h"
#include "platform/wsys/window_frame.h"

namespace vylo::wsys {

namespace {

constexpr int32_t kPageUp = 0x21;  // the keyboard's keys, where a front end has them
constexpr int32_t kPageDown = 0x22;
constexpr int32_t kEnd = 0x23;
constexpr int32_t kHome = 0x24;

// Also the guard before indexing states, which setItemCount keeps exactly count long.
bool validRow(const ListViewState& s, int32_t row) { return row >= 0 && row < s.count; }

// The row height when the parent does not answer the measure request: the
// system font with a little air.
int32_t defaultRowHeight(HWND hwnd) {
  // The old font goes back into the DC before its release, and the result is at least 1 because
  // row numbers come from dividing by it.
  HDC dc = GetDC(hwnd);
  TEXTMETRIC tm{};
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(dc, &tm);
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return std::max(tm.tmHeight + 4, 1);
}

// itemHeight starts at 0, so a parent that leaves it alone, or no parent, gives the default
// height.
void measureRows(HWND hwnd) {
  MEASUREITEMSTRUCT measure{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, 0, 0, 0};
  if (HWND parent = GetParent(hwnd))
    SendMessage(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  ListViewState* s = listViewState(hwnd);  // after the parent's answer: the view may be gone
  if (s == nullptr) return;
  s->rowHeight = measure.itemHeight > 0 ? static_cast<int32_t>(measure.itemHeight) : defaultRowHeight(hwnd);
}

// Fills the area with the window colour and has the parent draw each row in it.
void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  // The only place the background is drawn, as WM_ERASEBKGND reports it done without drawing.
  fillWithColor(dc, ps.rcPaint, GetSysColor(COLOR_WINDOW));
  ListViewState* s = listViewState(hwnd);
  HWND parent = GetParent(hwnd);
  if (s != nullptr && parent != nullptr && s->rowHeight > 0) {
    const bool focused = GetFocus() == hwnd;
    const bool showSelection = focused || (GetWindowLong(hwnd, GWL_STYLE) & LVS_SHOWSELALWAYS) != 0;
    const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
    // The rows that the update rectangle touches. With top 10, rows 20 high and a rectangle from y
    // 30 to 70, first is 10 + 1 = 11 and last is 10 + 69 / 20 = 13. bottom is exclusive, hence the
    // - 1: a bottom of 60 ends at row 12.
    const int32_t first = s->top + std::max(ps.rcPaint.top, 0) / s->rowHeight;
    const int32_t last = s->top + (ps.rcPaint.bottom - 1) / s->rowHeight;
    for (int32_t row = first; row <= last; ++row) {
      s = listViewState(hwnd);  // the parent's drawing may have changed the view
      // Leaving the loop still reaches EndPaint, which must pair with BeginPaint.
      if (s == nullptr || !validRow(*s, row)) break;
      UINT state = 0;
      if ((s->states[row] & LVIS_SELECTED) && showSelection) state |= ODS_SELECTED;
      if ((s->states[row] & LVIS_FOCUSED) && focused) state |= ODS_FOCUS;
      DRAWITEMSTRUCT draw{ODT_LISTVIEW, id, static_cast<UINT>(row), ODA_DRAWENTIRE, state, hwnd, dc,
                          rowRect(hwnd, *s, row), 0};
      SendMessage(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&draw));
    }
  }
  EndPaint(hwnd, &ps);
}

// Rows that stay keep their state and added ones start with none. Rows cut off lose theirs without
// a notification, and a mark on one of them becomes -1. The count is stored before the scroll bar
// is updated, so that the bar is worked out from the new value.
void setItemCount(HWND hwnd, ListViewState* s, int32_t count, LPARAM flags) {
  count = std::max(count, 0);
  s->count = count;
  s->states.resize(static_cast<size_t>(count), 0);
  if (s->mark >= count) s->mark = -1;
  updateScrollBar(hwnd, s);
  if ((flags & LVSICF_NOINVALIDATEALL) == 0) InvalidateRect(hwnd, nullptr, 1);
}

// Finds the first row after start, or before it with LVNI_ABOVE, that has all the wanted states;
// start itself is not tested. A negative start begins at the first row, or at the last when going
// up. LVNI_ALL wants nothing, so every row matches. With LVNI_BELOW and start 4 only row 5 is
// tested, and the answer is 5 or -1.
int32_t nextItem(const ListViewState& s, int32_t start, UINT flags) {
  UINT wanted = 0;
  if (flags & LVNI_FOCUSED) wanted |= LVIS_FOCUSED;
  if (flags & LVNI_SELECTED) wanted |= LVIS_SELECTED;
  const int32_t step = (flags & LVNI_ABOVE) ? -1 : 1;
  int32_t row = start < 0 ? (step > 0 ? 0 : s.count - 1) : start + step;
  for (; validRow(s, row); row += step) {
    if ((s.states[row] & wanted) == wanted) return row;
    if (flags & (LVNI_ABOVE | LVNI_BELOW)) break;  // only the neighbour
  }
  return -1;
}

// Row -1 means all rows. The changes are collected first and reported once the states are final; s
// is not used after that, since the parent's handler may change the view or destroy it.
LRESULT setItemState(HWND hwnd, ListViewState* s, int32_t row, const LVITEM* item) {
  if (item == nullptr || (row != -1 && !validRow(*s, row))) return 0;
  std::vector<RowChange> changes;
  applyRowState(hwnd, s, row, item->state, item->stateMask, &changes);
  notifyRowChanges(hwnd, changes);
  return 1;
}

LRESULT itemRect(HWND hwnd, const ListViewState& s, int32_t row, RECT* rect) {
  if (rect == nullptr || !validRow(s, row)) return 0;
  // The caller passes the wanted part in left, so it must be read before the rectangle is
  // overwritten.
  const int32_t part = rect->left;
  *rect = rowRect(hwnd, s, row);
  if (part == LVIR_ICON) rect->right = rect->left;  // rows have no icon of their own
  return 1;
}

// The row the keys move from: the focused one, else the mark.
int32_t currentRow(const ListViewState& s) {
  const int32_t focused = nextItem(s, -1, LVNI_FOCUSED);
  return focused >= 0 ? focused : s.mark;
}

// False hands the key to the default procedure, as for every key while the list is empty. A
// handled key returns true even when the row cannot move, so Up on the first row goes no further.
bool onKey(HWND hwnd, int32_t key) {
  ListViewState* s = listViewState(hwnd);
  if (s == nullptr || s->count == 0) return false;
  const int32_t from = currentRow(*s);
  const int32_t page = rowsPerPage(hwnd, *s);
  int32_t to;
  switch (key) {
    // With no current row from is -1, and both Up and Down land on row 0.
    case vk::kUp: to = from < 0 ? 0 : from - 1; break;
    case vk::kDown: to = from + 1; break;
    // The first press goes to the edge of the view, the next one a page further with one row of
    // overlap. With top 10 and 5 rows a page, PageUp goes from 12 to 10 and then to 6; PageDown
    // goes from 12 to 14 and then to 18.
    case kPageUp: to = from != s->top ? s->top : from - (page - 1); break;
    case kPageDown: {
      const int32_t bottom = s->top + page - 1;
      to = from != bottom ? bottom : from + (page - 1);
      break;
    }
    case kHome: to = 0; break;
    case kEnd: to = s->count - 1; break;
    default: return false;
  }
  to = std::max(0, std::min(to, s->count - 1));
  if (to != from) markRow(hwnd, to);
  return true;
}

// The focus is set before the state is looked up, because the focus messages can run other
// handlers that change the view.
void onPenDown(HWND hwnd, Point p) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  ListViewState* s = listViewState(hwnd);
  if (s == nullptr) return;
  LVHITTESTINFO hit{p, 0, -1, 0};
  const int32_t row = hitTestRow(hwnd, *s, &hit);
  s->penDown = true;
  SetCapture(hwnd);
  if (row >= 0) markRow(hwnd, row);
}

void onPenUp(HWND hwnd, Point p) {
  ListViewState* s = listViewState(hwnd);
  if (s == nullptr || !s->penDown) return;  // a stroke that began elsewhere
  // Cleared before the capture is released, so the stroke is already over if that brings a
  // WM_CAPTURECHANGED back here.
  s->penDown = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  LVHITTESTINFO hit{p, 0, -1, 0};
  NMITEMACTIVATE nm{};
  const int32_t id = GetDlgCtrlID(hwnd);
  nm.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(id), NM_CLICK};
  // The row where the pen came up, which can differ from the one it went down on.
  nm.iItem = hitTestRow(hwnd, *s, &hit);
  nm.ptAction = p;
  if (HWND parent = GetParent(hwnd))
    SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&nm));
}

// Works out the wanted top row without limiting it: a line up from row 0 asks for -1 and SB_BOTTOM
// asks for the row count, so scrollToTop has to cope with values outside the list.
void onVScroll(HWND hwnd, ListViewState* s, UINT request) {
  const int32_t page = rowsPerPage(hwnd, *s);
  int32_t top = s->top;
  switch (request) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = s->count; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd, SB_VERT, &info);
      // The position is read from the scroll bar because the message itself has only 16 bits for
      // it, too few for a long list.
      top = info.nTrackPos;
      break;
    }
    default: return;
  }
  scrollToTop(hwnd, s, top);
}

// Rows a pixel distance covers, at least one when there is any.
int32_t rowsOf(const ListViewState& s, int32_t pixels) {
  // With rows 20 high, 45 pixels give 2 rows and -45 give -2, while 5 give 1 and -5 give -1, so a
  // small scroll still moves the view.
  if (pixels == 0 || s.rowHeight <= 0) return 0;
  const int32_t rows = pixels / s.rowHeight;
  return rows != 0 ? rows : (pixels > 0 ? 1 : -1);
}

}  // namespace

LRESULT listViewControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCDESTROY is treated as having no state, which drops the stored entry and leaves the rest
  // to the default procedure.
  ListViewState* s = msg == WM_NCDESTROY ? nullptr : listViewState(hwnd);
  if (s == nullptr) {
    forgetListViewState(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // Meaningful only for messages that carry a row, count or column in wParam.
  const auto row = static_cast<int32_t>(wParam);
  switch (msg) {
    case WM_CREATE:  // a new window may reuse a handle whose view was never told it went
      // s must not be used after this reset; measureRows looks the state up again.
      forgetListViewState(hwnd);
      measureRows(hwnd);
      return 0;
    case WM_SIZE:
      updateScrollBar(hwnd, s);
      InvalidateRect(hwnd, nullptr, 1);
      return 0;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {  // the selected and focused rows change their look
      // Walks every row, but only those with some state are invalidated, since a change of focus
      // leaves the others looking the same.
      for (int32_t r = nextItem(*s, -1, LVNI_ALL); r >= 0; r = nextItem(*s, r, LVNI_ALL))
        if (s->states[r] != 0) invalidateRow(hwnd, *s, r);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      return onKey(hwnd, static_cast<int32_t>(wParam)) ? 0 : DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
      onPenDown(hwnd, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      onPenUp(hwnd, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window gaining the capture. When another one takes it the stroke ends here,
      // and a later pen up sends no click.
      if (reinterpret_cast<HWND>(lParam) != hwnd) s->penDown = false;
      return 0;
    case WM_VSCROLL:
      onVScroll(hwnd, s, LOWORD(wParam));
      return 0;

    case LVM_GETITEMCOUNT:
      return s->count;
    case LVM_SETITEMCOUNT:
      setItemCount(hwnd, s, row, lParam);
      return 1;
    case LVM_DELETEALLITEMS:
      // The mark and states go first, then the shared path sets the count to 0, updates the scroll
      // bar and repaints.
      s->mark = -1;
      s->states.clear();
      setItemCount(hwnd, s, 0, 0);
      return 1;
    case LVM_SETITEMSTATE:
      return setItemState(hwnd, s, row, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMSTATE:
      return validRow(*s, row) ? static_cast<LRESULT>(s->states[row] & static_cast<UINT>(lParam)) : 0;
    case LVM_GETNEXTITEM:
      return nextItem(*s, row, static_cast<UINT>(lParam));
    case LVM_GETSELECTIONMARK:
      return s->mark;
    case LVM_SETSELECTIONMARK: {
      const int32_t old = s->mark;
      // An invalid row clears the mark. Row states are left alone, so the selection does not move
      // with it.
      s->mark = validRow(*s, lParam) ? lParam : -1;
      return old;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      return info != nullptr ? hitTestRow(hwnd, *s, info) : -1;
    }
    case LVM_ENSUREVISIBLE:
      if (!validRow(*s, row)) return 0;
      ensureRowVisible(hwnd, s, row, lParam != 0);
      return 1;
    case LVM_SCROLL:
      // Only the vertical distance counts; the horizontal one in wParam is ignored.
      scrollToTop(hwnd, s, s->top + rowsOf(*s, lParam));
      return 1;
    case LVM_REDRAWITEMS:
      // Clipped to existing rows, so a caller may pass a last row far past the end.
      for (int32_t r = std::max(row, 0); r <= std::min(static_cast<int32_t>(lParam), s->count - 1); ++r)
        invalidateRow(hwnd, *s, r);
      return 1;
    case LVM_GETITEMRECT:
      return itemRect(hwnd, *s, row, reinterpret_cast<RECT*>(lParam));
    case LVM_GETTOPINDEX:
      return s->top;
    case LVM_GETCOUNTPERPAGE:
      return rowsPerPage(hwnd, *s);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = s->exStyle;
      // A mask of 0 replaces all styles; otherwise only the bits in the mask change. With old
      // 0x01, mask 0x20 and styles 0x20 the result is 0x21.
      const DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : ~0u;
      s->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(s->exStyle);
    case LVM_INSERTCOLUMN: {
      const auto* column = reinterpret_cast<const LVCOLUMN*>(lParam);
      if (column == nullptr) return -1;
      // An index outside the list is clamped, so 5 with one column inserts at 1, and that position
      // is returned. A column without LVCF_WIDTH gets width 0.
      const int32_t at = std::max(0, std::min(row, static_cast<int32_t>(s->columns.size())));
      s->columns.insert(s->columns.begin() + at, (column->mask & LVCF_WIDTH) ? std::max(column->cx, 0) : 0);
      InvalidateRect(hwnd, nullptr, 1);
      return at;
    }
    case LVM_SETCOLUMNWIDTH: {
      if (row < 0 || static_cast<size_t>(row) >= s->columns.size()) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      // The width arrives in the low 16 bits, so its sign has to be restored: -1 is sent as 0xFFFF
      // and becomes -1 again here, which selects the view's width.
      const auto width = static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam)));
      s->columns[row] = width >= 0 ? width : client.width();  // the autosize requests: the view's width
      InvalidateRect(hwnd, nullptr, 1);
      return 1;
    }
    case LVM_GETCOLUMNWIDTH:
      return row >= 0 && static_cast<size_t>(row) < s->columns.size() ? s->columns[row] : 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace vylo::wsys
