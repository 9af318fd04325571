// Window frames: the border and the vertical scroll bar outside the client
// area, the bar's range, page and position, the pen on the bar giving
// WM_VSCROLL, and ScrollWindowEx moving children.
#include <gtest/gtest.h>

#include <thread>

#include "platform/wsys/device_context.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/scroll_bar.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// Tests the frame around a window's client area and the scrolling built on it. Pen events are
// reported from a separate thread that is joined before the test goes on, so by the time the test
// pumps, the whole gesture is waiting. Handlers or the log then show which messages came out.
// Three coordinate systems meet here: the screen, the window with its frame, and the client area
// inside it, so the expected numbers depend on border and bar widths.
void fromFrontEnd(const std::function<void(InputSink&)>& report) {
  installWindowInput();
  std::thread frontEnd([&] { report(*inputSink()); });
  frontEnd.join();
}

// Always sets range, page and position together; extra adds further mask bits such as
// SIF_DISABLENOSCROLL.
SCROLLINFO rangeInfo(int32_t min, int32_t max, UINT page, int32_t pos, UINT extra = 0) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | extra;
  info.nMin = min;
  info.nMax = max;
  info.nPage = page;
  info.nPos = pos;
  return info;
}

Rect clientOf(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

TEST(WsysScrollBar, BorderAndBarLieOutsideTheClientAreaForEveryPositionAndHitTest) {
  const int32_t bar = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_EQ(bar, 13);
  // The parent's client area starts at 1,11, inside its one-pixel border, so a child at 10,20
  // starts at 11,31 on the screen. Its own border moves the client origin to 12,32. The bar takes
  // 13 pixels from the width, leaving 87, or 85 with a border, and does not move the origin,
  // because it sits on the right.
  struct Case {
    DWORD style;
    Rect client;  // of a 100 x 80 child at (10, 20) of a bordered 240 x 300 window at (0, 10)
    Point origin;  // the child's client origin on the screen
  } cases[] = {
      {0, {0, 0, 100, 80}, {11, 31}},
      {WS_BORDER, {0, 0, 98, 78}, {12, 32}},
      {WS_VSCROLL, {0, 0, 100 - bar, 80}, {11, 31}},
      {WS_BORDER | WS_VSCROLL, {0, 0, 98 - bar, 78}, {12, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    MessageLog log;
    Behaviour b{&log, nullptr};
    HWND top = makeWindow(&b, Rect{0, 10, 240, 310}, nullptr, WS_VISIBLE | WS_BORDER);
    EXPECT_EQ(clientOf(top), (Rect{0, 0, 238, 298}));
    HWND child = makeWindow(&b, Rect{10, 20, 110, 100}, top, WS_VISIBLE | c.style);
    EXPECT_EQ(clientOf(child), c.client);
    // Creation reports the size first and the position second; the checks below rely on that
    // order.
    auto sizes = log.of(child, {WM_SIZE, WM_MOVE});
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(c.client.width(), c.client.height()));
    // Subtracting the parent's client origin 1,11 turns the screen point into parent coordinates:
    // 12,32 becomes 11,21.
    EXPECT_EQ(sizes[1].lParam, MAKELPARAM(c.origin.x - 1, c.origin.y - 11)) << "the client origin in the parent";
    RECT window;
    GetWindowRect(child, &window);
    // The outer rectangle is the same for all four styles; border and bar are cut out of it, not
    // added to it.
    EXPECT_EQ(window, (Rect{11, 31, 111, 111}));
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, c.origin.x);
    EXPECT_EQ(p.y, c.origin.y);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 0);
    // 110,110 is the window's last pixel, as the right and bottom edges of 111 are exclusive. It
    // is client area for the plain child and frame for the others, which decides the kind of
    // pen-up message further down.
    EXPECT_EQ(WindowFromPoint(POINT{110, 110}), child) << "the frame belongs to the window";
    // A context's origin is the client origin, and it never reaches the frame.
    HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->origin.x, c.origin.x);
    EXPECT_EQ(dc->origin.y, c.origin.y);
    for (const Rect& r : dc->clip)
      EXPECT_TRUE(r.left >= c.origin.x && r.top >= c.origin.y && r.right <= c.origin.x + c.client.width() &&
                  r.bottom <= c.origin.y + c.client.height());
    ReleaseDC(child, dc);
    // The pen inside the client area lands in client coordinates; on the frame it is a frame message.
    log.clear();
    fromFrontEnd([&](InputSink& in) {
      in.pen(PenAction::kDown, c.origin.x + 5, c.origin.y + 6);
      in.pen(PenAction::kUp, 110, 110);
    });
    pump();
    auto pen = log.of(child, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONUP});
    ASSERT_EQ(pen.size(), 2u);
    EXPECT_EQ(pen[0].lParam, MAKELPARAM(5, 6));
    EXPECT_EQ(pen[1].message, c.style == 0 ? WM_LBUTTONUP : WM_NCLBUTTONUP);
    DestroyWindow(top);
  }
}

