// Inside the list view: what one view holds (its rows' states, mark, scroll
// position, row height and columns) and the operations its messages share.
// Every state change is applied whole before the parent hears of it, since
// the parent's handler may send the view anything (or destroy it).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wsys/list_view.h"

namespace vylo::wsys {

struct ListViewState {
  int32_t count = 0;
  std::vector<uint8_t> states;  // LVIS_FOCUSED | LVIS_SELECTED per row
  int32_t mark = -1;            // the selection mark
  int32_t top = 0;              // the first row in view
  int32_t rowHeight = 0;
  std::vector<int32_t> columns;  // widths
  DWORD exStyle = 0;
  bool penDown = false;  // the pen went down on the view and is not up yet
};

// One row's state before and after a change.
struct RowChange {
  int32_t row;
  UINT oldState;
  UINT newState;
};

// The view's state, made on first use; null for a window that is gone.
ListViewState* listViewState(HWND hwnd);
void forgetListViewState(HWND hwnd);

int32_t rowsPerPage(HWND hwnd, const ListViewState& s);
// The row's rectangle in client coordinates (rows above the view lie above 0).
Rect rowRect(HWND hwnd, const ListViewState& s, int32_t row);
int32_t hitTestRow(HWND hwnd, const ListViewState& s, LVHITTESTINFO* info);

// Sets the state bits under mask on one row (-1: every row). With
// LVS_SINGLESEL a row gaining LVIS_SELECTED takes it from the others; a row
// gaining LVIS_FOCUSED always does. The rows that changed are redrawn and
// listed in *changes, the cleared ones first.
void applyRowState(HWND hwnd, ListViewState* s, int32_t row, UINT state, UINT mask, std::vector<RowChange>* changes);
// LVN_ITEMCHANGED for each change, in order.
void notifyRowChanges(HWND hwnd, const std::vector<RowChange>& changes);
// Selects and focuses the row, makes it the mark, brings it into view and
// tells the parent.
void markRow(HWND hwnd, int32_t row);

// Scrolling by rows: the top row clamped to the rows there are, the bar kept
// in step, the view redrawn when it moved.
void scrollToTop(HWND hwnd, ListViewState* s, int32_t top);
void ensureRowVisible(HWND hwnd, ListViewState* s, int32_t row, bool partialOk);
// Range and page of the scroll bar after a change of count or size.
void updateScrollBar(HWND hwnd, ListViewState* s);

void invalidateRow(HWND hwnd, const ListViewState& s, int32_t row);

}  // namespace vylo::wsys
