/*
 * Keeps one record per list view window and does the row work on it: geometry, hit testing, state
 * changes and scrolling. A state change takes two steps: applyRowState writes the bits,
 * invalidates the rows and collects RowChange entries, then notifyRowChanges sends them to the
 * parent. Row positions follow from top and rowHeight, so scrolling only changes top and redraws.
 * After a change of count or size, updateScrollBar brings top back into range. The lock covers the
 * map of records, not what the records hold.
 */
#include "platform/wsys/list_view_state.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/wsys/paint.h"
#include "platform/wsys/scroll_bar.h"

namespace vylo::wsys {

namespace {

// Views of every thread; each view's state is used only by its owner thread.
std::mutex viewsLock;
// The map is allocated once and not deleted, so no destructor at exit takes records away from
// threads still running. Callers hold viewsLock.
std::unordered_map<HWND, std::unique_ptr<ListViewState>>& views() {
  static auto* all = new std::unordered_map<HWND, std::unique_ptr<ListViewState>>();
  return *all;
}

bool validRow(const ListViewState& s, int32_t row) { return row >= 0 && row < s.count; }

// Keeps the other rows from holding what a row just gained.
void takeFromOthers(HWND hwnd, ListViewState* s, int32_t row, UINT bits, std::vector<RowChange>* changes) {
  for (int32_t r = 0; r < s->count; ++r) {
    // A row holding either bit is cleared of both. With both bits asked for, a focused row 2 and a
    // selected row 5 give two entries.
    if (r == row || (s->states[r] & bits) == 0) continue;
    const UINT old = s->states[r];
    s->states[r] = static_cast<uint8_t>(old & ~bits);
    changes->push_back(RowChange{r, old, s->states[r]});
    invalidateRow(hwnd, *s, r);
  }
}

}  // namespace

ListViewState* listViewState(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  std::lock_guard<std::mutex> held(viewsLock);
  // The first lookup inserts an empty slot, filled below. The record lives on the heap, so the
  // returned pointer survives a rehash and stays good until forgetListViewState.
  auto& slot = views()[hwnd];
  if (!slot) slot = std::make_unique<ListViewState>();
  return slot.get();
}

// Frees the record: pointers got earlier from listViewState for this window must not be used
// afterwards.
void forgetListViewState(HWND hwnd) {
  std::lock_guard<std::mutex> held(viewsLock);
  views().erase(hwnd);
}

int32_t rowsPerPage(HWND hwnd, const ListViewState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Counts whole rows: a client height of 100 with rows of 30 gives 3. The minimum of 1 keeps
  // paging moving in a view shorter than a row.
  return s.rowHeight > 0 ? std::max(client.height() / s.rowHeight, 1) : 1;
}

Rect rowRect(HWND hwnd, const ListViewState& s, int32_t row) {
  int32_t width = 0;
  for (int32_t w : s.columns) width += w;
  if (s.columns.empty()) {  // no column yet: rows as wide as the view
    RECT client;
    GetClientRect(hwnd, &client);
    width = client.width();
  }
  // With top 5 and rows of 20, row 3 starts at -40 and row 7 at 40.
  const int32_t y = (row - s.top) * s.rowHeight;
  return Rect{0, y, width, y + s.rowHeight};
}

int32_t hitTestRow(HWND hwnd, const ListViewState& s, LVHITTESTINFO* info) {
  RECT client;
  GetClientRect(hwnd, &client);
  const Point p = info->pt;
  info->iItem = -1;
  info->iSubItem = 0;
  // One flag is reported, and the vertical tests come first: a point both above and left of the
  // view is LVHT_ABOVE.
  if (p.y < 0) {
    info->flags = LVHT_ABOVE;
  } else if (p.y >= client.bottom) {
    info->flags = LVHT_BELOW;
  } else if (p.x < 0) {
    info->flags = LVHT_TOLEFT;
  } else if (p.x >= client.right) {
    info->flags = LVHT_TORIGHT;
  } else {
    // With top 10 and rows of 20, y 45 falls on row 12. An unset row height gives -1, which
    // validRow refuses.
    const int32_t row = s.rowHeight > 0 ? s.top + p.y / s.rowHeight : -1;
    if (validRow(s, row) && p.x < rowRect(hwnd, s, row).right) {
      info->flags = LVHT_ONITEMLABEL;  // full-row select: all of the row is its label
      info->iItem = row;
    } else {
      info->flags = LVHT_NOWHERE;
    }
  }
  return info->iItem;
}

void invalidateRow(HWND hwnd, const ListViewState& s, int32_t row) {
  RECT r = rowRect(hwnd, s, row);
  RECT client;
  GetClientRect(hwnd, &client);
  r.right = std::max(r.right, client.right);  // the background right of the column too
  if (r.bottom > 0 && r.top < client.bottom) InvalidateRect(hwnd, &r, 1);
}

void applyRowState(HWND hwnd, ListViewState* s, int32_t row, UINT state, UINT mask, std::vector<RowChange>* changes) {
  // Other bits in the caller's mask are dropped, so what is stored per row stays within these two.
  mask &= LVIS_FOCUSED | LVIS_SELECTED;
  if (row == -1) {
    bool any = false;
    for (int32_t r = 0; r < s->count; ++r) {
      const uint8_t next = static_cast<uint8_t>((s->states[r] & ~mask) | (state & mask));
      if (next == s->states[r]) continue;
      s->states[r] = next;
      invalidateRow(hwnd, *s, r);
      any = true;
    }
    // One entry with row -1 stands for the whole change, so the parent gets one message and not
    // one per row.
    if (any) changes->push_back(RowChange{-1, 0, state & mask});
    return;
  }
  if (!validRow(*s, row)) return;
  const UINT old = s->states[row];
  const UINT next = (old & ~mask) | (state & mask);
  // Only newly set bits displace other rows: selecting an already selected row again clears
  // nothing elsewhere.
  const UINT gained = next & ~old;
  const bool single = (GetWindowLong(hwnd, GWL_STYLE) & LVS_SINGLESEL) != 0;
  UINT exclusive = gained & LVIS_FOCUSED;
  if (single) exclusive |= gained & LVIS_SELECTED;
  if (exclusive != 0) takeFromOthers(hwnd, s, row, exclusive, changes);
  if (next == old) return;
  s->states[row] = static_cast<uint8_t>(next);
  changes->push_back(RowChange{row, old, next});
  invalidateRow(hwnd, *s, row);
}

void notifyRowChanges(HWND hwnd, const std::vector<RowChange>& changes) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  const int32_t id = GetDlgCtrlID(hwnd);
  for (const RowChange& c : changes) {
    NMLISTVIEW nm{};
    nm.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(id), LVN_ITEMCHANGED};
    nm.iItem = c.row;
    nm.uNewState = c.newState;
    nm.uOldState = c.oldState;
    nm.uChanged = LVIF_STATE;
    SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&nm));
    // The handler may have destroyed the view, so the remaining changes are dropped. No
    // ListViewState pointer is held across the sends.
    if (!IsWindow(hwnd)) return;
  }
}

