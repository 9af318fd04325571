// System controls: the STATIC class, fonts kept per window, the z-order
// SetWindowPos gives and the tab order over it, and a shot of a bordered
// STATIC, push frames and a scroll bar.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/wsys/controls.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/png_writer.h"
#include "platform/wsys/scroll_bar.h"
#include "tests/unit/screen_golden.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

TEST(WsysControls, StaticIsThereToSuperclassAndFontsAreKeptPerWindow) {
  WNDCLASS base;
  ASSERT_TRUE(GetClassInfo(nullptr, WC_STATIC, &base));
  ASSERT_NE(base.lpfnWndProc, nullptr);
  // Everything but the name is taken over, so windows of the derived class run the STATIC window
  // procedure.
  WNDCLASS derived = base;
  derived.lpszClassName = u"DerivedStatic";
  ASSERT_NE(RegisterClass(&derived), 0);
  HWND top = CreateWindow(WC_STATIC, u"top", WS_VISIBLE, 0, 0, 100, 40, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindow(u"DerivedStatic", u"child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top, nullptr, nullptr,
                            nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(SendMessage(child, WM_GETFONT, 0, 0), 0) << "the system font";
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirect(&lf);
  // Paints what is pending, so that the update area checked after WM_SETFONT can only come from
  // that message, whose last argument of 1 asks for a redraw. The pump before SetWindowText serves
  // the same end.
  pump();
  SendMessage(child, WM_SETFONT, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(bold)), 1);
  EXPECT_EQ(SendMessage(child, WM_GETFONT, 0, 0), static_cast<LRESULT>(reinterpret_cast<uintptr_t>(bold)));
  // The parent is a STATIC too, and its font must not change with the child's.
  EXPECT_EQ(SendMessage(top, WM_GETFONT, 0, 0), 0);
  RECT r;
  EXPECT_TRUE(GetUpdateRect(child, &r, 0)) << "redraw asked for";
  pump();
  SetWindowText(top, u"new");
  EXPECT_TRUE(GetUpdateRect(top, &r, 0)) << "a STATIC shows its text";
  // Destroying the parent takes the child with it. The font and the class go afterwards, when no
  // window uses them any more.
  DestroyWindow(top);
  DeleteObject(bold);
  UnregisterClass(u"DerivedStatic", nullptr);
}

TEST(WsysControls, SetWindowPosOrdersSiblingsAndTabOrderSkipsHiddenAndDisabledChildren) {
  Behaviour b{nullptr, nullptr};
  HWND dialog = makeWindow(&b, Rect{0, 0, 240, 300});
  // A tab stop here needs both styles: "hidden" lacks WS_VISIBLE, "plain" lacks WS_TABSTOP, and
  // "disabled" has both but is disabled. That leaves a, e and f.
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  HWND a = makeWindow(&b, Rect{0, 0, 10, 10}, dialog, tab);
  HWND hidden = makeWindow(&b, Rect{0, 0, 10, 10}, dialog, WS_TABSTOP);
  HWND disabled = makeWindow(&b, Rect{0, 0, 10, 10}, dialog, tab | WS_DISABLED);
  HWND plain = makeWindow(&b, Rect{0, 0, 10, 10}, dialog, WS_VISIBLE);
  HWND e = makeWindow(&b, Rect{0, 0, 10, 10}, dialog, tab);
  HWND f = makeWindow(&b, Rect{0, 0, 10, 10}, dialog, tab);
  // As a layout does: the first at the bottom, each next just below the one before.
  const HWND order[] = {a, hidden, disabled, plain, e, f};
  HWND previous = HWND_BOTTOM;
  for (HWND w : order) {
    // The zero position and size are ignored because of the two flags; only the z-order changes.
    // While the loop runs, siblings not yet moved still lie above "a", and after the last step
    // none does, so "a" is the first child.
    SetWindowPos(w, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    previous = w;
  }
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), a);
  HWND walk = a;
  for (HWND w : order) {
    EXPECT_EQ(walk, w);
    walk = GetWindow(walk, GW_HWNDNEXT);
  }
  // The walk has gone one step past the last of the six, so null shows that no other sibling
  // follows.
  EXPECT_EQ(walk, nullptr);
  // A null control starts from the end the direction implies: the first stop going forward, the
  // last going back. Both directions wrap, f to a and a to f, and a control that is no tab stop
  // itself can still be the start: from "plain" the next is e.
  struct Case {
    HWND control;
    BOOL previous;
    HWND expected;
  } cases[] = {
      {nullptr, 0, a}, {nullptr, 1, f}, {a, 0, e}, {e, 0, f}, {f, 0, a}, {a, 1, f}, {e, 1, a}, {plain, 0, e},
  };
  for (const Case& c : cases) EXPECT_EQ(GetNextDlgTabItem(dialog, c.control, c.previous), c.expected);
  // With e hidden and f disabled, the search from a wraps round to a.
  ShowWindow(e, SW_HIDE);
  EnableWindow(f, 0);
  EXPECT_EQ(GetNextDlgTabItem(dialog, a, 0), a) << "alone, the control itself";
  DestroyWindow(dialog);
}

