// Painting: invalid regions become one WM_PAINT whose context is clipped to
// their union and to the window's visible part (overlapping siblings,
// children, windows above, the parent's edges).
#include <gtest/gtest.h>

#include "platform/wsys/device_context.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/paint.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// Checks what gets painted and where. Handlers record the context and paint structure during
// WM_PAINT, and the tests compare the recorded clip with a point-by-point description of the
// expected area. Clips and origins are in screen coordinates while invalid rectangles and rcPaint
// are in client coordinates, so expectations shift by the window's position. A new visible window
// starts out invalid, so tests first pump or validate that initial paint away before they measure
// anything.
struct Painted {
  Point origin;
  std::vector<Rect> clip;
  Rect rcPaint;
};

// The points of the area a clip covers, and whether its rectangles overlap.
void expectClipCovers(const std::vector<Rect>& clip, const std::function<bool(Point)>& inside, Rect probe) {
  // The summed area equals the number of covered points just when no rectangle overlaps another or
  // leaves the probe. Two 10 x 10 rectangles sharing a 5 x 5 corner sum to 200 but cover 175
  // points.
  int64_t area = 0;
  for (const Rect& r : clip) area += static_cast<int64_t>(r.width()) * r.height();
  int64_t count = 0;
  for (int32_t y = probe.top; y < probe.bottom; ++y) {
    for (int32_t x = probe.left; x < probe.right; ++x) {
      bool inClip = false;
      for (const Rect& r : clip) inClip = inClip || r.contains(Point{x, y});
      ASSERT_EQ(inClip, inside(Point{x, y})) << "at " << x << "," << y;
      count += inClip ? 1 : 0;
    }
  }
  EXPECT_EQ(area, count) << "the clip's rectangles do not overlap and lie within the probe";
}

TEST(WsysPaint, SeveralInvalidateRectCallsGiveOneWmPaintClippedToTheirUnion) {
  std::vector<Painted> paints;
  Behaviour b{nullptr, [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (msg != WM_PAINT) return std::nullopt;
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                // The clip is copied while the context is still open, before EndPaint gives it up.
                paints.push_back(Painted{dc->origin, dc->clip, ps.rcPaint});
                EndPaint(hwnd, &ps);
                return 0;
              }};
  HWND w = makeWindow(&b, Rect{20, 30, 120, 130});
  HWND hidden = makeWindow(&b, Rect{0, 0, 50, 50}, nullptr, 0);
  pump();
  ASSERT_EQ(paints.size(), 1u) << "a new visible window paints once; a hidden one not at all";
  paints.clear();
  // The first two overlap, and the third runs past the 100-pixel client width, so it counts as
  // 90..100. The box around them is therefore 0,0 to 100,95, although the clip itself stays the
  // smaller union.
  const Rect invalid[] = {{0, 0, 10, 10}, {5, 5, 15, 15}, {90, 90, 200, 95}};
  for (const Rect& r : invalid) InvalidateRect(w, &r, 0);
  InvalidateRect(hidden, nullptr, 0);
  pump();
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0].origin.x, 20);
  EXPECT_EQ(paints[0].origin.y, 30);
  EXPECT_EQ(paints[0].rcPaint, (Rect{0, 0, 100, 95}));
  expectClipCovers(
      paints[0].clip,
      [&](Point p) {
        for (const Rect& r : invalid)
          if (intersect(r, Rect{0, 0, 100, 100}).contains(Point{p.x - 20, p.y - 30})) return true;
        return false;
      },
      Rect{0, 0, 240, 320});
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) << "painted windows are valid again";
  DestroyWindow(hidden);
  DestroyWindow(w);
}