void markRow(HWND hwnd, int32_t row) {
  ListViewState* s = listViewState(hwnd);
  if (s == nullptr || !validRow(*s, row)) return;
  std::vector<RowChange> changes;
  applyRowState(hwnd, s, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, &changes);
  // Mark and scroll position are settled before the notification, and s is not used after it,
  // since the handler may have freed the record.
  s->mark = row;
  ensureRowVisible(hwnd, s, row, false);
  notifyRowChanges(hwnd, changes);
}

void scrollToTop(HWND hwnd, ListViewState* s, int32_t top) {
  // Ten rows with a page of 4 allow a top of at most 6. Fewer rows than a page make this negative,
  // so the raise to 0 must come second.
  top = std::min(top, s->count - rowsPerPage(hwnd, *s));
  top = std::max(top, 0);
  if (top == s->top) return;
  s->top = top;
  if ((GetWindowLong(hwnd, GWL_STYLE) & LVS_NOSCROLL) == 0) SetScrollPos(hwnd, SB_VERT, top, 1);
  InvalidateRect(hwnd, nullptr, 1);
}

void ensureRowVisible(HWND hwnd, ListViewState* s, int32_t row, bool partialOk) {
  if (!validRow(*s, row)) return;
  const int32_t page = rowsPerPage(hwnd, *s);
  if (row < s->top) {
    scrollToTop(hwnd, s, row);
  } else if (row >= s->top + page) {
    // This is the row just below the last whole one. In a height of 100 with rows of 30 it starts
    // at 90, so it counts as visible when partialOk is set.
    if (partialOk && row == s->top + page) {
      RECT client;
      GetClientRect(hwnd, &client);
      if (rowRect(hwnd, *s, row).top < client.bottom) return;  // its top part shows
    }
    // Makes the row the last whole one: row 12 with a page of 5 gives top 8, showing rows 8 to 12.
    scrollToTop(hwnd, s, row - page + 1);
  }
}

void updateScrollBar(HWND hwnd, ListViewState* s) {
  const int32_t page = rowsPerPage(hwnd, *s);
  // Clamped before the LVS_NOSCROLL return, so views without a bar are corrected too, and before
  // SetScrollInfo, whose nested WM_SIZE then finds a valid top.
  s->top = std::max(0, std::min(s->top, s->count - page));
  if (GetWindowLong(hwnd, GWL_STYLE) & LVS_NOSCROLL) return;
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range is inclusive: 20 rows run from 0 to 19.
  info.nMax = std::max(s->count - 1, 0);
  info.nPage = static_cast<UINT>(page);
  info.nPos = s->top;
  SetScrollInfo(hwnd, SB_VERT, &info, 1);  // may show or hide the bar: WM_SIZE comes back here
}

}  // namespace vylo::wsys