TEST(WsysScrollBar, TheBarShowsWhileTheRangeNeedsScrollingAndClampsThePosition) {
  MessageLog log;
  Behaviour b{&log, nullptr};
  HWND w = makeWindow(&b, Rect{0, 0, 240, 300});
  const int32_t bar = GetSystemMetrics(SM_CXVSCROLL);
  // The largest position is max - page + 1: 100 - 20 + 1 = 81. The range 0..100 holds 101 units,
  // so a page of 101 hides the bar while a page of 100 leaves positions 0 and 1. With
  // SIF_DISABLENOSCROLL the bar stays, and the page of 500 is cut to 101.
  struct Case {
    SCROLLINFO set;
    bool shown;
    int32_t pos;
    UINT page;
  } cases[] = {
      {rangeInfo(0, 100, 20, 95), true, 81, 20},       // at most max - page + 1
      {rangeInfo(-5, 405, 300, -10), true, -5, 300},   // at least min
      {rangeInfo(0, 100, 101, 5), false, 0, 101},      // the page covers the range
      {rangeInfo(0, 100, 100, 5), true, 1, 100},       // one pixel more than the page
      {rangeInfo(0, 0, 0, 7), false, 0, 0},            // no range
      {rangeInfo(0, 100, 500, 3, SIF_DISABLENOSCROLL), true, 0, 101},  // kept, disabled
      {rangeInfo(0, 100000, 300, 99999), true, 99701, 300},
  };
  // The window starts without a bar. A WM_SIZE is expected just when a case flips the bar's
  // visibility, so the order of the cases matters.
  bool wasShown = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set.nMax);
    log.clear();
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &c.set, 1), c.pos);
    EXPECT_EQ((GetWindowLong(w, GWL_STYLE) & WS_VSCROLL) != 0, c.shown);
    EXPECT_EQ(clientOf(w), (Rect{0, 0, c.shown ? 240 - bar : 240, 300}));
    auto sizes = log.of(w, {WM_SIZE});
    ASSERT_EQ(sizes.size(), c.shown != wasShown ? 1u : 0u) << "WM_SIZE when the client area changes";
    if (!sizes.empty()) {
      EXPECT_EQ(sizes[0].lParam, MAKELPARAM(c.shown ? 240 - bar : 240, 300));
    }
    wasShown = c.shown;
    SCROLLINFO got;
    got.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
    EXPECT_EQ(got.nPos, c.pos);
    // With no drag going on, the track position is simply the position.
    EXPECT_EQ(got.nTrackPos, c.pos);
    EXPECT_EQ(got.nPage, c.page);
  }
  // SetScrollPos answers the position before the call, unlike SetScrollInfo above, which answers
  // the new one. The position was already 99701, so the clamped 200000 changes nothing; the next
  // call shows the difference by answering 99701 while setting 12.
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 200000, 1), 99701);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 99701);
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 12, 1), 99701);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 12);
  // The style word works the same way.
  log.clear();
  SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) & ~WS_VSCROLL);
  EXPECT_EQ(clientOf(w), (Rect{0, 0, 240, 300}));
  EXPECT_EQ(log.of(w, {WM_SIZE}).size(), 1u);
  DestroyWindow(w);
}

