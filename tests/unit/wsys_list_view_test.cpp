// The list view in the form items' shape (report, owner data, owner drawn,
// one column, single selection): row states and the mark, keys moving it with
// their change notifications and scrolling, hit tests, the pen's click, the
// parent drawing only the rows in view, and reflection back to a superclass.
#include <gtest/gtest.h>

#include <vector>

#include "platform/wsys/controls.h"
#include "platform/wsys/input.h"
#include "platform/wsys/list_view.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/scroll_bar.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// Owner data means the view keeps a row count but no texts, and owner drawn means the parent is
// asked for the row height and draws each row. Without a column header the first row starts at y
// 0. WS_VSCROLL is only the starting state: the view drops it while all rows fit.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                             LVS_OWNERDRAWFIXED | LVS_OWNERDATA | LVS_NOCOLUMNHEADER;
// The y values in these tests follow from this: with row t at the top, row n covers 20 * (n - t)
// up to, but not including, 20 * (n - t + 1).
constexpr int32_t kRowHeight = 20;
constexpr int32_t kListId = 7;

// One LVN_ITEMCHANGED as the parent received it. Row -1 stands for all rows at once.
struct Change {
  int32_t row;
  UINT oldState;
  UINT newState;
  // Lets whole vectors of changes be compared in one EXPECT_EQ, which checks order and count as
  // well.
  bool operator==(const Change& o) const { return row == o.row && oldState == o.oldState && newState == o.newState; }
};

// gtest finds this through the namespace of Change and uses it to print the lists when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Change& c) {
  return out << "{row " << c.row << ", " << c.oldState << " -> " << c.newState << "}";
}

// A copy of what the tests need from a DRAWITEMSTRUCT, since the pointer in lParam is good only
// while the message is handled.
struct Drawn {
  UINT row;
  UINT state;
  RECT rect;
};

// A parent that answers the row height and records what the view tells it.
struct Parent {
  std::vector<Change> changes;
  std::vector<NMITEMACTIVATE> clicks;
  std::vector<Drawn> drawn;
  // Stays 0 until the view asks for the row height, so it also shows whether it asked.
  UINT measuredType = 0;
  int32_t rowHeight = kRowHeight;
  // The lambda holds this, and the window is given the address of behaviour, so a Parent must stay
  // where it was built and outlive its windows. There is no message log; everything of interest
  // goes into the vectors above.
  Behaviour behaviour{nullptr, [this](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                        if (msg == WM_MEASUREITEM) {
                          auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                          measuredType = m->CtlType;
                          // The height has to be written into the view's own structure; returning
                          // 1 only says that the message was handled.
                          m->itemHeight = static_cast<UINT>(rowHeight);
                          return 1;
                        }
                        if (msg == WM_DRAWITEM) {
                          auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                          EXPECT_EQ(d->itemAction, ODA_DRAWENTIRE);
                          drawn.push_back(Drawn{d->itemID, d->itemState, d->rcItem});
                          return 1;
                        }
                        if (msg != WM_NOTIFY) return std::nullopt;
                        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
                        // The control id must come back in every notification, since it is what a
                        // parent tells its controls apart by.
                        EXPECT_EQ(header->idFrom, static_cast<UINT_PTR>(kListId));
                        if (header->code == LVN_ITEMCHANGED) {
                          const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
                          EXPECT_EQ(nm->uChanged, LVIF_STATE);
                          changes.push_back(Change{nm->iItem, nm->uOldState, nm->uNewState});
                        } else if (header->code == NM_CLICK) {
                          // Copied whole, because the structure belongs to the sender and is gone
                          // after the message.
                          clicks.push_back(*reinterpret_cast<const NMITEMACTIVATE*>(lParam));
                        }
                        return 0;
                      }};
};