TEST(WsysPaint, AContextIsClippedToTheVisiblePartOfItsWindow) {
  HWND parent = makeWindow(nullptr, Rect{0, 0, 200, 200});
  HWND a = makeWindow(nullptr, Rect{10, 10, 110, 110}, parent);
  HWND b = makeWindow(nullptr, Rect{60, 60, 160, 160}, parent);  // above a
  HWND aChild = makeWindow(nullptr, Rect{0, 0, 20, 20}, a);      // 10,10 - 30,30 on the screen
  HWND bChild = makeWindow(nullptr, Rect{90, 90, 150, 150}, b);  // past both b and the parent
  HWND above = makeWindow(nullptr, Rect{100, 0, 200, 50});        // a top-level window above the parent
  pump();
  auto in = [](Point p, Rect r) { return r.contains(p); };
  // The cases run in order and each change stays in force: a is still above b when the top-level
  // window is hidden. The predicates take screen points. b starts at 60,60, so its child starts at
  // 150,150 and is cut off at b's corner 160,160.
  struct Case {
    const char* state;
    std::function<void()> change;
    HWND window;
    std::function<bool(Point)> visible;
  } cases[] = {
      {"a under its sibling, its child and a top-level window", [] {}, a,
       [&](Point p) {
         return in(p, {10, 10, 110, 110}) && !in(p, {60, 60, 160, 160}) && !in(p, {10, 10, 30, 30}) &&
                !in(p, {100, 0, 200, 50});
       }},
      {"b's child cut by b and the parent", [] {}, bChild, [&](Point p) { return in(p, {150, 150, 160, 160}); }},
      {"a raised above b", [&] { SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, a,
       [&](Point p) { return in(p, {10, 10, 110, 110}) && !in(p, {10, 10, 30, 30}) && !in(p, {100, 0, 200, 50}); }},
      {"the top-level window hidden", [&] { ShowWindow(above, SW_HIDE); }, a,
       [&](Point p) { return in(p, {10, 10, 110, 110}) && !in(p, {10, 10, 30, 30}); }},
      {"the parent hidden", [&] { ShowWindow(parent, SW_HIDE); }, a, [](Point) { return false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    c.change();
    // Taken after the change, so the clip reflects the new order or visibility. With the parent
    // hidden a context is still handed out, with its usual origin but an empty clip.
    HDC dc = GetDC(c.window);
    ASSERT_NE(dc, nullptr);
    POINT origin{0, 0};
    ClientToScreen(c.window, &origin);
    EXPECT_EQ(dc->origin.x, origin.x);
    EXPECT_EQ(dc->origin.y, origin.y);
    expectClipCovers(dc->clip, c.visible, Rect{0, 0, 240, 320});
    ReleaseDC(c.window, dc);
  }
  DestroyWindow(above);
  // Destroying the parent takes its children and grandchildren along, which the two checks below
  // confirm.
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(aChild));
  EXPECT_FALSE(IsWindow(b));
}

TEST(WsysPaint, ValidateRectAndUpdateWindow) {
  int paints = 0;
  Behaviour b{nullptr, [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                // Counts and then falls through, since a WM_PAINT that left the area invalid would
                // come again.
                if (msg == WM_PAINT) ++paints;
                return std::nullopt;  // DefWindowProc validates
              }};
  HWND w = makeWindow(&b, Rect{0, 0, 50, 50});
  // A null rectangle validates the whole client area, which cancels the paint a new window is
  // waiting for.
  ValidateRect(w, nullptr);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(w, &r, 0));
  Rect part{0, 0, 10, 10};
  InvalidateRect(w, &part, 0);
  // Validating exactly what was invalidated leaves nothing, so no WM_PAINT may be found below.
  ValidateRect(w, &part);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  InvalidateRect(w, nullptr, 0);
  // No pump runs in between, so the count can rise only if the paint happens inside this call.
  UpdateWindow(w);
  EXPECT_EQ(paints, 1) << "UpdateWindow paints at once";
  UpdateWindow(w);
  EXPECT_EQ(paints, 1) << "nothing left to paint";
  DestroyWindow(w);
}

TEST(WsysPaint, AnEraseFillsOnlyTheUpdateAreaWithTheClassBrush) {
  // The handler draws nothing itself, so teal on the screen can come only from the erase.
  const COLORREF teal = RGB(0, 128, 128);
  WNDCLASS wc;
  wc.lpfnWndProc = testWindowProc;
  wc.hbrBackground = CreateSolidBrush(teal);
  wc.lpszClassName = u"WsysErasedWindow";
  ASSERT_NE(RegisterClass(&wc), 0);
  MessageLog log;
  std::vector<PAINTSTRUCT> paints;
  Behaviour b{&log, [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (msg != WM_PAINT) return std::nullopt;
                PAINTSTRUCT ps;
                BeginPaint(hwnd, &ps);
                paints.push_back(ps);
                EndPaint(hwnd, &ps);
                return 0;
              }};
  HWND w = CreateWindow(u"WsysErasedWindow", u"", WS_VISIBLE, 20, 30, 100, 100, nullptr, nullptr, nullptr, &b);
  pump();
  Framebuffer& fb = Framebuffer::screen();
  // Blackens the screen after the first paint, which had already filled the window with the brush.
  // What is teal at the end must come from the erase under test.
  std::fill(fb.pixels(), fb.pixels() + fb.width() * fb.height(), uint16_t{0});
  const Rect kept{0, 0, 10, 10}, erased{10, 20, 30, 25};
  log.clear();
  // The last argument asks for no erase, so this area must stay black although it is repainted.
  InvalidateRect(w, &kept, 0);
  pump();
  EXPECT_TRUE(log.of(w, {WM_ERASEBKGND}).empty()) << "no erase asked for";
  InvalidateRect(w, &erased, 1);
  paints.clear();
  pump();
  std::vector<Seen> erases = log.of(w, {WM_ERASEBKGND});
  ASSERT_EQ(erases.size(), 1u);
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(erases[0].wParam, reinterpret_cast<uintptr_t>(paints[0].hdc)) << "wParam is the paint context";
  EXPECT_EQ(paints[0].fErase, 0) << "DefWindowProc erased";
  // The window's client area starts at 20,30, so the erased part is x 30..49, y 50..54 on the
  // screen. The scanned 60 x 80 area surrounds it and also holds the part that was repainted
  // without an erase.
  for (int32_t y = 0; y < 80; y++) {
    for (int32_t x = 0; x < 60; x++) {
      const bool inside = erased.contains(Point{x - 20, y - 30});
      ASSERT_EQ(fb.pixels()[y * fb.width() + x], inside ? rgbTo565(teal) : 0) << "at " << x << "," << y;
    }
  }
  DestroyWindow(w);
}

}  // namespace
}  // namespace vylo::testing