TEST(WsysScrollBar, ThePenOnArrowsTroughAndThumbSendsWmVscroll) {
  // word is the 16-bit position packed into wParam, and track the full position asked from the
  // bar. They differ beyond 65535: 99701 arrives as 34165.
  struct Heard {
    UINT request;
    uint16_t word;
    int32_t track;
  };
  std::vector<Heard> heard;
  Behaviour b{nullptr, [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                if (msg != WM_VSCROLL) return std::nullopt;
                SCROLLINFO info;
                info.fMask = SIF_TRACKPOS;
                GetScrollInfo(hwnd, SB_VERT, &info);
                heard.push_back(Heard{LOWORD(wParam), HIWORD(wParam), info.nTrackPos});
                // The position changes just when the thumb is let go. Line and page requests are
                // recorded without being acted on, so the thumb is still at the top when the drag
                // begins.
                if (LOWORD(wParam) == SB_THUMBPOSITION) SetScrollPos(hwnd, SB_VERT, info.nTrackPos, 1);
                return 0;
              }};
  // A bordered window at (0, 20), 240 x 302: the bar's column is x 226..238, y 21..320.
  HWND w = makeWindow(&b, Rect{0, 20, 240, 322}, nullptr, WS_VISIBLE | WS_BORDER);
  SCROLLINFO info = rangeInfo(0, 100000, 300, 0);
  SetScrollInfo(w, SB_VERT, &info, 1);
  const int32_t x = 232;
  // The 300-pixel column less two 13-pixel arrows leaves a trough of 274, and less the 8-pixel
  // thumb a travel of 266. Dragging 133 of those is half of 99701, rounded to 49851. The first
  // move stays at 36 and so sends nothing, and the move to 400 stops at the end of the range.
  struct Step {
    std::vector<std::pair<PenAction, int32_t>> pen;  // y on the screen
    std::vector<Heard> expected;
  } steps[] = {
      {{{PenAction::kDown, 25}, {PenAction::kUp, 25}}, {{SB_LINEUP, 0, 0}, {SB_ENDSCROLL, 0, 0}}},
      {{{PenAction::kDown, 315}, {PenAction::kMove, 200}, {PenAction::kUp, 200}},
       {{SB_LINEDOWN, 0, 0}, {SB_ENDSCROLL, 0, 0}}},
      {{{PenAction::kDown, 200}, {PenAction::kUp, 200}}, {{SB_PAGEDOWN, 0, 0}, {SB_ENDSCROLL, 0, 0}}},
      // The thumb (8 pixels, the shortest) sits at the trough's top, y 34..41, and moves over 266
      // pixels: dragged half way (beyond 32767), then past the bottom.
      {{{PenAction::kDown, 36}, {PenAction::kMove, 36}, {PenAction::kMove, 36 + 133}, {PenAction::kMove, 400},
        {PenAction::kUp, 400}},
       {{SB_THUMBTRACK, 49851, 49851},
        {SB_THUMBTRACK, 99701 & 0xFFFF, 99701},
        {SB_THUMBPOSITION, 99701 & 0xFFFF, 99701},
        {SB_ENDSCROLL, 0, 99701}}},
  };
  for (const Step& s : steps) {
    heard.clear();
    fromFrontEnd([&](InputSink& in) {
      for (const auto& [action, y] : s.pen) in.pen(action, x, y);
    });
    pump();
    ASSERT_EQ(heard.size(), s.expected.size());
    for (size_t i = 0; i < heard.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(heard[i].request, s.expected[i].request);
      EXPECT_EQ(heard[i].word, s.expected[i].word);
      // Line and page requests have smaller codes and carry no position, so the track position is
      // compared from SB_THUMBPOSITION on, which includes SB_ENDSCROLL.
      if (s.expected[i].request >= SB_THUMBPOSITION) {
        EXPECT_EQ(heard[i].track, s.expected[i].track);
      }
    }
  }
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 99701);
  DestroyWindow(w);
}

TEST(WsysScrollBar, ScrollWindowExMovesTheChildrenAndInvalidatesTheArea) {
  MessageLog log;
  Behaviour b{&log, nullptr};
  HWND top = makeWindow(&b, Rect{0, 0, 240, 300});
  HWND a = makeWindow(&b, Rect{3, 5, 103, 25}, top);
  HWND c = makeWindow(&b, Rect{3, 250, 103, 270}, top, WS_VISIBLE | WS_BORDER);
  // Clears the paints left from creation, so the update areas found later come from the scroll.
  pump();
  log.clear();
  RECT update;
  EXPECT_EQ(ScrollWindowEx(top, 0, -40, nullptr, nullptr, nullptr, &update, SW_SCROLLCHILDREN | SW_INVALIDATE), 2);
  EXPECT_EQ(update, (Rect{0, 0, 240, 300}));
  RECT r;
  GetWindowRect(a, &r);
  // 5 - 40 = -35: a child may be moved wholly out of its parent's view and keeps its size.
  EXPECT_EQ(r, (Rect{3, -35, 103, -15}));
  GetWindowRect(c, &r);
  EXPECT_EQ(r, (Rect{3, 210, 103, 230}));
  auto aMoves = log.of(a, {WM_MOVE});
  auto cMoves = log.of(c, {WM_MOVE});
  ASSERT_EQ(aMoves.size(), 1u);
  ASSERT_EQ(cMoves.size(), 1u);
  EXPECT_EQ(aMoves[0].lParam, MAKELPARAM(3, -35));
  // The window is now at 3,210, and its one-pixel border puts the client origin at 4,211.
  EXPECT_EQ(cMoves[0].lParam, MAKELPARAM(4, 211)) << "the client origin";
  EXPECT_TRUE(GetUpdateRect(top, &r, 0));
  EXPECT_TRUE(GetUpdateRect(c, &r, 0)) << "a moved child repaints";
  // A scroll rectangle moves only the children it meets.
  pump();
  log.clear();
  // After the first scroll a lies at y -35..-15, outside this rectangle, while c at 210..230 is
  // inside it and moves.
  RECT lower{0, 150, 240, 300};
  ScrollWindowEx(top, 0, 10, &lower, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
  EXPECT_TRUE(log.of(a, {WM_MOVE}).empty());
  EXPECT_EQ(log.of(c, {WM_MOVE}).size(), 1u);
  DestroyWindow(top);
}

}  // namespace
}  // namespace vylo::testing