// 100 pixels high: five rows of 20 in view.
class WsysListView : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = makeWindow(&parent_.behaviour, Rect{0, 0, 120, 140});
    // For a child window the menu parameter carries the control id. The row height is asked for
    // through top_, so the parent and its behaviour have to exist before this call.
    list_ = CreateWindow(WC_LISTVIEW, u"", kListStyle, 0, 0, 100, 100, top_,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(kListId)), nullptr, nullptr);
    // A fatal failure in SetUp skips the test body, so no test goes on with a null list.
    ASSERT_NE(list_, nullptr);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT);
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    // Narrower than the 100 pixel view on purpose: points from x 80 on lie beside the rows, which
    // the hit tests use.
    column.cx = 80;
    ASSERT_EQ(ListView_InsertColumn(list_, 0, &column), 0);
    // Clears away the messages left over from creation, so each test starts from a settled window.
    pump();
  }
  void TearDown() override {
    // Takes the list along as its child. The pump after it runs while parent_ still exists, so
    // messages still waiting cannot reach a behaviour that is gone.
    DestroyWindow(top_);
    pump();
  }
  // Sent straight to the view, past the queue and the focus, so its notifications have arrived
  // when this returns and no pump is needed.
  void key(int32_t virtualKey) { SendMessage(list_, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1); }
  // The coordinates are the view's own client coordinates, also sent without the queue.
  void pen(UINT message, int32_t x, int32_t y) { SendMessage(list_, message, MK_LBUTTON, MAKELPARAM(x, y)); }
  // Forces a full repaint and returns the rows in the order they were drawn. UpdateWindow paints
  // before it returns. parent_.drawn keeps the result, so a caller can go on to look at the
  // rectangles.
  std::vector<UINT> paintedRows() {
    parent_.drawn.clear();
    InvalidateRect(list_, nullptr, 1);
    UpdateWindow(list_);
    std::vector<UINT> rows;
    for (const Drawn& d : parent_.drawn) rows.push_back(d.row);
    return rows;
  }

  Parent parent_;
  HWND top_ = nullptr;
  HWND list_ = nullptr;
};

// What the view gives the row that a key or the pen moves to: selected and focused together.
constexpr UINT kMarked = LVIS_SELECTED | LVIS_FOCUSED;