// The screen's top left width x height equals the reviewed shot.
void expectScreenEqualsGolden(const std::string& name, int32_t width, int32_t height) {
  vylo::testing::expectScreenAreaEqualsGolden(VYLO_WSYS_FIXTURES, name, width, height);
}

// The picture covers the whole top window, so its border and scroll bar are compared together with
// the painted content.
TEST(WsysControls, ShotOfABorderedStaticPushFramesAndAScrollBarEqualsTheGolden) {
  constexpr int32_t kWidth = 120, kHeight = 90;
  Behaviour frames{nullptr, [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                     // An empty optional marks the message as not handled here, so the handler
                     // answers nothing but WM_PAINT.
                     if (msg != WM_PAINT) return std::nullopt;
                     PAINTSTRUCT ps;
                     HDC dc = BeginPaint(hwnd, &ps);
                     RECT r;
                     GetClientRect(hwnd, &r);
                     FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                     // Two frames of 40 x 20, six pixels apart, placed below the label, which ends
                     // at y 28.
                     RECT raised{4, 34, 44, 54}, pushed{50, 34, 90, 54};
                     DrawFrameControl(dc, &raised, DFC_BUTTON, DFCS_BUTTONPUSH);
                     DrawFrameControl(dc, &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
                     EndPaint(hwnd, &ps);
                     return 0;
                   }};
  HWND top = makeWindow(&frames, Rect{0, 0, kWidth, kHeight}, nullptr, WS_VISIBLE | WS_BORDER);
  CreateWindow(WC_STATIC, u"Label", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER, 4, 4, 90, 24, top, nullptr,
               nullptr, nullptr);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = 99;
  info.nPage = 30;
  info.nPos = 35;
  // The bar belongs to the top window itself and is set before the pump, so the painting that the
  // shot captures already includes it.
  SetScrollInfo(top, SB_VERT, &info, 1);
  // Lets the windows paint; compared earlier, the screen would not show them yet.
  pump();
  expectScreenEqualsGolden("controls.png", kWidth, kHeight);
  DestroyWindow(top);
}

TEST(WsysControls, ShotOfCheckBoxesAndRadioButtonsEqualsTheGolden) {
  // Unchecked and checked, at a list's row heights and on a highlighted row.
  constexpr int32_t kWidth = 112, kHeight = 50;
  Behaviour boxes{nullptr, [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                    if (msg != WM_PAINT) return std::nullopt;
                    PAINTSTRUCT ps;
                    HDC dc = BeginPaint(hwnd, &ps);
                    RECT r;
                    GetClientRect(hwnd, &r);
                    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                    // The lower row is 24 pixels high and highlighted, to show what the controls
                    // leave of the background around them.
                    RECT highlighted{0, 26, kWidth, 50};
                    HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
                    FillRect(dc, &highlighted, highlight);
                    DeleteObject(highlight);
                    const UINT kinds[] = {DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED, DFCS_BUTTONRADIO,
                                          DFCS_BUTTONRADIO | DFCS_CHECKED};
                    int32_t x = 2;
                    // x takes the values 2, 29, 56 and 83. The last box of the lower row spans 85
                    // to 109 and so still fits in the width of 112.
                    for (UINT kind : kinds) {
                      RECT row20{x, 2, x + 20, 22}, row24{x + 2, 26, x + 26, 50};
                      EXPECT_TRUE(DrawFrameControl(dc, &row20, DFC_BUTTON, kind));
                      EXPECT_TRUE(DrawFrameControl(dc, &row24, DFC_BUTTON, kind));
                      x += 27;
                    }
                    // Both refused calls come after the drawing and inside the same paint, so
                    // anything they drew by mistake would also show in the shot.
                    RECT empty{0, 0, 0, 0};
                    EXPECT_FALSE(DrawFrameControl(dc, &empty, DFC_BUTTON, DFCS_BUTTONCHECK));
                    EXPECT_FALSE(DrawFrameControl(dc, &r, 3, DFCS_BUTTONCHECK)) << "only buttons";
                    EndPaint(hwnd, &ps);
                    return 0;
                  }};
  HWND top = makeWindow(&boxes, Rect{0, 0, kWidth, kHeight});
  pump();
  expectScreenEqualsGolden("choice_buttons.png", kWidth, kHeight);
  DestroyWindow(top);
}

}  // namespace
}  // namespace vylo::testing