TEST_F(WsysListView, RowHeightIsAskedOfTheParentAndStatesAreSingleSelection) {
  EXPECT_EQ(parent_.measuredType, ODT_LISTVIEW);
  EXPECT_EQ(ListView_GetItemCount(list_), 0);
  ListView_SetItemCount(list_, 10);
  EXPECT_EQ(ListView_GetItemCount(list_), 10);
  RECT r;
  ASSERT_TRUE(ListView_GetItemRect(list_, 2, &r, LVIR_BOUNDS));
  // Row 2 starts at 2 * 20 = 40 and ends before 60.
  EXPECT_EQ(r, (RECT{0, 40, 80, 60})) << "rows as wide as the column";
  // With ten rows the last index is 9, so 10 is the first one refused.
  EXPECT_FALSE(ListView_GetItemRect(list_, 10, &r, LVIR_BOUNDS));

  EXPECT_TRUE(ListView_SetItemState(list_, 3, kMarked, kMarked));
  // The mask covers the selection only, so row 3 loses that but keeps the focus state, which the
  // call does not touch.
  EXPECT_TRUE(ListView_SetItemState(list_, 5, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(ListView_GetItemState(list_, 3, kMarked), LVIS_FOCUSED) << "row 5 took the selection";
  EXPECT_EQ(ListView_GetItemState(list_, 5, kMarked), LVIS_SELECTED);
  EXPECT_EQ(ListView_GetNextItem(list_, -1, LVNI_SELECTED), 5);
  EXPECT_EQ(ListView_GetNextItem(list_, -1, LVNI_FOCUSED), 3);
  // The search starts after the given row, so row 5 does not find itself; -1 starts it at row 0.
  EXPECT_EQ(ListView_GetNextItem(list_, 5, LVNI_SELECTED), -1);
  // Single selection shows in the order: the old row is told it lost the selection before row 5 is
  // told it gained it.
  const std::vector<Change> expected{{3, 0, kMarked}, {3, kMarked, LVIS_FOCUSED}, {5, 0, LVIS_SELECTED}};
  EXPECT_EQ(parent_.changes, expected);
  EXPECT_FALSE(ListView_SetItemState(list_, 10, LVIS_SELECTED, LVIS_SELECTED)) << "no such row";

  parent_.changes.clear();
  // Row -1 addresses all rows, and a state of 0 under the full mask clears both bits.
  EXPECT_TRUE(ListView_SetItemState(list_, -1, 0, kMarked));
  EXPECT_EQ(parent_.changes, (std::vector<Change>{{-1, 0, 0}})) << "one notice for all rows";
  EXPECT_EQ(ListView_GetNextItem(list_, -1, LVNI_SELECTED), -1);

  // The call answers the old mark. It is still -1, so setting item states above did not move the
  // mark.
  EXPECT_EQ(ListView_SetSelectionMark(list_, 4), -1);
  EXPECT_EQ(ListView_GetSelectionMark(list_), 4);
  // Three rows leave 0 to 2, so a mark on row 4 cannot stay.
  ListView_SetItemCount(list_, 3);
  EXPECT_EQ(ListView_GetSelectionMark(list_), -1) << "the marked row is gone";
  EXPECT_EQ(ListView_GetItemState(list_, 5, kMarked), 0u);
}

TEST_F(WsysListView, KeysMoveTheMarkWithNotificationsAndKeepItInView) {
  ListView_SetItemCount(list_, 20);
  EXPECT_EQ(ListView_GetCountPerPage(list_), 5);
  key(vk::kDown);  // nothing marked yet: the first row
  // One notice only, as there was no earlier row to clear.
  EXPECT_EQ(parent_.changes, (std::vector<Change>{{0, 0, kMarked}}));
  parent_.changes.clear();
  for (int32_t i = 0; i < 5; ++i) key(vk::kDown);
  // Each press gives two notices, first the old row losing both states and then the new row
  // gaining them, so five presses from row 0 give ten.
  std::vector<Change> expected;
  for (int32_t row = 1; row <= 5; ++row) {
    expected.push_back({row - 1, kMarked, 0});
    expected.push_back({row, 0, kMarked});
  }
  EXPECT_EQ(parent_.changes, expected);
  EXPECT_EQ(ListView_GetSelectionMark(list_), 5);
  // The view scrolls only as far as it must: row 5 as the last of five puts row 5 - 4 = 1 at the
  // top.
  EXPECT_EQ(ListView_GetTopIndex(list_), 1) << "row 5 brought into view at the bottom";
  EXPECT_EQ(GetScrollPos(list_, SB_VERT), 1);

  // Rows 1 to 5 are in view and the mark is already on the last of them, so it moves on by 4 to
  // row 9, and the top becomes 9 - 4 = 5.
  key(0x22);  // PageDown: to the bottom of the page, then a page further
  EXPECT_EQ(ListView_GetSelectionMark(list_), 9);
  EXPECT_EQ(ListView_GetTopIndex(list_), 5);
  key(0x21);  // PageUp: to the top of the page
  EXPECT_EQ(ListView_GetSelectionMark(list_), 5);
  // More presses than the 14 needed from row 5, so the extra ones run into the end. The last top
  // row is 20 - 5 = 15.
  for (int32_t i = 0; i < 30; ++i) key(vk::kDown);
  EXPECT_EQ(ListView_GetSelectionMark(list_), 19) << "stops at the last row";
  EXPECT_EQ(ListView_GetTopIndex(list_), 15);
  parent_.changes.clear();
  key(vk::kDown);
  // A press that cannot move the mark sends nothing, not even a notice with equal states.
  EXPECT_TRUE(parent_.changes.empty());
  for (int32_t i = 0; i < 19; ++i) key(vk::kUp);
  EXPECT_EQ(ListView_GetSelectionMark(list_), 0);
  EXPECT_EQ(ListView_GetTopIndex(list_), 0);
  // Tells a dialog to leave the arrow keys to the view; otherwise they would move between controls
  // and never reach it.
  EXPECT_EQ(SendMessage(list_, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(WsysListView, HitTestsNameTheRowUnderThePoint) {
  ListView_SetItemCount(list_, 20);
  // Row 7 is brought in as the last row in view, so the top row is 7 - 4 = 3.
  ListView_EnsureVisible(list_, 7, 0);  // rows 3..7 in view
  ASSERT_EQ(ListView_GetTopIndex(list_), 3);
  // The cases sit on the edges: y 19 is the last line of row 3 and y 20 the first of row 4, y 99
  // is the last line in view and y 100 is already below it. x 79 is the column's last pixel, while
  // x 85 lies beside it.
  struct Case {
    POINT pt;
    int32_t row;
    UINT flags;
  } cases[] = {
      {{5, 0}, 3, LVHT_ONITEMLABEL},   {{79, 19}, 3, LVHT_ONITEMLABEL}, {{5, 20}, 4, LVHT_ONITEMLABEL},
      {{5, 99}, 7, LVHT_ONITEMLABEL},  {{85, 10}, -1, LVHT_NOWHERE},    {{5, -1}, -1, LVHT_ABOVE},
      {{5, 100}, -1, LVHT_BELOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pt.x << "," << c.pt.y);
    // The result fields start with values no case expects, so a field that the call leaves
    // unwritten makes the test fail.
    LVHITTESTINFO info{c.pt, 0, 99, 99};
    EXPECT_EQ(ListView_HitTest(list_, &info), c.row);
    EXPECT_EQ(info.iItem, c.row);
    EXPECT_EQ(info.flags, c.flags);
    EXPECT_EQ(ListView_SubItemHitTest(list_, &info), c.row);
    // With one column the subitem is 0, and it is written for points that miss the rows too.
    EXPECT_EQ(info.iSubItem, 0);
  }
  // Two rows reach down to y 39. The point at y 50 is inside the view but on no row, which is
  // reported as nowhere, not as below.
  ListView_SetItemCount(list_, 2);
  LVHITTESTINFO below{{5, 50}, 0, 0, 0};
  EXPECT_EQ(ListView_HitTest(list_, &below), -1);
  EXPECT_EQ(below.flags, LVHT_NOWHERE) << "under the last row";
}

TEST_F(WsysListView, PenDownMarksTheRowAndTheClickComesOnPenUp) {
  ListView_SetItemCount(list_, 4);
  // 45 / 20 gives row 2.
  pen(WM_LBUTTONDOWN, 10, 45);
  EXPECT_EQ(parent_.changes, (std::vector<Change>{{2, 0, kMarked}}));
  EXPECT_EQ(ListView_GetSelectionMark(list_), 2);
  EXPECT_EQ(GetFocus(), list_);
  // The capture makes sure the lift comes back to the view even if the pen leaves it first.
  EXPECT_EQ(GetCapture(), list_);
  EXPECT_TRUE(parent_.clicks.empty()) << "not before the pen goes up";
  pen(WM_LBUTTONUP, 12, 46);
  ASSERT_EQ(parent_.clicks.size(), 1u);
  EXPECT_EQ(parent_.clicks[0].hdr.hwndFrom, list_);
  EXPECT_EQ(parent_.clicks[0].iItem, 2);
  // The click carries the point of the lift, 12,46, not the point of the press.
  EXPECT_EQ(parent_.clicks[0].ptAction.x, 12);
  EXPECT_EQ(parent_.clicks[0].ptAction.y, 46);
  EXPECT_EQ(GetCapture(), nullptr);

  parent_.changes.clear();
  // 90 / 20 gives 4, one past the last of the four rows. The press changes nothing, but its lift
  // still reports a click, with row -1.
  pen(WM_LBUTTONDOWN, 10, 90);  // below the rows
  EXPECT_TRUE(parent_.changes.empty());
  EXPECT_EQ(ListView_GetSelectionMark(list_), 2);
  pen(WM_LBUTTONUP, 10, 90);
  ASSERT_EQ(parent_.clicks.size(), 2u);
  EXPECT_EQ(parent_.clicks[1].iItem, -1);
  // This point lies on row 0, but the lift before it ended the press, so there is nothing left to
  // complete.
  pen(WM_LBUTTONUP, 10, 5);
  EXPECT_EQ(parent_.clicks.size(), 2u) << "a lift without a press on the view is no click";
}

TEST_F(WsysListView, OnlyTheRowsInViewAreDrawnWhateverTheCount) {
  // A thousand times as many rows must not draw a row more: the height of the view sets the
  // number.
  for (int32_t count : {10, 10000}) {
    SCOPED_TRACE(count);
    ListView_SetItemCount(list_, count);
    // The second round starts where the first one scrolled to, so the view is taken back to the
    // top.
    ListView_EnsureVisible(list_, 0, 0);
    EXPECT_EQ(paintedRows(), (std::vector<UINT>{0, 1, 2, 3, 4}));
    ListView_EnsureVisible(list_, count - 1, 0);
    // Unsigned to match itemID. For ten rows the last is 9, and rows 5 to 9 are drawn.
    const auto last = static_cast<UINT>(count - 1);
    EXPECT_EQ(paintedRows(), (std::vector<UINT>{last - 4, last - 3, last - 2, last - 1, last}));
  }
  // Still holds the last repaint, rows 9995 to 9999. Rectangles are relative to the view, so the
  // first of them starts at y 0 however far down the list it is.
  ASSERT_EQ(parent_.drawn.size(), 5u);
  EXPECT_EQ(parent_.drawn[0].rect, (RECT{0, 0, 80, 20}));
  EXPECT_EQ(parent_.drawn[4].rect, (RECT{0, 80, 80, 100}));

  parent_.drawn.clear();
  // Row 9998 is among the rows in view; the others must stay as they are on the screen.
  ListView_SetItemState(list_, 9998, kMarked, kMarked);
  UpdateWindow(list_);
  ASSERT_EQ(parent_.drawn.size(), 1u) << "a state change redraws its row only";
  EXPECT_EQ(parent_.drawn[0].row, 9998u);
  EXPECT_EQ(parent_.drawn[0].state, 0u) << "shown selected only with the focus";
  SetFocus(list_);
  // Cleared after SetFocus, so only the repaint that the focus change left pending is counted: the
  // marked row and no other.
  parent_.drawn.clear();
  UpdateWindow(list_);
  ASSERT_EQ(parent_.drawn.size(), 1u);
  EXPECT_EQ(parent_.drawn[0].state, ODS_SELECTED | ODS_FOCUS);
}

TEST_F(WsysListView, TheScrollBarFollowsTheRowsAndScrollsThem) {
  ListView_SetItemCount(list_, 3);
  // Three rows need 60 of the 100 pixels.
  EXPECT_EQ(GetWindowLong(list_, GWL_STYLE) & WS_VSCROLL, 0) << "all rows fit";
  ListView_SetItemCount(list_, 30);
  EXPECT_NE(GetWindowLong(list_, GWL_STYLE) & WS_VSCROLL, 0);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  ASSERT_TRUE(GetScrollInfo(list_, SB_VERT, &info));
  // The range runs over row indexes, 0 to 29. With a page of 5 the highest position is 29 - 5 + 1
  // = 25.
  EXPECT_EQ(info.nMax, 29);
  EXPECT_EQ(info.nPage, 5u);
  // Each request starts from the top row the one before left. A page is five rows, so 1 becomes 6
  // and 25 becomes 20, and a line down at 25 stays there.
  struct Step {
    UINT request;
    int32_t top;
  } steps[] = {{SB_LINEDOWN, 1}, {SB_PAGEDOWN, 6}, {SB_BOTTOM, 25}, {SB_LINEDOWN, 25}, {SB_PAGEUP, 20}, {SB_TOP, 0}};
  for (const Step& s : steps) {
    SendMessage(list_, WM_VSCROLL, s.request, 0);
    EXPECT_EQ(ListView_GetTopIndex(list_), s.top) << s.request;
    EXPECT_EQ(GetScrollPos(list_, SB_VERT), s.top);
  }
  // The pen on the bar's lower arrow.
  RECT bar;
  GetWindowRect(list_, &bar);
  // Non-client messages carry screen coordinates, hence the window rectangle. Its right and bottom
  // edges are exclusive, so 2 less lies inside the arrow in the corner.
  const POINT arrow{bar.right - 2, bar.bottom - 2};
  SendMessage(list_, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(arrow.x, arrow.y));
  // Ends the press, so the arrow counts as one line: from 0 to 1.
  SendMessage(list_, WM_NCLBUTTONUP, HTVSCROLL, MAKELPARAM(arrow.x, arrow.y));
  EXPECT_EQ(ListView_GetTopIndex(list_), 1);
}

// A superclass that sees the reflected messages, as the form items do.
std::vector<UINT> reflected;
// A window procedure is a plain function and can capture nothing, so the list view's own procedure
// is kept here. It must be set before a window of the new class is created.
WNDPROC listViewBase = nullptr;
// Takes the whole range of reflected messages and does not pass them on to the list view. The
// measure message is answered with 24, so the test can tell this answer from the parent's.
LRESULT reflectingListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= OCM__BASE && msg < OCM__BASE + 0x100) {
    reflected.push_back(msg);
    if (msg == OCM_MEASUREITEM) reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 24;
    return 1;
  }
  return CallWindowProc(listViewBase, hwnd, msg, wParam, lParam);
}

TEST(WsysListViewReflection, ParentReflectsNotificationsBackToTheControl) {
  WNDCLASS wc;
  // Starts from the list view's own class data, so everything but the procedure and the name stays
  // as the list view needs it.
  ASSERT_TRUE(GetClassInfo(nullptr, WC_LISTVIEW, &wc));
  // Has to be read before the next line replaces it, or the new procedure would end up calling
  // itself without end.
  listViewBase = wc.lpfnWndProc;
  wc.lpfnWndProc = reflectingListProc;
  wc.lpszClassName = u"ReflectingList";
  ASSERT_NE(RegisterClass(&wc), 0);
  std::vector<UINT> notReflected;
  // Each message is offered for reflection first. Only a notification that was turned down gets
  // into notReflected, which must stay empty.
  Behaviour parent{nullptr, [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                     LRESULT result = 0;
                     if (ReflectNotification(hwnd, msg, wParam, lParam, &result)) return result;
                     if (msg == WM_NOTIFY || msg == WM_DRAWITEM || msg == WM_MEASUREITEM) notReflected.push_back(msg);
                     return std::nullopt;
                   }};
  HWND top = makeWindow(&parent, Rect{0, 0, 120, 140});
  // A second child with another id, so that GetDlgItem has to choose by id and cannot just take
  // the first child.
  HWND other = makeWindow(&parent, Rect{0, 0, 5, 5}, top, WS_VISIBLE, 3);
  // A global, so it may still hold messages from an earlier run of this test.
  reflected.clear();
  HWND list = CreateWindow(u"ReflectingList", u"", kListStyle, 0, 0, 100, 100, top,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(9)), nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetDlgItem(top, 9), list);
  EXPECT_EQ(GetDlgItem(top, 3), other);
  EXPECT_EQ(GetDlgItem(top, 4), nullptr);
  EXPECT_EQ(GetDlgCtrlID(list), 9);
  // The row height was asked for during CreateWindow, before list was assigned, so reflection has
  // to find the control by other means than this variable.
  EXPECT_EQ(reflected, (std::vector<UINT>{OCM_MEASUREITEM}));
  RECT r;
  ListView_SetItemCount(list, 2);
  ListView_GetItemRect(list, 1, &r, LVIR_BOUNDS);
  EXPECT_EQ(r.height(), 24) << "the control's own answer";
  // Marks row 0. No row was marked before, so there is a single notice; the pump then draws both
  // rows, which gives the two draw messages.
  SendMessage(list, WM_KEYDOWN, vk::kDown, 1);
  pump();
  EXPECT_EQ(reflected, (std::vector<UINT>{OCM_MEASUREITEM, OCM_NOTIFY, OCM_DRAWITEM, OCM_DRAWITEM}));
  EXPECT_TRUE(notReflected.empty());
  // A marker value: when ReflectNotification answers false it must leave the result alone.
  LRESULT untouched = 42;
  EXPECT_FALSE(ReflectNotification(top, WM_PAINT, 0, 0, &untouched));
  // A notification that names no sender has no control to go back to.
  NMHDR fromNowhere{nullptr, 0, NM_CLICK};
  EXPECT_FALSE(ReflectNotification(top, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&fromNowhere), &untouched));
  EXPECT_EQ(untouched, 42);
  DestroyWindow(top);
  pump();
  // Comes after the windows are gone, and frees the name so that RegisterClass can succeed again
  // if the test is repeated.
  UnregisterClass(u"ReflectingList", nullptr);
}

}  // namespace
}  // namespace vylo::testing
